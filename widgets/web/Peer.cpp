// The page's elements of the form library's controls (Peer.h), made and changed through page.js:
// the program says what each element is (Element.h) and the script makes it so.
#include "Element.h"
#include "Native.h"

#include <emscripten.h>

#include <vector>

// An element's description, handed to the script a part at a time: SC.begin opens an element (or
// SC.text adds a text) inside the one open, SC.end closes it.
EM_JS(void, sc_begin, (const char* tag), { SC.begin(UTF8ToString(tag)); });
EM_JS(void, sc_text, (const char16_t* text, int length), { SC.text(SC.str(text, length)); });
EM_JS(void, sc_attribute, (const char* name, const char16_t* value, int length),
      { SC.attribute(UTF8ToString(name), length < 0 ? null : SC.str(value, length)); });
EM_JS(void, sc_style,
      (const char* property, double number, const char* unit, const char16_t* text, int length), {
          SC.style(UTF8ToString(property),
                   unit ? number + UTF8ToString(unit) : SC.str(text, length));
      });
EM_JS(void, sc_end, (int control), { SC.end(control); });
// The element described last: made under `parent` (or the page's own written one taken), or
// `element` changed to be it.
EM_JS(int, sc_create, (int parent), { return SC.create(parent); });
EM_JS(void, sc_update, (int element, int live), { SC.update(element, live); });
EM_JS(void, sc_remove, (int element), { SC.remove(element); });
EM_JS(void, sc_place, (int parent, int child, int before), { SC.place(parent, child, before); });
EM_JS(void, sc_set_title, (const char16_t* text, int length),
      { document.title = SC.str(text, length); });
EM_JS(int, sc_value_length, (int element), { return SC.els[element].value.length; });
EM_JS(void, sc_copy_value, (int element, char16_t* text), {
    var s = SC.els[element].value;
    for (var i = 0; i < s.length; ++i)
        HEAPU16[(text >> 1) + i] = s.charCodeAt(i);
});
EM_JS(int, sc_checked, (int element), {
    var el = SC.els[element];
    return (el.matches("input") ? el : el.querySelector("input")).checked ? 1 : 0;
});
// The radio input an arrow key moved the check to, which the script then focuses and clicks.
EM_JS(void, sc_arrowed, (int element, int item), { SC.arrowed = SC.radioInput(element, item); });
EM_JS(int, sc_item_index, (int element), {
    var radio = SC.els[element].querySelector(":scope > label > input:checked");
    return radio ? Number(radio.value) : -1;
});

namespace {

// The native side of each element, by the element's number.
std::vector<TNative*>& Natives() {
    static std::vector<TNative*> natives;
    return natives;
}

// What the user changes lives in an input's value and check, which the page keeps apart from the
// attributes the program writes: a change from code sets them too (page.js, SC.update).
enum TLive { kNothing = 0, kValues = 1, kChecks = 2 };

int LiveOf(TProperty property) {
    switch (property) {
    case prText:
        return kValues;
    case prChecked:
    case prItems:
    case prItemIndex:
        return kChecks;
    default:
        return kNothing;
    }
}

void Describe(const TElement& e) {
    if (!e.tag) {
        sc_text(e.text.data(), static_cast<int>(e.text.size()));
        return;
    }
    sc_begin(e.tag);
    for (const TElement::TAttribute& a : e.attributes)
        sc_attribute(a.name, a.value ? a.value->data() : nullptr,
                     a.value ? static_cast<int>(a.value->size()) : -1);
    for (const TElement::TDeclaration& d : e.style)
        sc_style(d.property, d.number, d.unit, d.text.data(), static_cast<int>(d.text.size()));
    for (const TElement& child : e.children)
        Describe(child);
    sc_end(e.control);
}

// The page's own title is the form's caption.
void Title(const TControl& control) {
    if (KindOf(control) == TControlKind::Form) {
        const std::u16string_view caption = TextOf(control);
        sc_set_title(caption.data(), static_cast<int>(caption.size()));
    }
}

// The element made again as the control now is; `all`: and those of every control under it.
void Update(const TControl& control, int live, bool all) {
    if (!HasNative(control))
        return;
    Describe(ElementOf(control));
    sc_update(Native(control).element, live);
    if (all)
        if (const auto* container = dynamic_cast<const TWinControl*>(&control))
            for (const auto& child : container->Controls())
                Update(*child, live, true);
}

std::u16string ValueOf(int element) {
    std::u16string text(static_cast<std::size_t>(sc_value_length(element)), u'\0');
    sc_copy_value(element, text.data());
    return text;
}

} // namespace

TNative::TNative(int e, TControl& c) : element(e), control(&c) {
    auto& natives = Natives();
    if (natives.size() <= static_cast<std::size_t>(element))
        natives.resize(static_cast<std::size_t>(element) + 1);
    natives[static_cast<std::size_t>(element)] = this;
}

TNative::~TNative() {
    Natives()[static_cast<std::size_t>(element)] = nullptr;
    sc_remove(element);
}

TNative* PeerCreate(TControl& control) {
    const int parent = control.Parent() ? Native(*control.Parent()).element : -1;
    Describe(ElementOf(control));
    const int element = sc_create(parent);
    Title(control);
    return new TNative(element, control);
}

void PeerDestroy(TNative* native) {
    native->control = nullptr;
    delete native;
}

// The element made again as the control now is: the script changes what differs.
void PeerApply(const TControl& control, TProperty property) {
    switch (property) {
    case prBorderStyle: // a page has no frame to size and nothing to stay on top of
    case prFormStyle:
        return;
    default:
        break;
    }
    if (ReachesTheForm(control, property)) {
        const TControl* root = &control;
        while (root->Parent())
            root = root->Parent();
        Update(*root, kNothing, true);
    } else {
        Update(control, LiveOf(property), false);
    }
    if (property == prText)
        Title(control);
}

std::u16string PeerText(const TControl& control) {
    return ValueOf(Native(control).element);
}

bool PeerChecked(const TControl& control) {
    return sc_checked(Native(control).element);
}

int PeerItemIndex(const TControl& control) {
    return sc_item_index(Native(control).element);
}

// The page's events, from page.js, for the control whose element (or an ancestor's) they hit;
// returns 1 when the program has handled the event and the browser's own reaction to it (a link
// label's context menu, say) is not wanted.
extern "C" EMSCRIPTEN_KEEPALIVE int SignCalcEvent(int element, int kind, int button, int shift,
                                                  double x, double y) {
    const auto& natives = Natives();
    if (element < 0 || static_cast<std::size_t>(element) >= natives.size())
        return 0;
    const TNative* native = natives[static_cast<std::size_t>(element)];
    if (!native || !native->control)
        return 0;
    TPeerEvent event{};
    switch (static_cast<TPageEvent>(kind)) {
    case TPageEvent::Input: // typing, deleting, pasting, dropping
        event.kind = TPeerEventKind::Edited;
        break;
    case TPageEvent::Change: // only the input the user has just changed
        event.kind = TPeerEventKind::Toggled;
        break;
    case TPageEvent::Click:
        event.kind = TPeerEventKind::Clicked;
        break;
    case TPageEvent::MouseEnter:
        event.kind = TPeerEventKind::MouseEnter;
        break;
    case TPageEvent::MouseLeave:
        event.kind = TPeerEventKind::MouseLeave;
        break;
    case TPageEvent::MouseDown:
        // A tap on a touch screen reaches a label as a press too: the browser follows the tap
        // with the mouse events of a click.
        event.kind = TPeerEventKind::MouseDown;
        event.button = button == 1   ? TMouseButton::mbMiddle
                       : button == 2 ? TMouseButton::mbRight
                                     : TMouseButton::mbLeft; // and any further one
        event.shift = static_cast<TShiftState>(shift);
        event.x = x;
        event.y = y;
        break;
    case TPageEvent::ContextMenu: // a right press or a long touch
        event.kind = TPeerEventKind::ContextMenu;
        break;
    default:
        return 0;
    }
    return DeliverEvent(*native->control, event) ? 1 : 0;
}

// An arrow key on a radio input of the element `element` (item `item` of a radio group's, -1 for
// a radio button's own) without a shift key: 1 when the check is to move, to the input the script
// is told of (sc_arrowed), which the script then focuses and clicks; 0 when it stays.
extern "C" EMSCRIPTEN_KEEPALIVE int SignCalcArrow(int element, int item, int key) {
    const TControl* control = ControlOfElement(element);
    if (!control || key < 0 || key > static_cast<int>(TArrowKey::Down))
        return 0;
    TRadioPlace from{control};
    if (KindOf(*control) == TControlKind::RadioGroup)
        from.item = item;
    const TRadioPlace to = RadioOnArrow(from, static_cast<TArrowKey>(key));
    if (!to.control || !HasNative(*to.control))
        return 0;
    sc_arrowed(Native(*to.control).element, to.item);
    return 1;
}

// The page's element of a control, while its control lives: for the form's own calls.
TControl* ControlOfElement(int element) {
    const auto& natives = Natives();
    if (element < 0 || static_cast<std::size_t>(element) >= natives.size())
        return nullptr;
    const TNative* native = natives[static_cast<std::size_t>(element)];
    return native ? native->control : nullptr;
}
