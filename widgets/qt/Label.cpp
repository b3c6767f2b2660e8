#include "Native.h"

#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

class Label : public QLabel {
public:
    Label(TLabel* owner, QWidget* parent) : QLabel(parent), owner_(owner) {}

protected:
    void enterEvent(QEnterEvent* event) override {
        QLabel::enterEvent(event);
        Notify(owner_->OnMouseEnter, owner_);
    }
    void leaveEvent(QEvent* event) override {
        QLabel::leaveEvent(event);
        Notify(owner_->OnMouseLeave, owner_);
    }
    void mousePressEvent(QMouseEvent* event) override {
        QLabel::mousePressEvent(event);
        if (!owner_->OnMouseDown)
            return;
        TMouseButton button = TMouseButton::mbLeft;
        if (event->button() == Qt::RightButton)
            button = TMouseButton::mbRight;
        else if (event->button() == Qt::MiddleButton)
            button = TMouseButton::mbMiddle;
        TShiftState shift = 0;
        const Qt::KeyboardModifiers mods = event->modifiers();
        if (mods & Qt::ShiftModifier)
            shift |= ssShift;
        if (mods & Qt::AltModifier)
            shift |= ssAlt;
        if (mods & Qt::ControlModifier)
            shift |= ssCtrl;
        const double scale =
            width() > 0 && owner_->Width() > 0 ? double(width()) / owner_->Width() : 1.0;
        const QPointF at = event->position() / scale;
        owner_->OnMouseDown(owner_, button, shift, int(at.x()), int(at.y()));
    }

private:
    TLabel* owner_;
};

} // namespace

TLabel::TLabel(TWinControl* parent)
    : TControl(parent, std::make_unique<TNative>(new Label(this, ParentWidget(parent)))) {
    QtWidget<QLabel>(*this)->setTextFormat(Qt::PlainText);
}

std::u16string TLabel::Caption() const {
    return FromQt(QtWidget<QLabel>(*this)->text());
}

void TLabel::SetCaption(std::u16string_view caption) {
    QLabel* label = QtWidget<QLabel>(*this);
    label->setText(ToQt(caption));
    if (QWidget* named = label->buddy())
        named->setAccessibleName(label->text());
    Placed();
}

void TLabel::Placed() {
    QLabel* label = QtWidget<QLabel>(*this);
    const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 1;
    if (label->width() < needed)
        label->resize(needed, label->height());
}

void TLabel::SetFocusControl(TWinControl* control) {
    auto* label = QtWidget<QLabel>(*this);
    label->setBuddy(control->Native().widget);
    control->Native().widget->setAccessibleName(label->text());
}
