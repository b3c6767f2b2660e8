#include "Native.h"

#include <emscripten.h>

EM_JS(void, sc_set_max_length, (int element, int length), {
    var el = SC.els[element];
    if (length > 0)
        el.maxLength = length;
    else
        el.removeAttribute("maxlength");
});

// A text <input>; its caption is a <label for> it, which names it and focuses it when clicked.
TLabeledEdit::TLabeledEdit(TWinControl* parent)
    : TWinControl(parent, NewNative(parent, "edit")), label_(new TLabel(parent)) {
    label_->SetFocusControl(this);
    // Typing, deleting, pasting, dropping: every change of the text by the user.
    Native().OnEvent = [this](const TPageEventArgs& event) {
        if (event.kind != TPageEvent::Input)
            return false;
        Notify(OnChange, this);
        return true;
    };
}

std::u16string TLabeledEdit::Text() const {
    return ::Text(*this);
}

void TLabeledEdit::SetText(std::u16string_view text) {
    if (Text() == text)
        return;
    ::SetText(*this, text);
    Notify(OnChange, this); // the page reports only the user's changes
}

void TLabeledEdit::SetMaxLength(int length) {
    sc_set_max_length(Native().element, length);
}

void TLabeledEdit::SetReadOnly(bool readOnly) {
    sc_set_flag(Native().element, "readOnly", readOnly);
}

void TLabeledEdit::Placed() {
    label_->SetBounds(Left(), Top() - 3 - label_->Height(), label_->Width(), label_->Height());
}
