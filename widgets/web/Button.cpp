#include "Native.h"

// A <button type="button">: no form to submit, so Enter in the page does not press it.
TButton::TButton(TWinControl* parent) : TWinControl(parent, NewNative(parent, "button")) {
    Native().OnEvent = [this](const TPageEventArgs& event) {
        if (event.kind != TPageEvent::Click)
            return false;
        Notify(OnClick, this);
        return true;
    };
}

void TButton::SetCaption(std::u16string_view caption) {
    SetText(*this, caption);
}
