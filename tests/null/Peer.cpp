// The null peer (Native.h): records for native parts, the user's gestures as a toolkit reports
// them, and the toolkit's parts of Forms.h.
#include "Native.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The state that the gestures, the peer functions and the tests share. Reset replaces it whole, so
// focus, messages, measures and abilities all return to their defaults; the native records are not
// part of it and stay as they are.
null::Toolkit toolkit;

// Copies one property from the control into its record. It does not write to `applied`: PeerCreate
// and PeerApply do that after it returns, so a case that calls Apply again still leaves one entry.
void Apply(TNative& n, const TControl& control, TProperty property) {
    switch (property) {
    case prBounds:
        n.bounds = PixelBounds(ScaledBounds(control));
        if (KindOf(control) == TControlKind::RadioGroup) {
            const auto& group = static_cast<const TRadioGroup&>(control);
            n.itemBounds.clear();
            for (int i = 0; i < std::ssize(group.Items()); ++i)
                n.itemBounds.push_back(RadioItemBounds(group, i));
        }
        break;
    case prText: {
        std::u16string text = WithLineBreaks(TextOf(control), u"\n");
        // Compared before the move below. Applying the text the record already holds reports
        // nothing, and the record has the new text by the time the event goes out.
        const bool changed = text != n.text;
        n.text = std::move(text);
        // As Qt's line edit does, the toolkit reports a new text however it came, from code too.
        if (changed && KindOf(control) == TControlKind::Edit)
            DeliverEvent(*n.control, {TPeerEventKind::Edited});
        break;
    }
    case prMaxLength:
        n.maxLength = static_cast<const TLabeledEdit&>(control).MaxLength();
        break;
    case prReadOnly:
        n.readOnly = ReadOnlyOf(control);
        break;
    case prChecked:
        n.checked = CheckedOf(control);
        break;
    case prItems: { // the items, each unchecked but the chosen one, placed in the box
        const auto& group = static_cast<const TRadioGroup&>(control);
        n.items = group.Items();
        n.itemIndex = ItemIndexOf(group);
        // The item rectangles are rebuilt by the bounds case, one for each item, so a new list
        // needs it run again even when the box has not moved.
        Apply(n, control, prBounds);
        break;
    }
    case prItemIndex:
        n.itemIndex = ItemIndexOf(static_cast<const TRadioGroup&>(control));
        break;
    case prEnabled:
        n.enabled = control.Enabled();
        break;
    case prFont:
        n.color = control.Font().Color();
        n.style = control.Font().Style();
        break;
    case prName:
        n.name = control.Name();
        break;
    // Applied at either end of the pair: a label records the control it names, any other control
    // the caption of the label naming it.
    case prFocusControl:
        if (KindOf(control) == TControlKind::Label)
            n.buddy = static_cast<const TLabel&>(control).FocusControl();
        else if (const TLabel* label = LabelNaming(control))
            n.accessibleName = label->Caption();
        break;
    case prWordWrap:
        n.wordWrap = static_cast<const TMemo&>(control).WordWrap();
        break;
    case prLink:
        n.link = IsLink(control);
        break;
    // These leave the record as it is; that they were applied still shows in `applied`.
    case prBorderStyle:
    case prFormStyle:
        break;
    case prNumeric:
        n.numeric = static_cast<const TLabeledEdit&>(control).Numeric();
        break;
    }
}

// Moves the native part of `control` right before that of `next` among its parent's (last when
// null), as a toolkit's Z-order or element order is set (ArrangeInReadingOrder).
void Place(const TControl& control, const TControl* next) {
    // `control` must have a parent record. It is erased before `next` is looked up, so the
    // position found is one in the list without it: with A, B, C, placing C before A leaves A, B
    // and then gives C, A, B.
    TNative& n = Native(control);
    std::vector<TNative*>& siblings = n.parent->children;
    std::erase(siblings, &n);
    siblings.insert(
        next ? std::find(siblings.begin(), siblings.end(), &Native(*next)) : siblings.end(), &n);
}

// A disabled windowed control is no stop. A label is one only as a link, and only when the
// toolkit's abilities say so. Other kinds are passed over, though Walk still goes into their
// children.
bool TakesFocus(const TNative& n) {
    switch (KindOf(*n.control)) {
    case TControlKind::Edit:
    case TControlKind::Memo:
    case TControlKind::Button:
    case TControlKind::CheckBox:
    case TControlKind::RadioButton:
    case TControlKind::RadioGroup:
        return n.enabled;
    case TControlKind::Label:
        return toolkit.abilities.linksAreFocusStops && n.link;
    default:
        return false;
    }
}

// Adds a parent before its children, and leaves out `n` itself, so a form is not in its own order.
void Walk(const TNative& n, std::vector<const TNative*>& out) {
    for (const TNative* child : n.children) {
        out.push_back(child);
        Walk(*child, out);
    }
}

void Deliver(TControl& control, TPeerEventKind kind) {
    DeliverEvent(control, {kind});
}

} // namespace

namespace null {

Toolkit& TheToolkit() {
    return toolkit;
}

void Reset() {
    toolkit = Toolkit{};
}

// Throws rather than go on without a record, so a gesture made before the control's native part
// exists fails at once.
TNative& NativeOf(const TControl& control) {
    if (!HasNative(control))
        throw std::logic_error("the control has no native part");
    return Native(control);
}

void Type(TControl& edit, std::u16string_view keys) {
    TNative& n = NativeOf(edit);
    // The conditions are read again for every key, since the handler of one key's event may change
    // the text, the limit or the flags before the next. A limit of 0 means none. With a limit of 3
    // and the text "12", typing "345" adds only the 3 and reports one edit.
    for (char16_t key : keys)
        if (n.enabled && !n.readOnly && (n.maxLength == 0 || std::ssize(n.text) < n.maxLength)) {
            n.text += key;
            Deliver(edit, TPeerEventKind::Edited);
        }
}

void Click(TControl& control) {
    TNative& n = NativeOf(control);
    if (!n.enabled)
        return;
    switch (KindOf(control)) {
    case TControlKind::Button:
        Deliver(control, TPeerEventKind::Clicked);
        return;
    case TControlKind::CheckBox:
        // The record changes before the report, so that PeerChecked already gives the new state
        // while the event is handled.
        n.checked = !n.checked;
        Deliver(control, TPeerEventKind::Toggled);
        return;
    case TControlKind::RadioButton: // checked; the set's others are the library's to uncheck
        n.checked = true;
        toolkit.focused = &control;
        Deliver(control, TPeerEventKind::Toggled);
        return;
    // A radio group lands here too: its items are clicked through ClickItem.
    default:
        throw std::logic_error("no click on that control");
    }
}

// Reported even when `index` is the item already chosen.
void ClickItem(TRadioGroup& group, int index) {
    TNative& n = NativeOf(group);
    n.itemIndex = index;
    toolkit.focused = &group;
    Deliver(group, TPeerEventKind::Toggled);
}

void Arrow(TRadioButton& radio, TArrowKey key) {
    // Called only for its check that the button has a native part.
    NativeOf(radio);
    const TRadioPlace to = RadioOnArrow({&radio}, key);
    if (!to.control)
        return;
    // The check and the focus go to the button RadioOnArrow chose, and the event is that button's,
    // not that of the one the key was pressed on. As with a click, the button left behind is not
    // unchecked here.
    TNative& target = NativeOf(*to.control);
    target.checked = true;
    toolkit.focused = target.control;
    Deliver(*target.control, TPeerEventKind::Toggled);
}

void ArrowItem(TRadioGroup& group, TArrowKey key) {
    TNative& n = NativeOf(group);
    // Starts from the item the record shows, not from the control's own index.
    const TRadioPlace to = RadioOnArrow({&group, n.itemIndex}, key);
    if (!to.control)
        return;
    n.itemIndex = to.item;
    toolkit.focused = &group;
    Deliver(group, TPeerEventKind::Toggled);
}

void FocusWithoutCheck(TRadioButton& radio) {
    NativeOf(radio);
    toolkit.focused = &radio;
    // `checked` is left alone, so the library gets a Toggled event from a button that may not be
    // checked.
    Deliver(radio, TPeerEventKind::Toggled);
}

void Tab() {
    if (!toolkit.focused)
        return;
    const std::vector<const TControl*> cycle = FocusCycle(*toolkit.focused->Form());
    const auto at = std::find(cycle.begin(), cycle.end(), toolkit.focused);
    // Past the last stop the focus wraps to the first. It also goes there when the focused control
    // is no longer a stop, for instance after being disabled.
    toolkit.focused = at == cycle.end() || at + 1 == cycle.end() ? cycle.front() : *(at + 1);
}

bool Press(TLabel& label, const TPeerEvent& press) {
    NativeOf(label);
    // Inverted: DeliverEvent tells whether the library took the press, Press whether the toolkit
    // goes on with it.
    return !DeliverEvent(label, press);
}

std::vector<const TControl*> FocusCycle(const TForm& form) {
    std::vector<const TControl*> stops;
    for (const TNative* n : NativeOrder(form))
        if (TakesFocus(*n))
            stops.push_back(n->control);
    return stops;
}

std::vector<const TNative*> NativeOrder(const TForm& form) {
    std::vector<const TNative*> order;
    Walk(NativeOf(form), order);
    return order;
}

} // namespace null

// ---- The peer ----

TNative* PeerCreate(TControl& control) {
    // The parent's native part must already exist, so controls are made from the form inwards.
    TNative* parent = control.Parent() ? &Native(*control.Parent()) : nullptr;
    auto* n = new TNative;
    // Set before any property is applied, because applying a text to an edit reports an event
    // through this pointer.
    n->control = &control;
    n->parent = parent;
    if (parent)
        parent->children.push_back(n);
    for (TProperty property : PropertiesToMake(control)) {
        Apply(*n, control, property);
        n->applied.push_back(property);
    }
    return n;
}

void PeerDestroy(TNative* native) {
    // The children's records are not deleted with their parent's. Their link is cleared so that
    // destroying them later does not touch the freed record.
    for (TNative* child : native->children)
        child->parent = nullptr;
    if (native->parent)
        std::erase(native->parent->children, native);
    if (toolkit.focused == native->control) // the control is being destroyed: only its address
        toolkit.focused = nullptr;
    delete native;
}

void PeerApply(const TControl& control, TProperty property) {
    TNative& n = Native(control);
    Apply(n, control, property);
    n.applied.push_back(property);
}

// This and the two functions below read the record, not the control, so they give what the user's
// gestures left there.
std::u16string PeerText(const TControl& control) {
    return Native(control).text;
}

bool PeerChecked(const TControl& control) {
    return Native(control).checked;
}

int PeerItemIndex(const TControl& control) {
    return Native(control).itemIndex;
}

int PeerLineHeight(const TForm& form) {
    // Any value from 0 up overrides the computed height. Otherwise a font height of 11 gives 13,
    // and 16 gives 18.9, rounded to 19.
    return toolkit.lineHeight >= 0 ? toolkit.lineHeight
                                   : int(std::lround(form.FontHeight() * 13.0 / 11.0));
}

const TPeerAbilities& PeerAbilities() {
    return toolkit.abilities;
}

// 6 pixels a character at the layout's font, 7 in bold, at the form's scale.
int null::TextWidth(const TControl& control, std::u16string_view text) {
    const TForm* form = control.Form();
    // A control on no form is measured at scale 1. Ten characters at scale 1.5 take 90 pixels, or
    // 105 in bold.
    const double scale = form ? form->LayoutScale() : 1.0;
    const int perUnit = control.Font().Style() & fsBold ? 7 : 6;
    return int(std::lround(double(text.size()) * perUnit * scale));
}

// The fallback font's captions fit at the font's own scale widened by captionsScale.
double null::CaptionsScale(const TForm& form) {
    const int line = PeerLineHeight(form);
    // A line of 13 pixels counts as scale 1, and so does a line of 0. A 26-pixel line on a form
    // laid out at 2 needs no widening and gives 1; with captionsScale 1.2 it gives 1.2. The result
    // is never below 1.
    const double needed = (line > 0 ? line / 13.0 : 1.0) * toolkit.captionsScale;
    return std::max(1.0, needed / form.LayoutScale());
}

void PeerShow(TForm& form) {
    TNative& n = Native(form);
    // Must come before the focus is chosen below, since the first stop depends on the order of the
    // records.
    ArrangeInReadingOrder(form, Place);
    if (CentredNow(form))
        ++n.centrings;
    ++n.showings;
    n.shown = true;
    // A focus already on this form is kept; otherwise it goes to the first stop, or to nothing
    // when the form has none.
    if (!toolkit.focused || toolkit.focused->Form() != &form) {
        const std::vector<const TControl*> cycle = null::FocusCycle(form);
        toolkit.focused = cycle.empty() ? nullptr : cycle.front();
    }
}

void PeerClose(const TForm& form) {
    Native(form).shown = false;
}

void PeerMessageBox(std::u16string_view title, std::u16string_view text) {
    toolkit.messages.push_back({std::u16string(title), std::u16string(text)});
}

// ---- The toolkit's parts of Forms.h ----

void TApplication::Initialize(int&, char** argv) {
    std::u16string path;
    for (const char* c = argv[0]; *c; ++c) // the test programs' names are ASCII
        path += char16_t(static_cast<unsigned char>(*c));
    title_ = TitleFromProgramPath(path);
}

// No loop: the main form closes as soon as it is shown.
std::optional<int> PeerRunLoop() {
    return 0;
}

// Opens nothing, so a test that follows a link starts no other program.
void ShellOpen(std::u16string_view) {}

// Fixed, so that the tests' texts do not depend on the machine's regional settings.
char16_t DecimalSeparator() {
    return u'.';
}
