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

} // namespace

// A static text that takes the mouse (SS_NOTIFY) and shows its caption as given (SS_NOPREFIX).
TLabel::TLabel(TWinControl* parent)
    : TControl(parent, NewNative(parent, WC_STATICW, SS_LEFTNOWORDWRAP | SS_NOTIFY | SS_NOPREFIX)) {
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
    return WindowText(Native().hwnd);
}

void TLabel::SetCaption(std::u16string_view caption) {
    SetWindowTextW(Native().hwnd, ToWide(caption).c_str());
    if (TWinControl* named = Native().named)
        SetAccessibleName(named->Native().hwnd, caption);
    Placed();
}

void TLabel::Placed() {
    const HWND hwnd = Native().hwnd;
    const std::wstring text = ToWide(Caption());
    const HDC dc = GetDC(hwnd);
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    RECT rect;
    GetWindowRect(hwnd, &rect);
    const int needed = int(size.cx) + 1;
    if (rect.right - rect.left < needed)
        SetWindowPos(hwnd, nullptr, 0, 0, needed, rect.bottom - rect.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Screen readers take the caption as the control's name (and, for an edit, the label before it
// in the tab order, where the form puts it).
void TLabel::SetFocusControl(TWinControl* control) {
    Native().named = control;
    if (control)
        SetAccessibleName(control->Native().hwnd, Caption());
}
