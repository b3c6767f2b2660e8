// A label's widget: a plain-text QLabel that reports the mouse to the library.
#include "Native.h"

#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

// Each handler lets QLabel handle the event first, then passes it to the owning control through
// DeliverEvent.
class Label : public QLabel {
public:
    Label(TControl& owner, QWidget* parent) : QLabel(parent), owner_(owner) {
        // Without this QLabel guesses the format, and a caption that looks like markup would be
        // rendered as rich text.
        setTextFormat(Qt::PlainText);
    }

protected:
    void enterEvent(QEnterEvent* event) override {
        QLabel::enterEvent(event);
        DeliverEvent(owner_, {TPeerEventKind::MouseEnter});
    }
    void leaveEvent(QEvent* event) override {
        QLabel::leaveEvent(event);
        DeliverEvent(owner_, {TPeerEventKind::MouseLeave});
    }
    void mousePressEvent(QMouseEvent* event) override {
        QLabel::mousePressEvent(event);
        // A button other than right or middle leaves press.button at its initial value.
        TPeerEvent press{TPeerEventKind::MouseDown};
        if (event->button() == Qt::RightButton)
            press.button = TMouseButton::mbRight;
        else if (event->button() == Qt::MiddleButton)
            press.button = TMouseButton::mbMiddle;
        // The modifiers are tested separately, so Shift and Ctrl held together set both flags.
        const Qt::KeyboardModifiers mods = event->modifiers();
        if (mods & Qt::ShiftModifier)
            press.shift |= ssShift;
        if (mods & Qt::AltModifier)
            press.shift |= ssAlt;
        if (mods & Qt::ControlModifier)
            press.shift |= ssCtrl;
        // Relative to the label's own top left corner, not to the window or screen.
        press.x = event->position().x();
        press.y = event->position().y();
        DeliverEvent(owner_, press);
    }

private:
    // Held by reference, so the control must outlive the delivery of events to this widget.
    TControl& owner_;
};

} // namespace

QWidget* NewLabel(TControl& label, QWidget* parent) {
    return new Label(label, parent);
}
