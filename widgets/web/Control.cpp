/*
 * Ties controls to elements of the page, each known on both sides by a number. Changes of bounds,
 * name, font and enabled state go out through the script calls with that number. Events come back
 * with it through SignCalcEvent, which finds the native side in a table and runs its OnEvent. A
 * native side enters the table when constructed and leaves it when destroyed.
 */
#include "Native.h"

#include <emscripten.h>

#include <vector>

// The page's calls, one line each into page.js.
EM_JS(int, sc_create, (int parent, const char* kind),
      { return SC.create(parent, UTF8ToString(kind)); });
// The slot is emptied, not taken out, so the numbers of the other elements stay valid.
EM_JS(void, sc_remove, (int element), {
    SC.els[element].remove();
    SC.els[element] = null;
});
EM_JS(void, sc_set_name, (int element, const char16_t* name, int length),
      { SC.setName(element, SC.str(name, length)); });
EM_JS(void, sc_set_text, (int element, const char16_t* text, int length),
      { SC.setText(element, SC.str(text, length)); });
EM_JS(int, sc_text_length, (int element), { return SC.text(element).length; });
// The buffer must hold sc_text_length units, as no terminator is written. HEAPU16 counts in 16-bit
// units, hence the halved address: byte 4096 is index 2048.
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
EM_JS(void, sc_append, (int parent, int child), { SC.els[parent].append(SC.els[child]); });

namespace {

// The native side of each element, by the element's number.
std::vector<TNative*>& Natives() {
    static std::vector<TNative*> natives;
    return natives;
}

} // namespace

TNative::TNative(int e) : element(e) {
    auto& natives = Natives();
    // Element 7 in a table of 3 grows it to 8; the numbers skipped stay null, which the lookup
    // takes as no control.
    if (natives.size() <= static_cast<std::size_t>(element))
        natives.resize(static_cast<std::size_t>(element) + 1);
    natives[static_cast<std::size_t>(element)] = this;
}

TNative::~TNative() {
    // Cleared before the element goes, so an event raised by the removal finds nothing here.
    Natives()[static_cast<std::size_t>(element)] = nullptr;
    sc_remove(element);
}

std::unique_ptr<TNative> NewNative(TWinControl* parent, const char* kind) {
    return std::make_unique<TNative>(sc_create(parent ? parent->Native().element : -1, kind));
}

TNative* NativeOfElement(int element) {
    const auto& natives = Natives();
    if (element < 0 || static_cast<std::size_t>(element) >= natives.size())
        return nullptr;
    TNative* native = natives[static_cast<std::size_t>(element)];
    // A native side without a control counts as absent, which covers the time while its control is
    // being destroyed.
    return native && native->control ? native : nullptr;
}

// The page's events, from page.js; returns 1 when the control has handled the event.
extern "C" EMSCRIPTEN_KEEPALIVE int SignCalcEvent(int element, int kind, int button, int shift,
                                                  double x, double y) {
    TNative* native = NativeOfElement(element);
    if (!native || !native->OnEvent)
        return 0;
    const TPageEventArgs args{static_cast<TPageEvent>(kind), button,
                              static_cast<TShiftState>(shift), x, y};
    return native->OnEvent(args) ? 1 : 0;
}

TControl::TControl(TWinControl* parent, std::unique_ptr<TNative> native)
    : parent_(parent), native_(std::move(native)) {
    // The parameter has been moved from by now, so the member must be used.
    native_->control = this;
    if (parent_)
        parent_->children_.emplace_back(this);
}

TControl::~TControl() {
    // Runs before the members are destroyed, so no event reaches a control already half gone.
    native_->control = nullptr;
}

void TControl::Place() {
    const TForm* form = Form();
    const double scale = form ? form->LayoutScale() : 1.0;
    // CSS pixels need no rounding: the browser maps them to the device's pixels.
    sc_set_bounds(native_->element, left_ * scale, top_ * scale, width_ * scale, height_ * scale);
    // Comes last so that an override can work from the new bounds, as a labeled edit does to put
    // its label above itself.
    Placed();
}

bool TControl::Enabled() const {
    return native_->enabled;
}

void TControl::SetEnabled(bool enabled) {
    native_->enabled = enabled;
    sc_set_enabled(native_->element, enabled);
}

void TControl::SetName(std::u16string_view name) {
    sc_set_name(native_->element, name.data(), static_cast<int>(name.size()));
}

void TControl::FontChanged() {
    const TColor color = font_.Color();
    // The mask keeps the low 24 bits, so a real color is never negative and cannot be mistaken for
    // the -1 that stands for the default text color.
    sc_set_font(native_->element, color == clWindowText ? -1 : static_cast<int>(color & 0xFFFFFF),
                static_cast<int>(font_.Style()));
}
