#pragma once

// The web backend's side of a control: one element of the page, known to the page's script
// (page.js) by its index in the script's element table. The script hands the events of the page
// to SignCalcEvent, which passes them to the control whose element (or an ancestor's) they hit.

#include "Forms.h"

#include <functional>
#include <memory>
#include <string>

// What the page reports; the kinds match page.js.
enum class TPageEvent { Input, Change, Click, MouseEnter, MouseLeave, MouseDown, ContextMenu };

struct TPageEventArgs {
    TPageEvent kind;
    int button; // a press: the DOM's button number (0 left, 1 middle, 2 right)
    TShiftState shift;
    double x, y; // a press: in CSS pixels from the element's top left corner
};

struct TNative {
    explicit TNative(int element);
    TNative(const TNative&) = delete;
    TNative& operator=(const TNative&) = delete;
    ~TNative(); // takes the element off the page

    const int element;
    TControl* control = nullptr;
    bool enabled = true;
    TWinControl* named = nullptr; // a label: the control whose name it gives
    std::u16string fontFamily;    // a form: its font, laid out again when the page's font changes
    int fontHeight = 0;
    bool shown = false;
    // A page event for this control; true when it is handled and the browser's own reaction to it
    // (a link label's context menu, say) is not wanted.
    std::function<bool(const TPageEventArgs&)> OnEvent;
};

// The native side of a page element, while its control lives; null otherwise.
TNative* NativeOfElement(int element);

// A new element for a control on `parent` (the page's body for a form).
std::unique_ptr<TNative> NewNative(TWinControl* parent, const char* kind);

inline void Notify(const TNotifyEvent& event, TObject* sender) {
    if (event)
        event(sender);
}

// The page's script (page.js). Texts cross as UTF-16 code units; a text coming back is asked for
// its length first and then copied into a buffer of that size.
extern "C" {
int sc_create(int parent, const char* kind);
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
void sc_append(int parent, int child);
}

// The page's line breaks: LF for each CR, CR LF or LF.
inline std::u16string PageLines(std::u16string_view text) {
    std::u16string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue; // the LF of CR LF follows
        lines += text[i] == u'\r' ? u'\n' : text[i];
    }
    return lines;
}

inline void SetText(const TControl& control, std::u16string_view text) {
    sc_set_text(control.Native().element, text.data(), static_cast<int>(text.size()));
}

inline std::u16string Text(const TControl& control) {
    std::u16string text(static_cast<std::size_t>(sc_text_length(control.Native().element)), u'\0');
    sc_copy_text(control.Native().element, text.data());
    return text;
}
