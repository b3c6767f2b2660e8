/*
 * Wraps the system's self-toggling check box: by the time BN_CLICKED reaches OnClick the box has
 * already changed, so Checked() gives the handler the new state.
 */
#include "Native.h"

#include <commctrl.h>

TCheckBox::TCheckBox(TWinControl* parent)
    : TWinControl(parent, NewNative(WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP)) {
    Native().OnCommand = [this](HWND, WORD code) {
        if (code == BN_CLICKED) // only the user's click: BM_SETCHECK sends none
            Notify(OnClick, this);
    };
}

void TCheckBox::SetCaption(std::u16string_view caption) {
    SetTextOf(Native(), caption);
}
bool TCheckBox::Checked() const {
    return CheckedOf(Native());
}
void TCheckBox::SetChecked(bool checked) {
    SetCheckOf(Native(), checked);
}
