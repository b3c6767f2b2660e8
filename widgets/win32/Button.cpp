/*
 * Wraps the system's push button: its BN_CLICKED, routed back from the parent window, becomes the
 * control's OnClick.
 */
#include "Native.h"

#include <commctrl.h>

TButton::TButton(TWinControl* parent)
    : TWinControl(parent, NewNative(WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP)) {
    Native().OnCommand = [this](HWND, WORD code) {
        if (code == BN_CLICKED)
            Notify(OnClick, this);
    };
}

void TButton::SetCaption(std::u16string_view caption) {
    SetTextOf(Native(), caption);
}
