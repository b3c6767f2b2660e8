/*
 * A titled frame shown by a QGroupBox, with the caption as its title.
 */
#include "Native.h"

#include <QGroupBox>

TGroupBox::TGroupBox(TWinControl* parent)
    : TWinControl(parent, std::make_unique<TNative>(new QGroupBox(ParentWidget(parent)))) {}

void TGroupBox::SetCaption(std::u16string_view caption) {
    QtWidget<QGroupBox>(*this)->setTitle(ToQt(caption));
}
