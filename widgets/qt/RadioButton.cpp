#include "Native.h"

#include <QRadioButton>

TRadioButton::TRadioButton(TWinControl* parent)
    : TWinControl(parent, std::make_unique<TNative>(new QRadioButton(ParentWidget(parent)))) {
    auto* button = QtWidget<QRadioButton>(*this);
    QObject::connect(button, &QRadioButton::clicked, button, [this] { Notify(OnClick, this); });
}

void TRadioButton::SetCaption(std::u16string_view caption) {
    QtWidget<QRadioButton>(*this)->setText(ToQt(caption));
}
bool TRadioButton::Checked() const {
    return QtWidget<QRadioButton>(*this)->isChecked();
}
void TRadioButton::SetChecked(bool checked) {
    QtWidget<QRadioButton>(*this)->setChecked(checked);
}
