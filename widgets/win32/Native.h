#pragma once

// The Win32 backend's part of a control: its window. The backend's rooms, each with its header,
// use one another only downwards, never in a circle:
//   Peer.cpp         the entry points of Peer.h: uses Form, Controls, Names, Fonts
//   Form.cpp         the form's window: uses Controls, Names, Fonts, Application
//   Controls.cpp     the child controls, their subclassing and keys: uses Names, Fonts
//   Names.cpp        the screen readers' names: uses Application
//   Fonts.cpp        the fonts, the density they are made for, and the text measure
//   Application.cpp  the application's window, the message loop, COM: uses none
//   MessageBox.cpp   the message box: uses Application
// Every window of ours (a control's own, a radio group's buttons) is subclassed with one procedure
// (Controls.cpp), which hands the messages about it to the library (DeliverEvent); a container
// (the form, a group box) hands the notifications of its children to the child's peer.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include "Peer.h"

#include <windows.h>

#include <bit>
#include <string>
#include <vector>

struct TNative {
    TNative() = default;
    TNative(const TNative&) = delete;
    TNative& operator=(const TNative&) = delete;
    ~TNative(); // destroys the window (and with it its children's)

    HWND hwnd = nullptr;         // null once the window is gone
    TControl* control = nullptr; // null once the control is going: it hears nothing more
    std::vector<HWND> parts;     // a radio group's buttons, in order
    bool inside = false;         // a label: the mouse is over it
    // A form's: the monitor's density, the focused control while the form is not active, whether
    // the window was made on a monitor of another density than the system's.
    UINT dpi = 96;
    HWND focus = nullptr;
    bool otherDpi = false;
};

inline std::wstring ToWide(std::u16string_view text) {
    return std::wstring(reinterpret_cast<const wchar_t*>(text.data()), text.size());
}

inline std::u16string FromWide(std::wstring_view text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.data()), text.size());
}

inline std::u16string WindowText(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), int(text.size()))));
    return FromWide(text);
}

// A function of user32.dll of newer Windows versions, looked up so that the program starts on
// older ones; null there.
template <class F> F User32(const char* name) {
    return std::bit_cast<F>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name));
}

// The control whose window `native` is.
template <class T> T* ControlOf(const TNative& native) {
    return static_cast<T*>(native.control);
}
