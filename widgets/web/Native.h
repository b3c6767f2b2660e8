#pragma once

// The web backend's part of a control: one element of the page, known to the page's script
// (page.js) by its index in the script's element table. The script hands the events of the page
// to SignCalcEvent, which passes them to the library for the control whose element (or an
// ancestor's) they hit.

#include "Peer.h"

// What the page reports, by the numbers page.js sends (PageConstants.cpp prints them for the
// script).
enum class TPageEvent { Input, Change, Click, MouseEnter, MouseLeave, MouseDown, ContextMenu };

struct TNative {
    explicit TNative(int element, TControl& control);
    TNative(const TNative&) = delete;
    TNative& operator=(const TNative&) = delete;
    ~TNative(); // takes the element off the page

    const int element;
    TControl* control; // null once the control is going: it hears nothing more
};

// The control of a page element, while it lives; null otherwise.
TControl* ControlOfElement(int element);

// The page's script (page.js).
extern "C" {
// Moves `child` into `parent` right before `before` (at the end when -1), unless it is there.
void sc_place(int parent, int child, int before);
}
