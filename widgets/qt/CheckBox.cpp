/*
 * A check box shown by a QCheckBox, which itself holds the checked state that Checked and
 * SetChecked pass through.
 */
#include "Native.h"

#include <QCheckBox>

TCheckBox::TCheckBox(TWinControl* parent)
    : TWinControl(parent, std::make_unique<TNative>(new QCheckBox(ParentWidget(parent)))) {
    auto* box = QtWidget<QCheckBox>(*this);
    // Qt emits clicked for the user's action but not for setChecked, so SetChecked does not raise
    // OnClick.
    QObject::connect(box, &QCheckBox::clicked, box, [this] { Notify(OnClick, this); });
}

void TCheckBox::SetCaption(std::u16string_view caption) {
    QtWidget<QCheckBox>(*this)->setText(ToQt(caption));
}
bool TCheckBox::Checked() const {
    return QtWidget<QCheckBox>(*this)->isChecked();
}
void TCheckBox::SetChecked(bool checked) {
    QtWidget<QCheckBox>(*this)->setChecked(checked);
}
