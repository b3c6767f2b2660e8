/*
 * A line edit with a caption, built as two controls under one parent: the QLineEdit and a separate
 * TLabel. Edits reach OnChange through Notify, and Placed moves the label along with the edit.
 */
#include "Native.h"

#include <QLineEdit>

TLabeledEdit::TLabeledEdit(TWinControl* parent)
    : TWinControl(parent, std::make_unique<TNative>(new QLineEdit(ParentWidget(parent)))),
      label_(new TLabel(parent)) {
    auto* edit = QtWidget<QLineEdit>(*this);
    label_->SetFocusControl(this); // the caption names the edit for screen readers
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this] { Notify(OnChange, this); });
}

std::u16string TLabeledEdit::Text() const {
    return FromQt(QtWidget<QLineEdit>(*this)->text());
}

void TLabeledEdit::SetText(std::u16string_view text) {
    QtWidget<QLineEdit>(*this)->setText(ToQt(text)); // raises textChanged only for a new text
}

void TLabeledEdit::SetMaxLength(int length) {
    // Zero or less lifts the limit to 32767, QLineEdit's default.
    QtWidget<QLineEdit>(*this)->setMaxLength(length > 0 ? length : 32767);
}

void TLabeledEdit::SetReadOnly(bool readOnly) {
    QtWidget<QLineEdit>(*this)->setReadOnly(readOnly);
}

void TLabeledEdit::Placed() {
    // The label ends 3 units above the edit: Top 50 and a label height of 13 put it at 34.
    label_->SetBounds(Left(), Top() - 3 - label_->Height(), label_->Width(), label_->Height());
}
