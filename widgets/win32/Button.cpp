#include "Native.h"

#include <commctrl.h>

TButton::TButton(TWinControl* parent)
    : TWinControl(parent, NewNative(parent, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP)) {
    Native().OnCommand = [this](HWND, WORD code) {
        if (code == BN_CLICKED)
            Notify(OnClick, this);
    };
}

void TButton::SetCaption(std::u16string_view caption) {
    SetWindowTextW(Native().hwnd, ToWide(caption).c_str());
}
