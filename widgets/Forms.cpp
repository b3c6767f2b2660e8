// The shared half of the form library: every control's properties and every rule. A backend is
// the native peer of each control (Peer.h): it makes the control's native part, applies a changed
// property to it, reads back what the user changed, and hands the toolkit's events to
// DeliverEvent.
#include "Peer.h"

#include <algorithm>
#include <cmath>

namespace {

void Notify(const TNotifyEvent& event, TObject* sender) {
    if (event)
        event(sender);
}

// The native parts of `container`'s controls, made in reading order, which a toolkit that keeps
// its children in creation order (the Win32 Z-order, the page's elements) then already follows.
void MakeNatives(const TWinControl& container) {
    for (const TControl* control : ReadingOrder(container)) {
        Native(*control);
        if (const auto* win = dynamic_cast<const TWinControl*>(control))
            MakeNatives(*win);
    }
}

// A label's native width depends on its caption and font.
void LabelChanged(const TControl& control) {
    if (KindOf(control) == TControlKind::Label && HasNative(control))
        PeerApply(control, prBounds);
}

// How much wider the layout must be for the captions to fit in the font the form shows: 1 where
// the toolkit always shows the layout's font.
double CaptionsScale(const TForm& form) {
    const auto scale = PeerAbilities().captionsScale;
    return scale ? scale(form) : 1.0;
}

} // namespace

// ---- Controls ----

void TControl::Release::operator()(TNative* native) const {
    PeerDestroy(native);
}

TControl::TControl(TWinControl* parent, TControlKind kind) : parent_(parent), kind_(kind) {
    if (parent_)
        parent_->children_.emplace_back(this);
}

TControl::~TControl() = default;

// A native part is made for the control itself, whichever way the library or a backend reaches
// it: every control is the program's own object (made with new), which the toolkit then reports
// its events on.
TNative& TControl::Native() const {
    if (!native_) {
        if (parent_)
            parent_->Native();
        native_.reset(PeerCreate(const_cast<TControl&>(*this)));
    }
    return *native_;
}

void TControl::Changed(unsigned property) const {
    if (native_)
        PeerApply(*this, static_cast<TProperty>(property));
}

void TControl::SetBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Changed(prBounds);
    if (kind_ == TControlKind::Edit) { // the caption label above the edit, left-aligned with it
        TLabel& label = static_cast<TLabeledEdit*>(this)->EditLabel();
        label.SetBounds(left, top - 3 - label.Height(), label.Width(), label.Height());
    }
}

void TControl::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Changed(prEnabled);
}

void TControl::SetName(std::u16string_view name) {
    name_ = name;
    Changed(prName);
}

TForm* TControl::Form() const {
    const TControl* c = this;
    while (c->parent_)
        c = c->parent_;
    return c->kind_ == TControlKind::Form ? static_cast<TForm*>(const_cast<TControl*>(c)) : nullptr;
}

void TFont::SetColor(TColor color) {
    color_ = color;
    control_.Changed(prFont);
}

void TFont::SetStyle(TFontStyles style) {
    style_ = style;
    control_.Changed(prFont);
    LabelChanged(control_); // a bolder caption may need a wider label
}

TWinControl::~TWinControl() = default;

std::vector<const TWinControl*> TWinControl::TabStops() const {
    std::vector<const TWinControl*> stops;
    for (const auto& child : children_)
        if (const auto* win = dynamic_cast<const TWinControl*>(child.get()))
            stops.push_back(win);
    std::stable_sort(stops.begin(), stops.end(), [](const TWinControl* a, const TWinControl* b) {
        // As unsigned, the unordered ones (-1) go last.
        return static_cast<unsigned>(a->TabOrder()) < static_cast<unsigned>(b->TabOrder());
    });
    return stops;
}

void TWinControl::SetAccessibleName(std::u16string_view name) {
    accessibleName_ = name;
    Changed(prFocusControl);
}

TLabel::TLabel(TWinControl* parent) : TControl(parent, TControlKind::Label) {}

void TLabel::SetCaption(std::u16string_view caption) {
    caption_ = caption;
    Changed(prText);
    LabelChanged(*this);
    if (focusControl_) // the named control's name follows the caption
        focusControl_->Changed(prFocusControl);
}

void TLabel::SetFocusControl(TWinControl* control) {
    focusControl_ = control;
    Changed(prFocusControl);
    if (control)
        control->Changed(prFocusControl);
}

TLabeledEdit::TLabeledEdit(TWinControl* parent)
    : TWinControl(parent, TControlKind::Edit), label_(new TLabel(parent)) {
    label_->SetFocusControl(this); // the caption names the edit for screen readers
}

std::u16string TLabeledEdit::Text() const {
    return HasNative() ? PeerText(*this) : text_;
}

// Setting a different text raises OnChange, as typing does; the text shown raises none. The
// toolkit's own report of the change finds the text already known and raises nothing more.
void TLabeledEdit::SetText(std::u16string_view text) {
    const bool same = Text() == text;
    text_ = text;
    if (same)
        return;
    Changed(prText);
    Notify(OnChange, this);
}

void TLabeledEdit::SetMaxLength(int length) {
    maxLength_ = std::max(length, 0);
    Changed(prMaxLength);
}

void TLabeledEdit::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    Changed(prReadOnly);
}

void TLabeledEdit::SetNumeric(bool numeric) {
    numeric_ = numeric;
    if (PeerAbilities().numericEdits)
        Changed(prNumeric);
}

TMemo::TMemo(TWinControl* parent) : TWinControl(parent, TControlKind::Memo) {}

std::u16string TMemo::Text() const {
    return HasNative() ? WithLineBreaks(PeerText(*this), u"\r\n") : text_;
}

void TMemo::SetText(std::u16string_view text) {
    text_ = WithLineBreaks(text, u"\r\n");
    Changed(prText);
}

void TMemo::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    Changed(prReadOnly);
}

void TMemo::SetWordWrap(bool wrap) {
    wordWrap_ = wrap;
}

TButton::TButton(TWinControl* parent) : TWinControl(parent, TControlKind::Button) {}

void TButton::SetCaption(std::u16string_view caption) {
    caption_ = caption;
    Changed(prText);
}

TCheckBox::TCheckBox(TWinControl* parent) : TWinControl(parent, TControlKind::CheckBox) {}

void TCheckBox::SetCaption(std::u16string_view caption) {
    caption_ = caption;
    Changed(prText);
}

bool TCheckBox::Checked() const {
    return HasNative() ? PeerChecked(*this) : checked_;
}

void TCheckBox::SetChecked(bool checked) {
    checked_ = checked;
    Changed(prChecked);
}

TRadioButton::TRadioButton(TWinControl* parent) : TWinControl(parent, TControlKind::RadioButton) {}

void TRadioButton::SetCaption(std::u16string_view caption) {
    caption_ = caption;
    Changed(prText);
}

bool TRadioButton::Checked() const {
    return HasNative() ? PeerChecked(*this) : checked_;
}

void TRadioButton::SetChecked(bool checked) {
    checked_ = checked;
    Changed(prChecked);
    if (checked)
        UncheckSiblings();
}

// Radio buttons with the same parent exclude each other, whatever lies between them.
void TRadioButton::UncheckSiblings() {
    for (const auto& sibling : Parent()->Controls())
        if (sibling.get() != this && KindOf(*sibling) == TControlKind::RadioButton) {
            auto& radio = static_cast<TRadioButton&>(*sibling);
            if (radio.checked_ || radio.Checked()) {
                radio.checked_ = false;
                radio.Changed(prChecked);
            }
        }
}

TGroupBox::TGroupBox(TWinControl* parent) : TWinControl(parent, TControlKind::GroupBox) {}

void TGroupBox::SetCaption(std::u16string_view caption) {
    caption_ = caption;
    Changed(prText);
}

TRadioGroup::TRadioGroup(TWinControl* parent) : TWinControl(parent, TControlKind::RadioGroup) {}

void TRadioGroup::SetCaption(std::u16string_view caption) {
    caption_ = caption;
    Changed(prText);
}

void TRadioGroup::SetItems(const std::vector<std::u16string>& items) {
    items_ = items;
    itemIndex_ = -1;
    Changed(prItems);
}

int TRadioGroup::ItemIndex() const {
    return HasNative() ? PeerItemIndex(*this) : itemIndex_;
}

// From code: silent, as every change of a check or choice that the user did not make.
void TRadioGroup::SetItemIndex(int index) {
    itemIndex_ = index >= 0 && index < std::ssize(items_) ? index : -1;
    Changed(prItemIndex);
}

// ---- The form ----

TForm::TForm() : TWinControl(nullptr, TControlKind::Form) {}

// The form's native part goes first, and its controls' with it: none of them hears more.
TForm::~TForm() {
    native_.reset();
}

void TForm::SetCaption(std::u16string_view caption) {
    caption_ = caption;
    Changed(prText);
}

void TForm::SetBorderStyle(TBorderStyle style) {
    borderStyle_ = style;
    Changed(prBorderStyle);
}

void TForm::SetFormStyle(TFormStyle style) {
    formStyle_ = style;
    Changed(prFormStyle);
}

void TForm::SetPosition(TPosition position) {
    position_ = position;
}

// The layout scale: the height of the font's "0" / the layout's, where it is not that. Where the
// toolkit shows a font other than the layout's own and a caption would not fit in it, the layout
// widens further, so that none is cut.
void TForm::SetFont(std::u16string_view family, int pixelHeight) {
    fontFamily_ = family;
    fontHeight_ = pixelHeight;
    Relayout(*this);
}

void Relayout(TForm& form) {
    Changed(form, prFont);
    const int lineHeight = PeerLineHeight(form);
    double& scale = TLibraryAccess::LayoutScale(form);
    scale = lineHeight == kLayoutLineHeight || lineHeight <= 0
                ? 1.0
                : double(lineHeight) / kLayoutLineHeight;
    for (int pass = 0; pass < 2; ++pass) {
        ApplyToAll(form, prBounds); // every control placed again
        Changed(form, prBounds);
        const double wider = form.Showing() ? CaptionsScale(form) : 1.0;
        if (wider <= 1.0)
            break;
        scale *= wider;
    }
}

void TForm::SetClientSize(int width, int height) {
    clientWidth_ = width;
    clientHeight_ = height;
    Changed(prBounds);
}

void TForm::Show() {
    Native();
    MakeNatives(*this);
    PeerShow(*this);
    shown_ = true;
    // The font the toolkit shows may be another than the layout's: laid out again in it.
    if (fontHeight_ > 0 && CaptionsScale(*this) > 1.0)
        Relayout(*this);
}

void TForm::Close() {
    if (HasNative())
        PeerClose(*this);
}

// ---- What the toolkit reports ----

// A report finds the native part's state alike the one the library last knew (the program's own
// change coming back, or nothing new) or otherwise: the user's change, known from then on.

bool DeliverEvent(TControl& control, const TPeerEvent& event) {
    if (!HasNative(control)) // the native part reports its own making: it has the properties
        return false;
    switch (KindOf(control)) {
    case TControlKind::Edit:
        if (event.kind == TPeerEventKind::Edited) { // typing, deleting, pasting, dropping
            auto& edit = static_cast<TLabeledEdit&>(control);
            std::u16string text = PeerText(control);
            if (std::u16string& held = TLibraryAccess::HeldText(edit); text != held) {
                held = std::move(text);
                Notify(edit.OnChange, &edit);
            }
        }
        return false;
    case TControlKind::Button:
        if (event.kind == TPeerEventKind::Clicked)
            Notify(static_cast<TButton&>(control).OnClick, &control);
        return false;
    case TControlKind::CheckBox:
        if (event.kind == TPeerEventKind::Toggled) {
            auto& box = static_cast<TCheckBox&>(control);
            const bool checked = PeerChecked(control);
            if (bool& held = TLibraryAccess::HeldCheck(box); checked != held) {
                held = checked;
                Notify(box.OnClick, &box);
            }
        }
        return false;
    case TControlKind::RadioButton:
        // A check is the user's choice; an uncheck is the toolkit's, for another's check, and
        // silent. Some toolkits report a radio button that merely got the focus: it is neither.
        if (event.kind == TPeerEventKind::Toggled) {
            auto& radio = static_cast<TRadioButton&>(control);
            const bool checked = PeerChecked(control);
            bool& held = TLibraryAccess::HeldCheck(radio);
            if (checked == held)
                return false;
            held = checked;
            if (checked) {
                TLibraryAccess::UncheckSiblings(radio);
                Notify(radio.OnClick, &radio);
            }
        }
        return false;
    case TControlKind::RadioGroup:
        if (event.kind == TPeerEventKind::Toggled) { // a change of the choice, and only a change
            auto& group = static_cast<TRadioGroup&>(control);
            const int index = PeerItemIndex(control);
            if (int& held = TLibraryAccess::HeldItemIndex(group); index != held) {
                held = index;
                Notify(group.OnClick, &group);
            }
        }
        return false;
    case TControlKind::Label: {
        auto& label = static_cast<TLabel&>(control);
        switch (event.kind) {
        case TPeerEventKind::MouseEnter:
            Notify(label.OnMouseEnter, &label);
            return false;
        case TPeerEventKind::MouseLeave:
            Notify(label.OnMouseLeave, &label);
            return false;
        case TPeerEventKind::MouseDown: {
            if (!label.OnMouseDown)
                return false;
            // In layout pixels, as every geometry of the library.
            const TForm* form = label.Form();
            const double scale = form ? form->LayoutScale() : 1.0;
            label.OnMouseDown(&label, event.button, event.shift, int(event.x / scale),
                              int(event.y / scale));
            return true;
        }
        case TPeerEventKind::ContextMenu: // a label that takes presses shows no menu
            return static_cast<bool>(label.OnMouseDown);
        default:
            return false;
        }
    }
    default:
        return false;
    }
}

// ---- Rules for the backends ----

TBounds ScaledBounds(const TControl& control) {
    const TForm* form = control.Form();
    const double scale = form ? form->LayoutScale() : 1.0;
    if (KindOf(control) == TControlKind::Form)
        return {0, 0, form->ClientWidth() * scale, form->ClientHeight() * scale};
    TBounds bounds{control.Left() * scale, control.Top() * scale, control.Width() * scale,
                   control.Height() * scale};
    // A caption wider than the label in this font widens the label rather than being cut, where
    // the toolkit's labels do not widen by themselves.
    const auto textWidth = PeerAbilities().textWidth;
    if (KindOf(control) == TControlKind::Label && textWidth) {
        const int needed = textWidth(control, static_cast<const TLabel&>(control).Caption()) + 1;
        bounds.width = std::max(bounds.width, double(needed));
    }
    return bounds;
}

void ApplyToAll(const TWinControl& container, TProperty property) {
    for (const auto& child : container.Controls()) {
        Changed(*child, property);
        if (const auto* win = dynamic_cast<const TWinControl*>(child.get()))
            ApplyToAll(*win, property);
    }
}

std::vector<TProperty> PropertiesToMake(const TControl& control) {
    std::vector<TProperty> properties{prName, prText, prBounds, prFocusControl};
    if (!control.Enabled())
        properties.push_back(prEnabled);
    if (KindOf(control) == TControlKind::Form || control.Font().Style() ||
        control.Font().Color() != clWindowText)
        properties.push_back(prFont);
    switch (KindOf(control)) {
    case TControlKind::Form:
        properties.push_back(prBorderStyle);
        break;
    case TControlKind::Edit:
        properties.insert(properties.end(), {prMaxLength, prReadOnly});
        if (static_cast<const TLabeledEdit&>(control).Numeric() && PeerAbilities().numericEdits)
            properties.push_back(prNumeric);
        break;
    case TControlKind::Memo:
        properties.insert(properties.end(), {prReadOnly, prWordWrap});
        break;
    case TControlKind::Label:
        if (IsLink(control))
            properties.push_back(prLink);
        break;
    case TControlKind::CheckBox:
    case TControlKind::RadioButton:
        properties.push_back(prChecked);
        break;
    case TControlKind::RadioGroup:
        properties.push_back(prItems);
        break;
    default:
        break;
    }
    return properties;
}

std::u16string_view TextOf(const TControl& control) {
    switch (KindOf(control)) {
    case TControlKind::Form:
        return static_cast<const TForm&>(control).Caption();
    case TControlKind::Label:
        return static_cast<const TLabel&>(control).Caption();
    case TControlKind::Edit:
        return TLibraryAccess::HeldText(static_cast<const TLabeledEdit&>(control));
    case TControlKind::Memo:
        return TLibraryAccess::HeldText(static_cast<const TMemo&>(control));
    case TControlKind::Button:
        return static_cast<const TButton&>(control).Caption();
    case TControlKind::CheckBox:
        return static_cast<const TCheckBox&>(control).Caption();
    case TControlKind::RadioButton:
        return static_cast<const TRadioButton&>(control).Caption();
    case TControlKind::GroupBox:
        return static_cast<const TGroupBox&>(control).Caption();
    case TControlKind::RadioGroup:
        return static_cast<const TRadioGroup&>(control).Caption();
    }
    return {};
}

bool ReadOnlyOf(const TControl& control) {
    return KindOf(control) == TControlKind::Edit
               ? static_cast<const TLabeledEdit&>(control).ReadOnly()
               : static_cast<const TMemo&>(control).ReadOnly();
}

bool CheckedOf(const TControl& control) {
    return KindOf(control) == TControlKind::CheckBox
               ? TLibraryAccess::HeldCheck(static_cast<const TCheckBox&>(control))
               : TLibraryAccess::HeldCheck(static_cast<const TRadioButton&>(control));
}

int ItemIndexOf(const TRadioGroup& group) {
    return TLibraryAccess::HeldItemIndex(group);
}

TPixelBounds PixelBounds(const TBounds& b) {
    auto px = [](double v) { return static_cast<int>(std::lround(v)); };
    return {px(b.left), px(b.top), px(b.width), px(b.height)};
}

// The items share the box's height evenly in one column: 8 pixels from its left and top edges
// (below the frame's top line), 2 from its right and 4 from its bottom. The rows are whole pixels
// high where the form is, the pixels left over split above and below them.
TBounds RadioItemBounds(const TRadioGroup& group, int index) {
    constexpr double kLeft = 8, kTop = 8, kRight = 2, kBottom = 4;
    const TForm* form = group.Form();
    const double scale = form ? form->LayoutScale() : 1.0;
    const double count = double(std::max<std::size_t>(group.Items().size(), 1));
    const double free = (group.Height() - kTop - kBottom) * scale;
    const double row = std::floor(free / count);
    return {kLeft * scale, kTop * scale + (free - row * count) / 2 + index * row,
            (group.Width() - kLeft - kRight) * scale, row};
}

bool IsLink(const TControl& control) {
    return KindOf(control) == TControlKind::Label &&
           static_cast<bool>(static_cast<const TLabel&>(control).OnMouseDown);
}

std::vector<const TControl*> ReadingOrder(const TWinControl& container) {
    const bool linksLast = PeerAbilities().linksAreFocusStops;
    std::vector<const TControl*> labels, linked, order;
    for (const auto& child : container.Controls())
        if (KindOf(*child) == TControlKind::Label)
            (linksLast && IsLink(*child) ? linked : labels).push_back(child.get());
    for (const TWinControl* stop : container.TabStops()) {
        for (const TControl*& label : labels)
            if (label && static_cast<const TLabel*>(label)->FocusControl() == stop) {
                order.push_back(label);
                label = nullptr;
            }
        order.push_back(stop);
    }
    for (const TControl* label : labels)
        if (label)
            order.push_back(label);
    // As they are read on the form: by rows, top to bottom, each row from the left.
    std::stable_sort(linked.begin(), linked.end(), [](const TControl* a, const TControl* b) {
        return a->Top() != b->Top() ? a->Top() < b->Top() : a->Left() < b->Left();
    });
    order.insert(order.end(), linked.begin(), linked.end());
    return order;
}

void ArrangeInReadingOrder(const TWinControl& container,
                           void (*place)(const TControl& control, const TControl* next)) {
    const std::vector<const TControl*> order = ReadingOrder(container);
    const TControl* next = nullptr;
    for (auto i = order.rbegin(); i != order.rend(); ++i) {
        place(**i, next);
        next = *i;
        if (const auto* win = dynamic_cast<const TWinControl*>(*i))
            ArrangeInReadingOrder(*win, place);
    }
}

int RadioTabStop(const std::vector<bool>& checked) {
    const auto it = std::find(checked.begin(), checked.end(), true);
    return checked.empty() ? -1 : it == checked.end() ? 0 : int(it - checked.begin());
}

TRadioPlace RadioOnArrow(const TRadioPlace& from, TArrowKey key) {
    const TControl* control = from.control;
    if (!control)
        return {};
    // The set, and which of it can take the check: a group's items share the group's state.
    std::vector<TRadioPlace> set;
    std::vector<bool> usable;
    if (KindOf(*control) == TControlKind::RadioGroup) {
        const auto& group = static_cast<const TRadioGroup&>(*control);
        for (int i = 0; i < std::ssize(group.Items()); ++i) {
            set.push_back({control, i});
            usable.push_back(group.Enabled());
        }
    } else if (KindOf(*control) == TControlKind::RadioButton && control->Parent()) {
        for (const TControl* sibling : ReadingOrder(*control->Parent()))
            if (KindOf(*sibling) == TControlKind::RadioButton) {
                set.push_back({sibling});
                usable.push_back(sibling->Enabled());
            }
    }
    const auto at = std::find_if(set.begin(), set.end(), [&from](const TRadioPlace& place) {
        return place.control == from.control && place.item == from.item;
    });
    if (at == set.end())
        return {};
    const bool forward = key == TArrowKey::Down || key == TArrowKey::Right;
    const int n = static_cast<int>(set.size()), i = static_cast<int>(at - set.begin());
    for (int step = 1; step < n; ++step) {
        const int next = ((i + (forward ? step : -step)) % n + n) % n;
        if (usable[std::size_t(next)])
            return set[std::size_t(next)];
    }
    return {};
}

bool CentredNow(const TForm& form) {
    return form.Position() == TPosition::poDesktopCenter && !form.Showing();
}

int LineHeight(double ascent, double descent) {
    return static_cast<int>(std::lround(ascent) + std::lround(descent));
}

TPixelBounds CentredOn(const TPixelBounds& screen, int width, int height) {
    return {screen.left + (screen.width - width) / 2, screen.top + (screen.height - height) / 2,
            width, height};
}

int MessageTextWidth(int screenWidth) {
    return screenWidth * kMessageTextPercent / 100;
}

std::u16string WithLineBreaks(std::u16string_view text, std::u16string_view lineBreak) {
    std::u16string lines;
    lines.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines += lineBreak;
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            lines += c;
        }
    }
    return lines;
}

// ---- The application ----

namespace {

// Never destroyed, so that the main form is deleted by Run() while the toolkit runs, or not at
// all. Qt ends the process with exit(1) from inside its message loop when it loses its X server,
// and the exit handlers run after Qt's own have taken its globals down: deleting the form then
// (its focused widget tells the accessibility bridge that it loses the focus) crashes. Left
// alone, the form ends with the process, as the toolkit's application does.
union Undestroyed {
    Undestroyed() : application() {}
    ~Undestroyed() {}
    TApplication application;
} theApplication;

} // namespace

TApplication* Application = &theApplication.application;

void TApplication::AdoptMainForm(TForm* form) {
    mainForm_.reset(form);
}

// The main form lives as long as the loop: where that is the browser's, as long as the page.
int TApplication::Run() {
    if (mainForm_)
        mainForm_->Show();
    const std::optional<int> code = PeerRunLoop();
    if (!code)
        return 0;
    mainForm_.reset();
    return *code;
}

// The title rule of TApplication::Title.
std::u16string TitleFromProgramPath(std::u16string_view path) {
    const std::size_t slash = path.find_last_of(u"/\\");
    std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    name = name.substr(0, name.find(u'.'));
    std::u16string title(name);
    // Latin and Cyrillic capitals: the letters a program file of ours can be named with.
    for (std::size_t i = 1; i < title.size(); ++i) {
        char16_t& c = title[i];
        if ((c >= u'A' && c <= u'Z') || (c >= u'А' && c <= u'Я'))
            c = static_cast<char16_t>(c + 0x20);
        else if (c >= u'Ѐ' && c <= u'Џ')
            c = static_cast<char16_t>(c + 0x50);
    }
    return title;
}

// The text as given, a new line at each CR (and one for CR LF).
void ShowMessage(std::u16string_view text) {
    PeerMessageBox(Application->Title(), WithLineBreaks(text, u"\n"));
}

const TLabel* LabelNaming(const TControl& control) {
    if (!control.Parent())
        return nullptr;
    for (const auto& sibling : control.Parent()->Controls())
        if (KindOf(*sibling) == TControlKind::Label &&
            static_cast<const TLabel&>(*sibling).FocusControl() == &control)
            return static_cast<const TLabel*>(sibling.get());
    return nullptr;
}

std::u16string_view AccessibleNameOf(const TControl& control) {
    if (const TLabel* label = LabelNaming(control))
        return label->Caption();
    if (KindOf(control) == TControlKind::Label)
        return {};
    return static_cast<const TWinControl&>(control).AccessibleName();
}
