// The page's elements of the form library's controls (Peer.h), made and changed through page.js.
#include "Native.h"

#include <emscripten.h>

#include <vector>

// The page's calls, one line each into page.js.
EM_JS(int, sc_create, (int parent, const char* kind, const char16_t* name, int length),
      { return SC.create(parent, UTF8ToString(kind), SC.str(name, length)); });
EM_JS(void, sc_remove, (int element), {
    SC.els[element].remove();
    SC.els[element] = null;
});
EM_JS(void, sc_set_name, (int element, const char16_t* name, int length),
      { SC.setName(element, SC.str(name, length)); });
EM_JS(void, sc_set_text, (int element, const char16_t* text, int length),
      { SC.setText(element, SC.str(text, length)); });
EM_JS(int, sc_text_length, (int element), { return SC.text(element).length; });
EM_JS(void, sc_copy_text, (int element, char16_t* text), {
    var s = SC.text(element);
    for (var i = 0; i < s.length; ++i)
        HEAPU16[(text >> 1) + i] = s.charCodeAt(i);
});
EM_JS(void, sc_set_bounds, (int element, double left, double top, double width, double height),
      { SC.setBounds(element, left, top, width, height); });
EM_JS(void, sc_set_enabled, (int element, int enabled), { SC.setEnabled(element, enabled); });
EM_JS(void, sc_set_font, (int element, int color, int style),
      { SC.setFont(element, color, style); });
EM_JS(void, sc_set_flag, (int element, const char* name, int on),
      { SC.inner(SC.els[element])[UTF8ToString(name)] = !!on; });
EM_JS(int, sc_flag, (int element, const char* name),
      { return SC.inner(SC.els[element])[UTF8ToString(name)] ? 1 : 0; });
EM_JS(void, sc_label_for, (int label, int control, int field),
      { SC.labelFor(label, control, field); });
EM_JS(void, sc_place, (int parent, int child, int before), { SC.place(parent, child, before); });
EM_JS(void, sc_set_scale, (int element, double scale),
      { SC.els[element].style.setProperty("--scale", scale); });
EM_JS(void, sc_set_max_length, (int element, int length), {
    var el = SC.els[element];
    if (length > 0)
        el.maxLength = length;
    else
        el.removeAttribute("maxlength");
});
EM_JS(void, sc_set_wrap, (int element, int wrap),
      { SC.els[element].wrap = wrap ? "soft" : "off"; });
EM_JS(void, sc_clear_items, (int element), { SC.clearItems(element); });
EM_JS(void, sc_set_link, (int element), { SC.setLink(element); });
EM_JS(void, sc_add_item, (int element, const char16_t* caption, int length),
      { SC.addItem(element, SC.str(caption, length)); });
EM_JS(void, sc_set_item_bounds,
      (int element, int index, double left, double top, double width, double height), {
          var item = SC.els[element].querySelectorAll(":scope > label")[index];
          if (!item)
              return; // the items come after the box's bounds
          var s = item.style;
          s.left = left + "px";
          s.top = top + "px";
          s.width = width + "px";
          s.height = height + "px";
      });
EM_JS(int, sc_item_index, (int element), {
    var radio = SC.els[element].querySelector(":scope > label > input:checked");
    return radio ? Number(radio.value) : -1;
});
EM_JS(void, sc_set_item_index, (int element, int index), {
    var radios = SC.els[element].querySelectorAll(":scope > label > input");
    for (var i = 0; i < radios.length; ++i)
        radios[i].checked = i == index;
});

namespace {

// The native side of each element, by the element's number.
std::vector<TNative*>& Natives() {
    static std::vector<TNative*> natives;
    return natives;
}

// The page's element of each kind of control (page.js makes it): a form's panel below a caption
// that stands for the window's title bar; a text <input>; a <textarea> without scroll bars; a
// <button type="button">, which Enter in the page does not press; a <label> around a check box and
// its caption, so that the caption toggles it too; a radio input named after its parent, so that
// the browser makes the buttons of one parent exclude each other and moves among them with the
// arrow keys; a <fieldset> with its caption as its <legend>; a <fieldset role="radiogroup"> of
// <label>s, each around a radio input and its caption; a <span> for a label.
const char* const kElementKinds[] = {"form",     "label", "edit",     "memo",      "button",
                                     "checkbox", "radio", "groupbox", "radiogroup"};

std::u16string TextOf(int element) {
    std::u16string text(static_cast<std::size_t>(sc_text_length(element)), u'\0');
    sc_copy_text(element, text.data());
    return text;
}

void ApplyItemBounds(int element, const TRadioGroup& group) {
    for (int i = 0; i < static_cast<int>(group.Items().size()); ++i) {
        const TBounds b = RadioItemBounds(group, i);
        sc_set_item_bounds(element, i, b.left, b.top, b.width, b.height);
    }
}

void ApplyText(int element, const TControl& control) {
    if (control.Kind() == TControlKind::Memo) // the page keeps lines apart with LF alone
        SetText(element, WithLineBreaks(TextOf(control), u"\n"));
    else if (control.Kind() != TControlKind::RadioButton) // a label beside one names it
        SetText(element, TextOf(control));
}

void Apply(int element, const TControl& control, TProperty property) {
    switch (property) {
    case prBounds: {
        if (control.Kind() == TControlKind::Form) // for what page.css sizes (a check box's box)
            sc_set_scale(element, static_cast<const TForm&>(control).LayoutScale());
        // CSS pixels need no rounding: the browser maps them to the device's pixels.
        const TBounds b = ScaledBounds(control);
        sc_set_bounds(element, b.left, b.top, b.width, b.height);
        if (control.Kind() == TControlKind::RadioGroup)
            ApplyItemBounds(element, static_cast<const TRadioGroup&>(control));
        break;
    }
    case prText:
        ApplyText(element, control);
        break;
    case prMaxLength:
        sc_set_max_length(element, static_cast<const TLabeledEdit&>(control).MaxLength());
        break;
    case prReadOnly:
        sc_set_flag(element, "readOnly", ReadOnlyOf(control));
        break;
    case prChecked: // the page reports no change for this
        sc_set_flag(element, "checked", CheckedOf(control));
        break;
    case prItems: {
        const auto& group = static_cast<const TRadioGroup&>(control);
        sc_clear_items(element);
        for (const auto& item : group.Items())
            sc_add_item(element, item.data(), static_cast<int>(item.size()));
        ApplyItemBounds(element, group);
        sc_set_item_index(element, group.ItemIndex());
        break;
    }
    case prItemIndex: // the page reports no change for this
        sc_set_item_index(element, static_cast<const TRadioGroup&>(control).ItemIndex());
        break;
    case prEnabled:
        sc_set_enabled(element, control.Enabled());
        break;
    case prFont:
        if (control.Kind() != TControlKind::Form) { // the form's is set as it is measured
            const TColor color = control.Font().Color();
            sc_set_font(element, color == clWindowText ? -1 : static_cast<int>(color & 0xFFFFFF),
                        static_cast<int>(control.Font().Style()));
        }
        break;
    case prName:
        sc_set_name(element, control.Name().data(), static_cast<int>(control.Name().size()));
        break;
    case prFocusControl:
        // A text field is named by a <label for> it; any other control through aria-labelledby,
        // so that pressing the label does not act on the control.
        if (control.Kind() == TControlKind::Label)
            if (const TWinControl* named = static_cast<const TLabel&>(control).FocusControl())
                sc_label_for(element, named->Native().element, named->Kind() == TControlKind::Edit);
        break;
    case prBorderStyle: // a page has no frame to size and nothing to stay on top of
    case prFormStyle:
        break;
    }
}

} // namespace

TNative::TNative(int e, const TControl& c) : element(e), control(&c) {
    auto& natives = Natives();
    if (natives.size() <= static_cast<std::size_t>(element))
        natives.resize(static_cast<std::size_t>(element) + 1);
    natives[static_cast<std::size_t>(element)] = this;
}

TNative::~TNative() {
    Natives()[static_cast<std::size_t>(element)] = nullptr;
    sc_remove(element);
}

TNative* PeerCreate(const TControl& control) {
    const TControlKind kind = control.Kind();
    const int parent = control.Parent() ? control.Parent()->Native().element : -1;
    const std::u16string& name = control.Name();
    const int element = sc_create(parent, kElementKinds[static_cast<int>(kind)], name.data(),
                                  static_cast<int>(name.size()));
    for (TProperty property : PropertiesToMake(control))
        Apply(element, control, property);
    if (control.Kind() == TControlKind::Memo)
        sc_set_wrap(element, static_cast<const TMemo&>(control).WordWrap());
    if (IsLink(control))
        sc_set_link(element);
    return new TNative(element, control);
}

void PeerDestroy(TNative* native) {
    native->control = nullptr;
    delete native;
}

void PeerApply(const TControl& control, TProperty property) {
    Apply(control.Native().element, control, property);
}

std::u16string PeerText(const TControl& control) {
    return TextOf(control.Native().element);
}

bool PeerChecked(const TControl& control) {
    return sc_flag(control.Native().element, "checked");
}

int PeerItemIndex(const TControl& control) {
    return sc_item_index(control.Native().element);
}

// The page gives a label its width as a minimum, and a longer caption widens it.
int PeerTextWidth(const TControl&, std::u16string_view) {
    return 0;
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
    return DeliverEvent(const_cast<TControl&>(*native->control), event) ? 1 : 0;
}

// The page's element of a control, while its control lives: for the form's own calls.
const TControl* ControlOfElement(int element) {
    const auto& natives = Natives();
    if (element < 0 || static_cast<std::size_t>(element) >= natives.size())
        return nullptr;
    const TNative* native = natives[static_cast<std::size_t>(element)];
    return native ? native->control : nullptr;
}
