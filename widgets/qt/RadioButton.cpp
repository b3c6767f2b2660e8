// Radio buttons, on their own and as a radio group's items: the Tab stop and the arrows of a set
// of them, which Qt's own buttons handle otherwise.
#include "RadioButton.h"

#include "Native.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>

namespace {

// The radio buttons in `parent`, in the window's tab order.
QList<QRadioButton*> RadiosIn(QWidget* parent) {
    QList<QRadioButton*> radios;
    if (!parent)
        return radios;
    QWidget* window = parent->window();
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
        if (auto* radio = qobject_cast<QRadioButton*>(w); radio && w->parentWidget() == parent)
            radios.append(radio);
    return radios;
}

// A radio group: a box whose items a button group keeps exclusive.
class RadioGroupBox : public QGroupBox {
public:
    RadioGroupBox(TControl& owner, QWidget* parent) : QGroupBox(parent), group(this) {
        connect(&group, &QButtonGroup::idToggled, this, [&owner](int, bool checked) {
            if (checked)
                DeliverEvent(owner, {TPeerEventKind::Toggled});
        });
    }
    QButtonGroup group;
};

} // namespace

void UpdateRadioTabStop(QWidget* parent) {
    const QList<QRadioButton*> radios = RadiosIn(parent);
    std::vector<bool> checked;
    for (QRadioButton* radio : radios)
        checked.push_back(radio->isChecked());
    const int stop = RadioTabStop(checked);
    for (qsizetype i = 0; i < radios.size(); ++i) {
        const Qt::FocusPolicy policy = radios[i]->focusPolicy();
        radios[i]->setFocusPolicy(i == stop ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                            : Qt::FocusPolicy(policy & ~Qt::TabFocus));
    }
}

RadioButton::RadioButton(const QString& text, QWidget* parent, TRadioPlace place)
    : QRadioButton(text, parent), place_(place) {
    connect(this, &QAbstractButton::toggled, this, [this] { UpdateRadioTabStop(parentWidget()); });
}

// Qt hands the Tab stop of a group to whichever button gets the focus, checked or not.
void RadioButton::focusInEvent(QFocusEvent* event) {
    QRadioButton::focusInEvent(event);
    UpdateRadioTabStop(parentWidget());
}

// Qt's own arrows go by the buttons' places on screen and stop at the ends.
void RadioButton::keyPressEvent(QKeyEvent* event) {
    TArrowKey key;
    switch (event->key()) {
    case Qt::Key_Left:
        key = TArrowKey::Left;
        break;
    case Qt::Key_Up:
        key = TArrowKey::Up;
        break;
    case Qt::Key_Right:
        key = TArrowKey::Right;
        break;
    case Qt::Key_Down:
        key = TArrowKey::Down;
        break;
    default:
        QRadioButton::keyPressEvent(event);
        return;
    }
    const TRadioPlace to = RadioOnArrow(place_, key);
    if (!to.control || !HasNative(*to.control))
        return;
    QWidget* w = Native(*to.control).widget;
    QAbstractButton* button = to.item < 0 ? static_cast<QAbstractButton*>(w)
                                          : static_cast<RadioGroupBox*>(w)->group.button(to.item);
    if (!button)
        return;
    const bool forward = key == TArrowKey::Down || key == TArrowKey::Right;
    button->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    if (!button->isChecked())
        button->click();
}

QWidget* NewRadioGroup(TControl& group, QWidget* parent) {
    return new RadioGroupBox(group, parent);
}

void ApplyItems(QWidget* w, const TRadioGroup& control) {
    auto* box = static_cast<RadioGroupBox*>(w);
    for (QAbstractButton* button : box->group.buttons())
        delete button;
    int id = 0;
    for (const auto& item : control.Items()) {
        auto* button = new RadioButton(ToQt(item), box, {&control, id});
        box->group.addButton(button, id++);
        button->show();
    }
    ArrangeItems(box, control);
    ApplyItemIndex(box, ItemIndexOf(control));
    UpdateRadioTabStop(box);
}

void ApplyItemIndex(QWidget* w, int index) {
    auto* box = static_cast<RadioGroupBox*>(w);
    if (QAbstractButton* button = box->group.button(index)) {
        button->setChecked(true);
    } else if (QAbstractButton* checked = box->group.checkedButton()) {
        box->group.setExclusive(false);
        checked->setChecked(false);
        box->group.setExclusive(true);
    }
}

void ArrangeItems(QWidget* w, const TRadioGroup& control) {
    const auto buttons = static_cast<RadioGroupBox*>(w)->group.buttons();
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setGeometry(ToQt(RadioItemBounds(control, i)));
}

int CheckedItem(QWidget* w) {
    return static_cast<RadioGroupBox*>(w)->group.checkedId();
}
