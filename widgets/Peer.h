#pragma once

// The one interface between the form library's shared half (Forms.cpp, which keeps every
// control's properties and every rule) and a toolkit. A backend folder implements the Peer*
// functions below over its toolkit, and hands the toolkit's events to DeliverEvent; nothing here
// names a toolkit type. A control's native part is made once, with the control's properties as
// they are then, when its form is shown or when the backend needs it earlier; a later change of a
// property is one PeerApply.

#ifndef SIGNCALC_FORM_LIBRARY
#error "Peer.h is the form library's own: code outside it includes Forms.h alone"
#endif

#include "Forms.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TControlKind : int {
    Form,
    Label,
    Edit, // a labelled edit's field
    Memo,
    Button,
    CheckBox,
    RadioButton,
    GroupBox,
    RadioGroup,
};

// The properties a peer applies, one bit each.
enum TProperty : unsigned {
    prBounds = 1u << 0,        // Left/Top/Width/Height, or a form's client size, scaled
    prText = 1u << 1,          // a caption or a text
    prMaxLength = 1u << 2,     // an edit's
    prReadOnly = 1u << 3,      // an edit's or a memo's
    prChecked = 1u << 4,       // a check box's or a radio button's
    prItems = 1u << 5,         // a radio group's items (and with them its choice)
    prItemIndex = 1u << 6,     // a radio group's choice
    prEnabled = 1u << 7,       // any control's
    prFont = 1u << 8,          // a control's colour and style; a form's family and height
    prName = 1u << 9,          // any control's
    prFocusControl = 1u << 10, // a label's named control; on a control, the name it is given
    prBorderStyle = 1u << 11,  // a form's
    prFormStyle = 1u << 12,    // a form's
    prNumeric = 1u << 13,      // an edit's, where the toolkit's abilities take it
    prWordWrap = 1u << 14,     // a memo's: long lines wrap; taken only as the native part is made
    prLink = 1u << 15,         // a label's: it takes presses (IsLink); known as it is made
};

// What a toolkit reports about a control; DeliverEvent decides which event of the library, if
// any, it raises.
enum class TPeerEventKind : int {
    Edited,  // the text may have changed, by whatever means
    Toggled, // a check box's or radio button's check, or a radio group's choice, may have changed,
             // by whatever means: the toolkit's signal of the state, not of a press
    Clicked, // a button was pressed
    MouseEnter, // the mouse came over the control
    MouseLeave,
    MouseDown,   // a press on it
    ContextMenu, // the toolkit would open its context menu
};

struct TPeerEvent {
    TPeerEventKind kind;
    TMouseButton button = TMouseButton::mbLeft; // a press
    TShiftState shift = 0;
    double x = 0, y = 0; // a press: in the toolkit's pixels from the control's top left corner
};

// The form library's own reach into a control, for its shared half and its backends: what a
// control is, its native part and a change to hand to it; for the shared half, the state it last
// knew of what the user changes (Forms.h) and the layout scale. Forms.h keeps them private, so
// that window code, which includes only Forms.h, cannot reach the peer machinery.
struct TLibraryAccess {
    static TControlKind Kind(const TControl& control) { return control.Kind(); }
    static TNative& Native(const TControl& control) { return control.Native(); }
    static bool HasNative(const TControl& control) { return control.HasNative(); }
    static void Changed(const TControl& control, unsigned property) { control.Changed(property); }

    template <class C> static auto& HeldText(C& control) { return control.text_; }
    template <class C> static auto& HeldCheck(C& control) { return control.checked_; }
    template <class C> static auto& HeldItemIndex(C& group) { return group.itemIndex_; }
    static void UncheckSiblings(TRadioButton& radio) { radio.UncheckSiblings(); }
    static double& LayoutScale(TForm& form) { return form.scale_; }
};
inline TControlKind KindOf(const TControl& control) {
    return TLibraryAccess::Kind(control);
}
// The control's native part, made on first use (its parents' first) with every property the
// control has by then; the form makes the rest when it is shown.
inline TNative& Native(const TControl& control) {
    return TLibraryAccess::Native(control);
}
inline bool HasNative(const TControl& control) {
    return TLibraryAccess::HasNative(control);
}
// Hands a changed property to the control's native part, if that exists yet.
inline void Changed(const TControl& control, TProperty property) {
    TLibraryAccess::Changed(control, property);
}

// The toolkit's event, handed to the library: true when it raised an event the program handles
// (a link's press, say), so that the toolkit's own reaction to it is not wanted.
bool DeliverEvent(TControl& control, const TPeerEvent& event);

// ---- What a backend implements ----
// Besides these, the toolkit's parts of Forms.h: TApplication's Initialize (the toolkit's
// application object and the program's title), ShellOpen and DecimalSeparator.

// What a toolkit does by itself, or cannot do, said once by each backend (PeerAbilities). The
// shared half's rules read it, and ask a backend only what its toolkit can tell.
struct TPeerAbilities {
    // The width of `text` in `control`'s font, in the toolkit's pixels, by which the layout widens
    // a label to its caption. None where labels widen to their captions by themselves (the page's
    // elements grow to their text), which need not tell a text's width.
    int (*textWidth)(const TControl& control, std::u16string_view text) = nullptr;
    // How much wider the layout must be for every caption to fit in the font the form shows (a
    // fallback font wider than the layout's own), 1 when they fit. None where the form is always
    // shown in the layout's font or its metric twin.
    double (*captionsScale)(const TForm& form) = nullptr;
    // Links (labels that take presses) are stops of the focus cycle, which reaches them after the
    // other controls (ReadingOrder); elsewhere a label takes no focus.
    bool linksAreFocusStops = false;
    // An edit that takes a number (TLabeledEdit::SetNumeric) can show so: an on-screen keyboard
    // offers its digits. Where not, the property is never applied (prNumeric).
    bool numericEdits = false;
};
const TPeerAbilities& PeerAbilities();

// Runs the toolkit's message loop, the main form shown (TApplication::Run), until the form
// closes, and returns the program's exit code; nothing where the loop is the browser's, which
// goes on after the program's start with the form in it.
std::optional<int> PeerRunLoop();

// Makes the native part of `control` (its parent's exists) with all its properties; the control
// owns it, and PeerDestroy destroys it. The native part may keep the control, to hand it the
// toolkit's events (DeliverEvent) until PeerDestroy.
TNative* PeerCreate(TControl& control);
// Destroys it (with the native parts of its children, which go first in TControl's destructor).
void PeerDestroy(TNative* native);
// Applies one changed property (a TProperty bit) to an existing native part.
void PeerApply(const TControl& control, TProperty property);
// What the control shows now, however it came to: an edit's or memo's text (a memo's lines as the
// toolkit separates them), a check, a radio group's choice. The library reads the user's state
// here while the native part exists (Forms.h).
std::u16string PeerText(const TControl& control);
bool PeerChecked(const TControl& control);
int PeerItemIndex(const TControl& control);
// The height of a line of "0" in the form's font, as the layout's pixels were measured
// (LineHeight), in the toolkit's pixels; 0 when it cannot be told.
int PeerLineHeight(const TForm& form);
// Puts the form's native parts in the reading order where the toolkit's focus cycle follows it
// (ArrangeInReadingOrder), centres the form where CentredNow says so, and shows it; where the
// toolkit measures the form's font otherwise by then, it lays the form out again (Relayout).
void PeerShow(TForm& form);
void PeerClose(const TForm& form);
void PeerMessageBox(std::u16string_view title, std::u16string_view text);

// ---- Rules the shared half offers the backends ----

// The line of "0" the layout's pixels were measured in (Tahoma 11 on Windows at 96 dpi): a form
// whose font's line is another scales its layout by that line / this one. The page's style takes
// it from the style the markup peer writes.
constexpr int kLayoutLineHeight = 13;
// A font's line as Windows measures it, which the layout was made in: its ascent plus its
// descent, each rounded to whole pixels (not their sum rounded).
int LineHeight(double ascent, double descent);

// A control's bounds (a form's: its client area) in the toolkit's pixels: the layout bounds
// scaled by the form's layout scale, a label widened to its caption.
struct TBounds {
    double left, top, width, height;
};
TBounds ScaledBounds(const TControl& control);
// The same in whole pixels, each edge rounded.
struct TPixelBounds {
    int left, top, width, height;
};
TPixelBounds PixelBounds(const TBounds& bounds);

// Lays the form out again in its font as the toolkit measures it now (a face that failed to load
// and fell back, a monitor of another density): the font applied again, the layout scale, and
// every control placed in it. TForm::SetFont does so with its new font.
void Relayout(TForm& form);

// Applies `property` to every control under `container` whose native part exists.
void ApplyToAll(const TWinControl& container, TProperty property);

// The properties a new native part of `control` takes, in the order to apply them: those of every
// control (name, text, bounds, the name a label gives), those of its kind, and the ones it has
// changed from a new control's.
std::vector<TProperty> PropertiesToMake(const TControl& control);

// A control's caption or text (a memo's lines separated by CR LF), read-only state, check and
// a radio group's choice, as the library holds them: what a native part is made with and a
// property applied sets it to, never read back from it.
std::u16string_view TextOf(const TControl& control);
bool ReadOnlyOf(const TControl& control);
bool CheckedOf(const TControl& control);
int ItemIndexOf(const TRadioGroup& group);

// Item `index` of a radio group's items in one column: its bounds in the box, scaled.
TBounds RadioItemBounds(const TRadioGroup& group, int index);

// A label that takes presses (its OnMouseDown is set): it acts as a link, and a toolkit whose
// links take the focus (the page's) makes it one, a stop of the focus cycle opened with Enter.
bool IsLink(const TControl& control);

// A container's controls in the order of the focus cycle and of reading: the windowed ones by
// tab order, each right after the labels that name it, then the other labels as created. Where
// the toolkit's links are focus stops (PeerAbilities), the links come after every other control
// of their container, as they are read on the form, so that the focus cycle reaches the controls
// first; elsewhere they stand with the other labels.
std::vector<const TControl*> ReadingOrder(const TWinControl& container);

// Puts the native parts of a container's controls, and of theirs, in the reading order, for a
// toolkit whose focus cycle follows the order of its native parts (the Win32 Z-order, the page's
// elements). `place(control, next)` is the toolkit's one step: it moves the native part of
// `control` right before that of `next`, or last among its container's when `next` is null,
// unless it is there already (a field the user is in keeps the focus). Each container's controls
// are placed from the last, so that `next` is always in its place.
void ArrangeInReadingOrder(const TWinControl& container,
                           void (*place)(const TControl& control, const TControl* next));

// Of radio buttons in their tab order, which one Tab stops at: the checked one, else the first.
int RadioTabStop(const std::vector<bool>& checked);

// A button of a radio set: a radio button (`item` -1), or item `item` of a radio group.
struct TRadioPlace {
    const TControl* control = nullptr;
    int item = -1;
};
enum class TArrowKey { Left, Up, Right, Down };
// The button an arrow key on `from` moves the check (and the focus) to: in a radio button's set,
// the radio buttons among its container's controls in reading order, or among a radio group's
// items; Down and Right to the next, Up and Left to the one before, round from the last to the
// first and back, past the buttons that cannot take the check (disabled). None (a null control)
// when it stays.
TRadioPlace RadioOnArrow(const TRadioPlace& from, TArrowKey key);

// Whether a form being shown is to be centred on the desktop now: on its first showing, where its
// position says so.
bool CentredNow(const TForm& form);
// A window `width` × `height` in the middle of `screen` (both in the toolkit's pixels): a form
// centred on the desktop, the message box on its screen.
TPixelBounds CentredOn(const TPixelBounds& screen, int width, int height);

// The message box lays its text out at this share of the screen's width (the page's box too, by
// the style the markup peer writes): the toolkits' own choice breaks a text of a line or two at a
// quarter of that.
constexpr int kMessageTextPercent = 50;
// The width the message box's text is laid out at on a screen `screenWidth` wide.
int MessageTextWidth(int screenWidth);

// Lines separated by `lineBreak`: each CR, LF or CR LF of `text` becomes one.
std::u16string WithLineBreaks(std::u16string_view text, std::u16string_view lineBreak);

// The label that names `control` (TLabel::SetFocusControl), or null.
const TLabel* LabelNaming(const TControl& control);
// The name assistive technology announces for a control that is not a label: the caption of the
// label that names it, else its accessible name; empty when it has neither.
std::u16string_view AccessibleNameOf(const TControl& control);
