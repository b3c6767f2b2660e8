#include "Native.h"

#include <commctrl.h>

TCheckBox::TCheckBox(TWinControl* parent)
    : TWinControl(parent, NewNative(parent, WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP)) {
    Native().OnCommand = [this](HWND, WORD code) {
        if (code == BN_CLICKED) // only the user's click: BM_SETCHECK sends none
            Notify(OnClick, this);
    };
}

void TCheckBox::SetCaption(std::u16string_view caption) {
    SetWindowTextW(Native().hwnd, ToWide(caption).c_str());
}
bool TCheckBox::Checked() const {
    return SendMessageW(Native().hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}
void TCheckBox::SetChecked(bool checked) {
    SendMessageW(Native().hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}
