#include "Native.h"

#include <commctrl.h>

TLabeledEdit::TLabeledEdit(TWinControl* parent)
    : TWinControl(parent, NewNative(parent, WC_EDITW, ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP,
                                    WS_EX_CLIENTEDGE)),
      label_(new TLabel(parent)) {
    label_->SetFocusControl(this); // the caption names the edit for screen readers
    Native().OnCommand = [this](HWND, WORD code) {
        if (code == EN_CHANGE) // typing, pasting, or a new text from code
            Notify(OnChange, this);
    };
}

std::u16string TLabeledEdit::Text() const {
    return WindowText(Native().hwnd);
}

void TLabeledEdit::SetText(std::u16string_view text) {
    if (Text() != text) // the same text raises no OnChange
        SetWindowTextW(Native().hwnd, ToWide(text).c_str());
}

void TLabeledEdit::SetMaxLength(int length) {
    SendMessageW(Native().hwnd, EM_SETLIMITTEXT, length > 0 ? WPARAM(length) : 0, 0);
}

void TLabeledEdit::SetReadOnly(bool readOnly) {
    SendMessageW(Native().hwnd, EM_SETREADONLY, readOnly, 0);
}

void TLabeledEdit::Placed() {
    label_->SetBounds(Left(), Top() - 3 - label_->Height(), label_->Width(), label_->Height());
}
