#include "Native.h"

#include <commctrl.h>

// A group box that holds its controls as child windows; the dialog manager's Tab enters it
// (WS_EX_CONTROLPARENT), and the notifications its children send it reach their controls.
TGroupBox::TGroupBox(TWinControl* parent)
    : TWinControl(parent, NewNative(WC_BUTTONW, BS_GROUPBOX, WS_EX_CONTROLPARENT)) {
    Native().OnMessage = [](HWND to, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        return EraseGroupBox(to, msg, wParam, result) ||
               RouteChildMessage(to, msg, wParam, lParam, result);
    };
}

void TGroupBox::SetCaption(std::u16string_view caption) {
    SetTextOf(Native(), caption);
}
