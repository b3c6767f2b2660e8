#pragma once

// The form library's peer over no toolkit: a control's native part is a record of what a toolkit
// would show, made and changed only through the peer's functions (Peer.h), as a toolkit's widget
// is, and the user's gestures are functions a test calls, which change the record as a toolkit
// would and report it to the library as a toolkit does. It runs the shared half's rules in a few
// milliseconds, under the sanitizers; what needs a real toolkit is tested through the real ones.

#include "Forms.h"
#include "Peer.h"

#include <string>
#include <vector>

struct TNative {
    TNative() = default;
    TNative(const TNative&) = delete;
    TControl* control;              // to hand the toolkit's events to
    TNative* parent;                // null once the parent's native part is gone
    std::vector<TNative*> children; // in the toolkit's order: as made, then as the form is shown

    // What the toolkit shows.
    TPixelBounds bounds{};
    std::u16string text; // lines separated by LF
    std::u16string name;
    std::u16string accessibleName;   // the name a screen reader reads: the naming label's caption
    const TControl* buddy = nullptr; // a label's named control
    int maxLength = 0;
    bool readOnly = false, enabled = true, checked = false, numeric = false;
    bool wordWrap = false, link = false;
    TColor color = clWindowText;
    TFontStyles style = 0;
    std::vector<std::u16string> items; // a radio group's
    std::vector<TBounds> itemBounds;
    int itemIndex = -1;
    bool shown = false;
    int showings = 0, centrings = 0; // a form's
    std::vector<unsigned> applied;   // every property applied, in order, from the making on
};

namespace null {

// The null toolkit's measures of a text and of a form's captions (TPeerAbilities).
int TextWidth(const TControl& control, std::u16string_view text);
double CaptionsScale(const TForm& form);

// What the toolkit measures and what it can do; a test changes them before it makes a form.
struct Toolkit {
    int lineHeight = -1;        // of the form's font; -1: the font's height × 13 / 11, rounded
    double captionsScale = 1.0; // how much wider than its line a fallback font's captions are
    // By default it measures text, its fonts may fall back, links take no focus, and it shows a
    // numeric edit as such.
    TPeerAbilities abilities{.textWidth = TextWidth,
                             .captionsScale = CaptionsScale,
                             .linksAreFocusStops = false,
                             .numericEdits = true};
    const TControl* focused = nullptr;
    struct Message {
        std::u16string title, text;
    };
    std::vector<Message> messages;
};
Toolkit& TheToolkit(); // fresh for each test (Reset)
void Reset();

// The native part of a control; it must exist.
TNative& NativeOf(const TControl& control);

// The user's gestures, reported to the library as a toolkit reports them.
void Type(TControl& edit, std::u16string_view keys); // at the end, each key as the limit allows
void Click(TControl& control);                       // a button, a check box, a radio button
void ClickItem(TRadioGroup& group, int index);
// An arrow key on a radio button, or on a radio group's item: the check moves as RadioOnArrow says,
// as a toolkit's key handler of ours does.
void Arrow(TRadioButton& radio, TArrowKey key);
void ArrowItem(TRadioGroup& group, TArrowKey key); // on its checked item
void FocusWithoutCheck(TRadioButton& radio);       // a toolkit that reports a radio button's focus
void Tab(); // the focus to the next stop of the focus cycle of the focused control's form
// A press on a label; true when the toolkit goes on with its own reaction to it (a selection, a
// middle-button scroll), that is, when the library did not take it.
bool Press(TLabel& label, const TPeerEvent& press);

// The focus stops of `form` in the toolkit's order: its enabled windowed controls that take the
// focus, depth first, and its links where the toolkit makes them stops.
std::vector<const TControl*> FocusCycle(const TForm& form);
// Every native part under `form` in the toolkit's order, depth first.
std::vector<const TNative*> NativeOrder(const TForm& form);

} // namespace null
