#include "Native.h"

#include <emscripten.h>

#include <algorithm>

EM_JS(int, sc_form_font, (int element, const char16_t* family, int length, int pixelHeight),
      { return SC.formFont(element, SC.str(family, length), pixelHeight); });
EM_JS(void, sc_set_scale, (int element, double scale),
      { SC.els[element].style.setProperty("--scale", scale); });
EM_JS(void, sc_show, (int element, int centred), { SC.show(element, centred); });
EM_JS(double, sc_captions_scale, (int element), { return SC.captionsScale(element); });
EM_JS(int, sc_font_measured, (int element), { return SC.els[element]._measured ? 1 : 0; });
EM_JS(void, sc_close, (int element), { SC.close(element); });

namespace {

void PlaceAll(TWinControl& container) {
    for (const auto& child : container.Controls()) {
        child->SetBounds(child->Left(), child->Top(), child->Width(), child->Height());
        if (auto* win = dynamic_cast<TWinControl*>(child.get()))
            PlaceAll(*win);
    }
}

// Puts the elements of `container` in tab order, which the browser's Tab follows: the controls
// that take the focus by their tab order (unordered ones last), each after the labels that name
// it, then the other labels as they were created.
void ArrangeTabOrder(const TWinControl& container) {
    const std::vector<const TWinControl*> stops = container.TabStops();
    const int element = container.Native().element;
    auto namesOneOf = [&stops](const TControl& c) {
        return c.Native().named &&
               std::find(stops.begin(), stops.end(), c.Native().named) != stops.end();
    };
    for (const TWinControl* stop : stops) {
        for (const auto& child : container.Controls())
            if (child->Native().named == stop)
                sc_append(element, child->Native().element);
        sc_append(element, stop->Native().element);
        ArrangeTabOrder(*stop);
    }
    for (const auto& child : container.Controls())
        if (!dynamic_cast<const TWinControl*>(child.get()) && !namesOneOf(*child))
            sc_append(element, child->Native().element);
}

} // namespace

// The page's font has changed under a form (its face failed to load, and the browser shows
// another): the form measures its font again and lays itself out in it.
extern "C" EMSCRIPTEN_KEEPALIVE void SignCalcFontChanged(int element) {
    const TNative* native = NativeOfElement(element);
    if (auto* form = native ? dynamic_cast<TForm*>(native->control) : nullptr)
        form->SetFont(std::u16string(form->Native().fontFamily), form->Native().fontHeight);
}

// The form's client area is a panel on the page, below a caption that stands for the window's
// title bar; the page's own title is the caption too.
TForm::TForm() : TWinControl(nullptr, NewNative(nullptr, "form")) {}

TForm::~TForm() = default;

void TForm::SetCaption(std::u16string_view caption) {
    SetText(*this, caption);
}

// A page has no frame to size and nothing to stay on top of.
void TForm::SetBorderStyle(TBorderStyle) {}
void TForm::SetFormStyle(TFormStyle) {}

void TForm::SetPosition(TPosition position) {
    centred_ = position == TPosition::poDesktopCenter;
}

void TForm::SetFont(std::u16string_view family, int pixelHeight) {
    Native().fontFamily = family;
    Native().fontHeight = pixelHeight;
    const int zeroHeight =
        sc_form_font(Native().element, family.data(), static_cast<int>(family.size()), pixelHeight);
    scale_ = zeroHeight == 13 || zeroHeight <= 0 ? 1.0 : zeroHeight / 13.0;
    for (int pass = 0; pass < 2; ++pass) {
        sc_set_scale(Native().element, scale_); // for what page.css sizes (a radio group's items)
        PlaceAll(*this);
        SetClientSize(clientWidth_, clientHeight_);
        // In a font other than the layout's own, the captions as the page shows them: a font
        // wider than Tahoma widens the layout further, so that none is cut.
        const double wider = Native().shown ? sc_captions_scale(Native().element) : 1.0;
        if (wider <= 1.0)
            break;
        scale_ *= wider;
    }
}

void TForm::SetClientSize(int width, int height) {
    clientWidth_ = width;
    clientHeight_ = height;
    sc_set_bounds(Native().element, 0, 0, width * scale_, height * scale_);
}

void TForm::Show() {
    ArrangeTabOrder(*this);
    sc_show(Native().element, centred_);
    Native().shown = true;
    // A font measured on the page, not the layout's own: laid out again with the captions shown.
    if (Native().fontHeight > 0 && sc_font_measured(Native().element))
        SetFont(std::u16string(Native().fontFamily), Native().fontHeight);
}

// A page cannot end itself: the form leaves the page.
void TForm::Close() {
    sc_close(Native().element);
}
