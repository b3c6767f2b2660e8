// The form on the page: a panel below a caption that stands for the window's title bar (the
// page's own title is the caption too), in its font, placed by the page.
#include "Element.h"
#include "Native.h"

#include <emscripten.h>

EM_JS(void, sc_line_metrics,
      (int element, const char16_t* face, int length, int pixelHeight, double* metrics), {
          var m = SC.lineMetrics(element, SC.str(face, length), pixelHeight);
          HEAPF64[metrics >> 3] = m[0];
          HEAPF64[(metrics >> 3) + 1] = m[1];
      });
EM_JS(void, sc_show, (int element), { SC.show(element); });
EM_JS(double, sc_captions_scale, (int element), { return SC.captionsScale(element); });
EM_JS(void, sc_close, (int element), { SC.close(element); });

namespace {

// The browser's Tab follows the elements' order: each is moved right before the next one's.
void PlaceElement(const TControl& control, const TControl* next) {
    sc_place(Native(*control.Parent()).element, Native(control).element,
             next ? Native(*next).element : -1);
}

// In a font other than the layout's own, the captions as the page shows them.
double CaptionsScale(const TForm& form) {
    return sc_captions_scale(Native(form).element);
}

} // namespace

// The page's font has changed under a form (its face failed to load, and the browser shows
// another): the form measures its font again and lays itself out in it.
extern "C" EMSCRIPTEN_KEEPALIVE void SignCalcFontChanged(int element) {
    TControl* control = ControlOfElement(element);
    if (control && KindOf(*control) == TControlKind::Form)
        Relayout(static_cast<TForm&>(*control));
}

// Measures the font the panel has been given (Element.cpp), in the site's face of its family
// where the page has one, and takes its line as the desktop does.
int PeerLineHeight(const TForm& form) {
    if (form.FontHeight() <= 0)
        return 0;
    const std::u16string face = FaceOf(form.FontFamily());
    double metrics[2]{}; // ascent, descent
    sc_line_metrics(Native(form).element, face.data(), static_cast<int>(face.size()),
                    form.FontHeight(), metrics);
    return LineHeight(metrics[0], metrics[1]);
}

// The page's, where a face that fails to load leaves the form in a fallback font.
const TPeerAbilities& PeerAbilities() {
    static constexpr TPeerAbilities kPage = [] {
        TPeerAbilities page = kPageAbilities;
        page.captionsScale = CaptionsScale;
        return page;
    }();
    return kPage;
}

void PeerShow(TForm& form) {
    ArrangeInReadingOrder(form, PlaceElement);
    PeerApply(form, prBounds); // with its position, which is taken as the form is shown
    sc_show(Native(form).element);
}

// A page cannot end itself: the form leaves the page.
void PeerClose(const TForm& form) {
    sc_close(Native(form).element);
}
