#pragma once

// The screen readers' names of our windows (Names.cpp). They wait until a screen reader first
// asks one of our windows for its accessible object (WM_GETOBJECT): the library that keeps them,
// and COM beneath it, are not loaded at start-up when no screen reader runs.

#include "Native.h"

// Gives `native`'s window its control's name (AccessibleNameOf), now or once a reader asks.
void NameWindow(const TNative& native);
// A screen reader asks: every name waiting is given.
void GivePendingNames();
// `native` is going: no name waits for it.
void ForgetNames(const TNative& native);
