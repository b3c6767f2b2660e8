#include "Native.h"

#include <commctrl.h>

namespace {

// Radio buttons with the same parent exclude each other, whatever lies between them.
void UncheckSiblings(const TRadioButton& radio) {
    for (const auto& sibling : radio.Parent()->Controls())
        if (sibling.get() != &radio && dynamic_cast<const TRadioButton*>(sibling.get()))
            SetCheckOf(sibling->Native(), false);
    if (radio.Native().hwnd)
        UpdateRadioTabStops(GetParent(radio.Native().hwnd));
}

} // namespace

// No tab stop of its own: the checked one of its siblings is the stop (UpdateRadioTabStops).
TRadioButton::TRadioButton(TWinControl* parent)
    : TWinControl(parent, NewNative(WC_BUTTONW, BS_AUTORADIOBUTTON)) {
    Native().OnCommand = [this](HWND from, WORD code) {
        // A radio button also says BN_CLICKED when it merely gets the focus unchecked.
        if (code != BN_CLICKED || SendMessageW(from, BM_GETCHECK, 0, 0) != BST_CHECKED)
            return;
        UncheckSiblings(*this);
        Notify(OnClick, this);
    };
    Native().OnMessage = RadioKeys;
}

void TRadioButton::SetCaption(std::u16string_view caption) {
    SetTextOf(Native(), caption);
}
bool TRadioButton::Checked() const {
    return CheckedOf(Native());
}
void TRadioButton::SetChecked(bool checked) {
    SetCheckOf(Native(), checked);
    if (checked)
        UncheckSiblings(*this);
    else if (Native().hwnd)
        UpdateRadioTabStops(GetParent(Native().hwnd));
}
