#pragma once

// The application's window, the message loop and COM (Application.cpp).

#include "Native.h"

// The window's class name of our forms, which the message loop hands to IsDialogMessageW.
constexpr wchar_t kFormClass[] = L"TSignCalcForm";
// The application's window: hidden, titled with the application's title, owner of every form.
HWND ApplicationWindow();
HWND MainFormWindow(); // null before the main form's window exists

// A function of ole32.dll, with COM started on this thread: ole32 is loaded on first use (the
// shell, the screen readers' names), not with the program. Null where it cannot be had.
FARPROC ComFunction(const char* name);
