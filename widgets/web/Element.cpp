// The page's element of each kind of control: a form's panel below a caption that stands for the
// window's title bar; a text <input>; a <textarea> without scroll bars; a <button type="button">,
// which Enter in the page does not press; a <label> around a check box and its caption, so that
// the caption toggles it too; a radio input named after its container, so that the browser makes
// the buttons of one container exclude each other and moves among them with the arrow keys; a
// <fieldset> with its caption as its <legend>; a <fieldset role="radiogroup"> of <label>s, each
// around a radio input and its caption; a <span> for a label, or a <label for> the field it names.
//
// Every input has autocomplete="off": a reload would otherwise bring back the last visit's checks
// and texts, which the program would take for the user's.
#include "Element.h"

#include <string_view>

namespace {

using TAttribute = TElement::TAttribute;
using TDeclaration = TElement::TDeclaration;

// In decimal (no std::to_string: the page's module would take printf with it).
std::u16string Number(int value) {
    char16_t digits[12];
    char16_t* at = digits + 12;
    unsigned rest = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do
        *--at = static_cast<char16_t>(u'0' + rest % 10);
    while (rest /= 10);
    if (value < 0)
        *--at = u'-';
    return std::u16string(at, digits + 12);
}

std::u16string Classes(std::u16string_view classes, const TControl& control) {
    return std::u16string(classes) + (control.Enabled() ? u"" : u" disabled");
}

// Where a control stands among its container's, for an id or a group's name of one that has no
// name: its container's, then its index there. The hyphen keeps it apart from every name, which
// is an identifier.
std::u16string Place(const TControl& control) {
    const TWinControl* parent = control.Parent();
    if (!parent)
        return control.Name().empty() ? u"form" : control.Name();
    std::size_t index = 0;
    while (parent->Controls()[index].get() != &control)
        ++index;
    const std::u16string& container = parent->Name();
    return (container.empty() ? Place(*parent) : container) + u"-" +
           Number(static_cast<int>(index));
}

// A control's id: its name; for one without a name that another element refers to by its id (a
// field its label is for, a label that names a control), its place.
std::optional<std::u16string> IdOf(const TControl& control) {
    if (!control.Name().empty())
        return control.Name();
    bool referred = false;
    if (KindOf(control) == TControlKind::Label) {
        const TWinControl* named = static_cast<const TLabel&>(control).FocusControl();
        referred = named && KindOf(*named) != TControlKind::Edit;
    } else if (KindOf(control) == TControlKind::Edit) {
        referred = LabelNaming(control) != nullptr;
    }
    return referred ? std::optional<std::u16string>(Place(control)) : std::nullopt;
}

// The name the radio buttons of `container` share: one per container, never empty (a radio input
// without a name belongs to no group).
std::u16string GroupOf(const TControl& container) {
    return container.Name().empty() ? Place(container) : container.Name();
}

// A control that a label beside it names, through aria-labelledby: pressing the label does not
// act on the control. (A field is named by a <label for> it, which also focuses it.)
std::optional<std::u16string> LabelledBy(const TControl& control) {
    const TLabel* label = LabelNaming(control);
    return label ? IdOf(*label) : std::nullopt;
}

// A control that no label names, by its own accessible name.
std::optional<std::u16string> OwnName(const TControl& control) {
    const std::u16string_view name = LabelNaming(control) ? u"" : AccessibleNameOf(control);
    return name.empty() ? std::nullopt : std::optional<std::u16string>(name);
}

// A length in the layout's pixels as a bare number, of which the page's style makes the element's
// place and size at the form's fit to the screen (page.css: --px across, --px-y down, each a CSS
// pixel unless fitted); CSS pixels need no rounding: the browser maps them to the device's
// pixels. The style makes a label's width its least, so that it grows to its caption rather than
// cutting it.
TDeclaration Length(const char* property, double value) {
    return {property, value, "", {}};
}

void Bounds(TElement& element, const TBounds& b) {
    element.style.push_back(Length("--left", b.left));
    element.style.push_back(Length("--top", b.top));
    element.style.push_back(Length("--width", b.width));
    element.style.push_back(Length("--height", b.height));
}

std::u16string ColorOf(TColor color) {
    if (color == clWindowText)
        return {};
    constexpr char16_t kDigits[] = u"0123456789abcdef";
    std::u16string hex = u"#";
    for (int shift : {0, 8, 16}) { // 0x00BBGGRR as #rrggbb
        const unsigned byte = (color >> shift) & 0xFF;
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
    }
    return hex;
}

void Font(TElement& element, const TFont& font) {
    const TFontStyles style = font.Style();
    std::u16string lines;
    if (style & fsUnderline)
        lines = u"underline";
    if (style & fsStrikeOut)
        lines += lines.empty() ? u"line-through" : u" line-through";
    element.style.push_back({"color", 0, nullptr, ColorOf(font.Color())});
    element.style.push_back({"font-weight", 0, nullptr, style & fsBold ? u"bold" : u""});
    element.style.push_back({"font-style", 0, nullptr, style & fsItalic ? u"italic" : u""});
    element.style.push_back({"text-decoration-line", 0, nullptr, lines});
}

TElement Text(std::u16string_view text) {
    TElement node;
    node.text = text;
    return node;
}

// A text as the element's content: none when empty, as the parser leaves it.
void Content(TElement& element, std::u16string_view text) {
    if (!text.empty())
        element.children.push_back(Text(text));
}

TElement Node(const char* tag) {
    TElement node;
    node.tag = tag;
    return node;
}

// A CSS string: the family in quotes, its quotes and backslashes escaped.
std::u16string Quoted(std::u16string_view text) {
    std::u16string out = u"\"";
    for (char16_t c : text) {
        if (c == u'"' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out + u"\"";
}

// A form's panel below the caption that stands for its title bar, in the form's font, every line
// as high as the layout's "0" at the form's scale, whatever line the engine takes from the font
// (WebKit ignores the face's overrides). The panel's size is the whole form's, of which the
// page's style works out the form's fit to the screen.
TElement FormElement(const TForm& form) {
    TElement frame = Node("div");
    frame.Set("class", form.Position() == TPosition::poDesktopCenter ? u"form centred" : u"form");
    const TBounds b = ScaledBounds(form);
    frame.style.push_back(Length("--width", b.width));
    frame.style.push_back(Length("--height", b.height));
    const std::u16string& name = form.Name();
    TElement caption = Node("div");
    caption.Set("class", u"caption")
        .Set("id", name.empty() ? std::nullopt : std::optional(name + u"Caption"));
    Content(caption, form.Caption());
    TElement panel = Node("div");
    panel.Set("class", u"panel").Set("id", IdOf(form));
    panel.control = true;
    panel.style.push_back({"--scale", form.LayoutScale(), "", {}});
    std::u16string font, line;
    if (form.FontHeight() > 0) {
        font = u"calc(" + Number(form.FontHeight()) + u" * var(--px)) " +
               Quoted(FaceOf(form.FontFamily())) + u"," + Quoted(form.FontFamily()) +
               u",sans-serif";
        line = u"calc(" + Number(kLayoutLineHeight) + u" * var(--scale) * var(--px))";
    }
    panel.style.push_back({"font", 0, nullptr, font});
    panel.style.push_back({"line-height", 0, nullptr, line});
    frame.children.push_back(std::move(caption));
    frame.children.push_back(std::move(panel));
    return frame;
}

} // namespace

TElement& TElement::Set(const char* name, std::optional<std::u16string> value) {
    attributes.push_back({name, std::move(value)});
    return *this;
}

TElement& TElement::Set(const char* name, const char16_t* value) {
    return Set(name, value ? std::optional<std::u16string>(value) : std::nullopt);
}

TElement& TElement::Flag(const char* name, bool on) {
    return Set(name, on ? u"" : nullptr);
}

const std::u16string* TElement::Attribute(std::string_view name) const {
    for (const TAttribute& a : attributes)
        if (name == a.name)
            return a.value ? &*a.value : nullptr;
    return nullptr;
}

bool ReachesTheForm(const TControl& control, TProperty property) {
    return property == prName ||
           (property == prFocusControl && KindOf(control) == TControlKind::Label);
}

std::u16string FaceOf(std::u16string_view family) {
    return std::u16string(family) + u" web";
}

TElement ElementOf(const TControl& control) {
    const TControlKind kind = KindOf(control);
    if (kind == TControlKind::Form)
        return FormElement(static_cast<const TForm&>(control));
    const bool disabled = !control.Enabled();
    TElement e;
    switch (kind) {
    case TControlKind::Form:
        break;
    case TControlKind::Label: {
        const TWinControl* named = static_cast<const TLabel&>(control).FocusControl();
        const bool link = IsLink(control);
        const bool field = named && KindOf(*named) == TControlKind::Edit;
        e.tag = field ? "label" : "span";
        e.Set("class", Classes(u"control label", control)).Set("id", IdOf(control));
        if (field)
            e.Set("for", IdOf(*named));
        // A label that takes presses: a link to assistive technology and a stop of Tab, opened
        // with Enter (page.js), which the program places after the other controls.
        e.Set("role", link ? u"link" : nullptr).Set("tabindex", link ? u"0" : nullptr);
        Content(e, TextOf(control));
        break;
    }
    case TControlKind::Edit: {
        const auto& edit = static_cast<const TLabeledEdit&>(control);
        e.tag = "input";
        e.Set("class", Classes(u"control edit", control))
            .Set("type", u"text")
            .Set("autocomplete", u"off")
            .Set("spellcheck", u"false")
            .Set("id", IdOf(control))
            .Set("value", std::u16string(TextOf(edit)))
            .Set("maxlength",
                 edit.MaxLength() > 0 ? std::optional(Number(edit.MaxLength())) : std::nullopt)
            // A number's field stays a text field, so that a hardware keyboard types into it
            // whatever the program's guard reads; a phone brings up its digits keyboard for it.
            .Set("inputmode", edit.Numeric() ? u"numeric" : nullptr)
            .Flag("readonly", edit.ReadOnly())
            .Flag("disabled", disabled);
        break;
    }
    case TControlKind::Memo: {
        const auto& memo = static_cast<const TMemo&>(control);
        e.tag = "textarea";
        e.Set("class", Classes(u"control memo", control))
            .Set("spellcheck", u"false")
            .Set("id", IdOf(control))
            .Set("wrap", memo.WordWrap() ? u"soft" : u"off")
            .Flag("readonly", memo.ReadOnly())
            .Set("aria-labelledby", LabelledBy(control))
            .Set("aria-label", OwnName(control))
            .Flag("disabled", disabled);
        Content(e, WithLineBreaks(TextOf(memo), u"\n")); // the page keeps lines apart with LF
        break;
    }
    case TControlKind::Button:
        e.tag = "button";
        e.Set("class", Classes(u"control button", control))
            .Set("type", u"button")
            .Set("id", IdOf(control))
            .Set("aria-labelledby", LabelledBy(control))
            .Set("aria-label", OwnName(control))
            .Flag("disabled", disabled);
        Content(e, TextOf(control));
        break;
    case TControlKind::CheckBox: {
        e.tag = "label";
        e.Set("class", Classes(u"control check", control))
            .Set("id", IdOf(control))
            .Set("aria-labelledby", LabelledBy(control))
            .Set("aria-label", OwnName(control));
        TElement input = Node("input");
        input.Set("type", u"checkbox")
            .Set("autocomplete", u"off")
            .Flag("checked", CheckedOf(control))
            .Flag("disabled", disabled);
        e.children.push_back(std::move(input));
        TElement caption = Node("span");
        Content(caption, TextOf(control));
        e.children.push_back(std::move(caption));
        break;
    }
    case TControlKind::RadioButton: // a label beside it names it: no caption of its own
        e.tag = "input";
        e.Set("class", Classes(u"control radio", control))
            .Set("type", u"radio")
            .Set("autocomplete", u"off")
            .Set("name", GroupOf(*control.Parent()))
            .Set("id", IdOf(control))
            .Flag("checked", CheckedOf(control))
            .Set("aria-labelledby", LabelledBy(control))
            .Set("aria-label", OwnName(control))
            .Flag("disabled", disabled);
        break;
    case TControlKind::GroupBox:
    case TControlKind::RadioGroup: {
        const bool items = kind == TControlKind::RadioGroup;
        bool radios = items;
        for (const auto& child : static_cast<const TWinControl&>(control).Controls())
            radios = radios || KindOf(*child) == TControlKind::RadioButton;
        e.tag = "fieldset";
        e.Set("class", Classes(items ? u"control group items" : u"control group", control))
            .Set("role", radios ? u"radiogroup" : nullptr)
            .Set("id", IdOf(control))
            .Set("aria-labelledby", LabelledBy(control))
            .Set("aria-label", OwnName(control))
            .Flag("disabled", disabled);
        if (const std::u16string_view caption = TextOf(control); !caption.empty()) {
            TElement legend = Node("legend");
            Content(legend, caption);
            e.children.push_back(std::move(legend));
        }
        if (items) {
            const auto& group = static_cast<const TRadioGroup&>(control);
            for (int i = 0; i < static_cast<int>(group.Items().size()); ++i) {
                TElement item = Node("label");
                item.Set("class", u"item");
                TElement input = Node("input");
                input.Set("type", u"radio")
                    .Set("autocomplete", u"off")
                    .Set("name", GroupOf(control))
                    .Set("value", Number(i))
                    .Flag("checked", ItemIndexOf(group) == i);
                item.children.push_back(std::move(input));
                Content(item, group.Items()[static_cast<std::size_t>(i)]);
                const TBounds b = RadioItemBounds(group, i);
                Bounds(item, b);
                e.children.push_back(std::move(item));
            }
        }
        break;
    }
    }
    e.control = true;
    Bounds(e, ScaledBounds(control));
    Font(e, control.Font());
    return e;
}
