#pragma once

// The windows of the form's child controls (Controls.cpp): the standard controls, subclassed with
// one procedure that reports their messages to the library, and the dialog manager's keyboard
// among them.

#include "Native.h"

// A child control's window, with everything the control has by then.
void CreateControlWindow(TNative& native, const TControl& control);
// Applies one changed property to a child control's window.
void ApplyToControl(TNative& native, const TControl& control, TProperty property);
// The native side of one of our child windows, or null.
TNative* NativeOf(HWND hwnd);
// Every control under `container`'s window hears nothing more: its form is going.
void SilenceChildren(HWND container);
// The notifications and colours of a container's children, handed to the child's peer; true when
// handled, with the result.
bool RouteChildMessage(HWND container, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
// Puts the windows of a container's controls in the reading order (the dialog manager's tab order)
// and gives them their groups and tab stops.
void ArrangeChildren(const TWinControl& container);
bool IsChecked(HWND button);
