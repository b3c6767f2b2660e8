/*
 * A push button shown by a QPushButton under the parent's widget; the constructor routes its
 * clicks to OnClick through Notify, and SetCaption sets its text.
 */
#include "Native.h"

#include <QPushButton>

TButton::TButton(TWinControl* parent)
    : TWinControl(parent, std::make_unique<TNative>(new QPushButton(ParentWidget(parent)))) {
    auto* button = QtWidget<QPushButton>(*this);
    button->setAutoDefault(false); // Enter in the window does not press it
    QObject::connect(button, &QPushButton::clicked, button, [this] { Notify(OnClick, this); });
}

void TButton::SetCaption(std::u16string_view caption) {
    QtWidget<QPushButton>(*this)->setText(ToQt(caption));
}
