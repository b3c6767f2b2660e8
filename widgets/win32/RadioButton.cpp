#include "Native.h"

#include <commctrl.h>

namespace {

// Radio buttons with the same parent exclude each other, whatever lies between them.
void UncheckSiblings(HWND radio) {
    const HWND parent = GetParent(radio);
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (child != radio && IsRadio(child))
            SendMessageW(child, BM_SETCHECK, BST_UNCHECKED, 0);
    UpdateRadioTabStops(parent);
}

} // namespace

// No tab stop of its own: the checked one of its siblings is the stop (UpdateRadioTabStops).
TRadioButton::TRadioButton(TWinControl* parent)
    : TWinControl(parent, NewNative(parent, WC_BUTTONW, BS_AUTORADIOBUTTON)) {
    Native().OnCommand = [this](HWND from, WORD code) {
        // A radio button also says BN_CLICKED when it merely gets the focus unchecked.
        if (code != BN_CLICKED || SendMessageW(from, BM_GETCHECK, 0, 0) != BST_CHECKED)
            return;
        UncheckSiblings(from);
        Notify(OnClick, this);
    };
    Native().OnMessage = RadioKeys;
}

void TRadioButton::SetCaption(std::u16string_view caption) {
    SetWindowTextW(Native().hwnd, ToWide(caption).c_str());
}
bool TRadioButton::Checked() const {
    return SendMessageW(Native().hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}
void TRadioButton::SetChecked(bool checked) {
    const HWND radio = Native().hwnd;
    SendMessageW(radio, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    if (checked)
        UncheckSiblings(radio);
    else
        UpdateRadioTabStops(GetParent(radio));
}
