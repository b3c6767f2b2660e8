#include "Native.h"

#include <commctrl.h>
#include <windowsx.h>

namespace {

TShiftState ShiftOf(WPARAM keys) {
    TShiftState shift = 0;
    if (keys & MK_SHIFT)
        shift |= ssShift;
    if (keys & MK_CONTROL)
        shift |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0)
        shift |= ssAlt;
    return shift;
}

// Screen readers take the caption as the control's name (and, for an edit, the label before it
// in the tab order, where the form puts it).
void GiveName(TWinControl& control, std::u16string_view name) {
    TNative& native = control.Native();
    native.accessibleName = name;
    if (native.hwnd)
        SetAccessibleName(native.hwnd, name);
}

} // namespace

// A static text that takes the mouse (SS_NOTIFY) and shows its caption as given (SS_NOPREFIX).
TLabel::TLabel(TWinControl* parent)
    : TControl(parent, NewNative(WC_STATICW, SS_LEFTNOWORDWRAP | SS_NOTIFY | SS_NOPREFIX)) {
    Native().OnMessage = [this, inside = false](HWND to, UINT msg, WPARAM wParam, LPARAM lParam,
                                                LRESULT&) mutable {
        switch (msg) {
        case WM_MOUSEMOVE:
            if (!inside) {
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, to, 0};
                inside = TrackMouseEvent(&track);
                Notify(OnMouseEnter, this);
            }
            break;
        case WM_MOUSELEAVE:
            inside = false;
            Notify(OnMouseLeave, this);
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
            if (OnMouseDown) {
                TMouseButton button = TMouseButton::mbLeft;
                if (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK)
                    button = TMouseButton::mbRight;
                else if (msg == WM_MBUTTONDOWN || msg == WM_MBUTTONDBLCLK)
                    button = TMouseButton::mbMiddle;
                const TForm* form = Form();
                const double scale = form ? form->LayoutScale() : 1.0;
                OnMouseDown(this, button, ShiftOf(wParam), int(GET_X_LPARAM(lParam) / scale),
                            int(GET_Y_LPARAM(lParam) / scale));
            }
            break;
        default:
            break;
        }
        return false;
    };
}

std::u16string TLabel::Caption() const {
    return TextOf(Native());
}

void TLabel::SetCaption(std::u16string_view caption) {
    SetTextOf(Native(), caption);
    if (TWinControl* named = Native().named)
        GiveName(*named, caption);
    if (Native().hwnd) // widened to the new caption, if need be
        SetBounds(Left(), Top(), Width(), Height());
}

// The bounds of the label's window already hold its caption (ScaledBounds).
void TLabel::Placed() {}

void TLabel::SetFocusControl(TWinControl* control) {
    Native().named = control;
    if (control)
        GiveName(*control, Caption());
}
