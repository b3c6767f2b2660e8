#include "RadioButton.h"

#include "Native.h"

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

} // namespace

void UpdateRadioTabStop(QWidget* parent) {
    const QList<QRadioButton*> radios = RadiosIn(parent);
    if (radios.isEmpty())
        return;
    QRadioButton* stop = radios.front();
    for (QRadioButton* radio : radios)
        if (radio->isChecked())
            stop = radio;
    for (QRadioButton* radio : radios) {
        const Qt::FocusPolicy policy = radio->focusPolicy();
        radio->setFocusPolicy(radio == stop ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                            : Qt::FocusPolicy(policy & ~Qt::TabFocus));
    }
}

RadioButton::RadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {
    connect(this, &QAbstractButton::toggled, this, [this] { UpdateRadioTabStop(parentWidget()); });
}

// Qt hands the Tab stop of a group to whichever button gets the focus, checked or not.
void RadioButton::focusInEvent(QFocusEvent* event) {
    QRadioButton::focusInEvent(event);
    UpdateRadioTabStop(parentWidget());
}

// Qt's own arrows go by the buttons' places on screen and stop at the ends.
void RadioButton::keyPressEvent(QKeyEvent* event) {
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        step = 1;
        break;
    default:
        QRadioButton::keyPressEvent(event);
        return;
    }
    QList<QRadioButton*> radios = RadiosIn(parentWidget());
    radios.removeIf(
        [this](QRadioButton* r) { return r != this && (r->isHidden() || !r->isEnabled()); });
    const qsizetype at = radios.indexOf(this);
    if (at >= 0 && radios.size() > 1) {
        QRadioButton* next = radios[(at + step + radios.size()) % radios.size()];
        next->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        if (!next->isChecked())
            next->click();
    }
}

TRadioButton::TRadioButton(TWinControl* parent)
    : TWinControl(parent,
                  std::make_unique<TNative>(new RadioButton(QString(), ParentWidget(parent)))) {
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
    auto* button = QtWidget<QRadioButton>(*this);
    button->setAutoExclusive(checked); // Qt keeps the checked one of a group checked otherwise
    button->setChecked(checked);
    button->setAutoExclusive(true);
}
