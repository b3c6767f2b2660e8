#include "Native.h"

namespace {

TMouseButton ButtonOf(int button) {
    switch (button) {
    case 1:
        return TMouseButton::mbMiddle;
    case 2:
        return TMouseButton::mbRight;
    default:
        return TMouseButton::mbLeft; // the left button, and any further one
    }
}

} // namespace

// A <span>. A tap on a touch screen reaches it as a press too: the browser follows the tap with
// the mouse events of a click. A label that takes presses refuses the context menu, which a right
// press or a long touch would bring up.
TLabel::TLabel(TWinControl* parent) : TControl(parent, NewNative(parent, "label")) {
    Native().OnEvent = [this](const TPageEventArgs& event) {
        switch (event.kind) {
        case TPageEvent::MouseEnter:
            Notify(OnMouseEnter, this);
            return false;
        case TPageEvent::MouseLeave:
            Notify(OnMouseLeave, this);
            return false;
        case TPageEvent::MouseDown: {
            if (!OnMouseDown)
                return false;
            const TForm* form = Form();
            const double scale = form ? form->LayoutScale() : 1.0;
            OnMouseDown(this, ButtonOf(event.button), event.shift, int(event.x / scale),
                        int(event.y / scale));
            return true;
        }
        case TPageEvent::ContextMenu:
            return static_cast<bool>(OnMouseDown); // a label that takes presses shows no menu
        default:
            return false;
        }
    };
}

std::u16string TLabel::Caption() const {
    return Text(*this);
}

void TLabel::SetCaption(std::u16string_view caption) {
    SetText(*this, caption);
}

void TLabel::Placed() {
    // Nothing to do: the page gives a label its width as a minimum, and a longer caption widens it.
}

// A text field is named by a <label for> it; any other control through aria-labelledby, so that
// pressing the label does not act on the control.
void TLabel::SetFocusControl(TWinControl* control) {
    Native().named = control;
    if (control)
        sc_label_for(Native().element, control->Native().element,
                     dynamic_cast<TLabeledEdit*>(control) != nullptr);
}
