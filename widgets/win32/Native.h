#pragma once

// The Win32 backend's part of a control: its window. Every window of ours (a control's own, a
// radio group's buttons) is subclassed with one procedure (Peer.cpp), which hands the messages
// about it to the library (DeliverEvent); a container (the form, a group box) hands the
// notifications of its children to the child's peer.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include "Peer.h"

#include <windows.h>

#include <string>
#include <vector>

struct TNative {
    TNative() = default;
    TNative(const TNative&) = delete;
    TNative& operator=(const TNative&) = delete;
    ~TNative(); // destroys the window (and with it its children's)

    HWND hwnd = nullptr;               // null once the window is gone
    const TControl* control = nullptr; // null once the control is going: it hears nothing more
    std::vector<HWND> parts;           // a radio group's buttons, in order
    bool inside = false;               // a label: the mouse is over it
    // A form's: the monitor's density, the focused control while the form is not active, whether
    // the window was made on a monitor of another density than the system's.
    UINT dpi = 96;
    HWND focus = nullptr;
    bool otherDpi = false;
};

// Form.cpp: the form's window, made in its final frame, size, caption and place; a change of its
// frame or client size; its font in a style; the window's procedure of the form's children.
void CreateFormWindow(const TForm& form, TNative& native);
void ApplyFrame(const TForm& form);
void ApplyClientSize(const TForm& form);
HFONT FormFont(const TForm& form, TFontStyles style);
// The font of `control`, its form's in its style; null when it is on no form.
HFONT FontOf(const TControl& control);

// Peer.cpp: the native side of one of our windows, or null; the window class's own handling of
// a message; the notifications and colours of a container's children (true when handled).
TNative* NativeOf(HWND hwnd);
LRESULT ClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
bool RouteChildMessage(HWND container, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
// Puts the windows of a container's controls in the reading order (the dialog manager's tab order)
// and gives them their groups and tab stops.
void ArrangeChildren(const TWinControl& container);
SIZE TextExtent(HFONT font, std::wstring_view text);
// The screen readers' names wait until one first asks (WM_GETOBJECT): see Peer.cpp.
void GivePendingNames();

// A function of ole32.dll, with COM started on this thread: ole32 is loaded on first use (the
// shell, the screen readers' names), not with the program. Null where it cannot be had.
FARPROC ComFunction(const char* name);

// The window's class name of our forms, which the message loop hands to IsDialogMessageW.
constexpr wchar_t kFormClass[] = L"TSignCalcForm";
// The application's window: hidden, titled with the application's title, owner of every form.
HWND ApplicationWindow();
HWND MainFormWindow(); // null before the main form's window exists

inline std::wstring ToWide(std::u16string_view text) {
    return std::wstring(reinterpret_cast<const wchar_t*>(text.data()), text.size());
}

inline std::u16string FromWide(std::wstring_view text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.data()), text.size());
}

std::u16string WindowText(HWND hwnd);

// The control whose window `native` is.
template <class T> const T* ControlOf(const TNative& native) {
    return static_cast<const T*>(native.control);
}
