#include "Native.h"

// A <label> around the check box and its caption, so that the caption toggles it too.
TCheckBox::TCheckBox(TWinControl* parent) : TWinControl(parent, NewNative(parent, "checkbox")) {
    Native().OnEvent = [this](const TPageEventArgs& event) {
        if (event.kind != TPageEvent::Change)
            return false;
        Notify(OnClick, this);
        return true;
    };
}

void TCheckBox::SetCaption(std::u16string_view caption) {
    SetText(*this, caption);
}
bool TCheckBox::Checked() const {
    return sc_flag(Native().element, "checked");
}
void TCheckBox::SetChecked(bool checked) {
    sc_set_flag(Native().element, "checked", checked); // the page reports no change for this
}
