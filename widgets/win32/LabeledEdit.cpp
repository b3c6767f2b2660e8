#include "Native.h"

#include <commctrl.h>

#include <algorithm>

TLabeledEdit::TLabeledEdit(TWinControl* parent)
    : TWinControl(parent,
                  NewNative(WC_EDITW, ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE)),
      label_(new TLabel(parent)) {
    label_->SetFocusControl(this); // the caption names the edit for screen readers
    Native().OnCommand = [this](HWND, WORD code) {
        if (code == EN_CHANGE) // typing, pasting, or a new text from code
            Notify(OnChange, this);
    };
}

std::u16string TLabeledEdit::Text() const {
    return TextOf(Native());
}

void TLabeledEdit::SetText(std::u16string_view text) {
    if (Text() == text) // the same text raises no OnChange
        return;
    SetTextOf(Native(), text);
    if (!Native().hwnd) // the window's EN_CHANGE raises it once the window exists
        Notify(OnChange, this);
}

void TLabeledEdit::SetMaxLength(int length) {
    Native().limit = std::max(length, 0);
    if (Native().hwnd)
        SendMessageW(Native().hwnd, EM_SETLIMITTEXT, WPARAM(Native().limit), 0);
}

void TLabeledEdit::SetReadOnly(bool readOnly) {
    SetReadOnlyOf(Native(), readOnly);
}

void TLabeledEdit::Placed() {
    label_->SetBounds(Left(), Top() - 3 - label_->Height(), label_->Width(), label_->Height());
}
