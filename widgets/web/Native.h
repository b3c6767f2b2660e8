#pragma once

// The web backend's part of a control: one element of the page, known to the page's script
// (page.js) by its index in the script's element table. The script hands the events of the page
// to SignCalcEvent, which passes them to the library for the control whose element (or an
// ancestor's) they hit.

#include "Peer.h"

#include <string>

// What the page reports, by the numbers page.js sends (PageConstants.cmake writes them out for
// the script from this list).
enum class TPageEvent { Input, Change, Click, MouseEnter, MouseLeave, MouseDown, ContextMenu };

struct TNative {
    explicit TNative(int element, const TControl& control);
    TNative(const TNative&) = delete;
    TNative& operator=(const TNative&) = delete;
    ~TNative(); // takes the element off the page

    const int element;
    const TControl* control; // null once the control is going: it hears nothing more
};

// The control of a page element, while it lives; null otherwise.
const TControl* ControlOfElement(int element);

// The page's script (page.js). Texts cross as UTF-16 code units; a text coming back is asked for
// its length first and then copied into a buffer of that size.
extern "C" {
// The element of a control of `kind` named `name`: the page's own where it has one (the form the
// build wrote into the page), else a new one.
int sc_create(int parent, const char* kind, const char16_t* name, int length);
void sc_remove(int element);
void sc_set_name(int element, const char16_t* name, int length);
void sc_set_text(int element, const char16_t* text, int length);
int sc_text_length(int element);
void sc_copy_text(int element, char16_t* text);
void sc_set_bounds(int element, double left, double top, double width, double height);
void sc_set_enabled(int element, int enabled);
void sc_set_font(int element, int color, int style);
void sc_set_flag(int element, const char* name, int on); // a property of the control's input
int sc_flag(int element, const char* name);
void sc_label_for(int label, int control, int field);
// Moves `child` into `parent` right before `before` (at the end when -1), unless it is there.
void sc_place(int parent, int child, int before);
}

inline void SetText(int element, std::u16string_view text) {
    sc_set_text(element, text.data(), static_cast<int>(text.size()));
}
