#include "Native.h"

// A radio input named after its parent, so that the browser makes the buttons of one parent
// exclude each other and moves among them with the arrow keys.
TRadioButton::TRadioButton(TWinControl* parent) : TWinControl(parent, NewNative(parent, "radio")) {
    Native().OnEvent = [this](const TPageEventArgs& event) {
        if (event.kind != TPageEvent::Change)
            return false;
        Notify(OnClick, this);
        return true;
    };
}

void TRadioButton::SetCaption(std::u16string_view) {
    // The page's radio inputs have no text of their own: a label beside one names it.
}
bool TRadioButton::Checked() const {
    return sc_flag(Native().element, "checked");
}
void TRadioButton::SetChecked(bool checked) {
    sc_set_flag(Native().element, "checked", checked);
}
