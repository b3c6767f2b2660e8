// The form on the page: a panel below a caption that stands for the window's title bar (the
// page's own title is the caption too), in its font, placed by the page.
#include "Element.h"
#include "Native.h"

#include <emscripten.h>

#include <vector>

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

// Puts the elements of `container` in the reading order, which the browser's Tab follows (its
// links, which Tab reaches on a page, after its controls), last first. An element already in its
// place stays: a field the user is in keeps the focus.
void ArrangeTabOrder(const TWinControl& container) {
    const int element = container.Native().element;
    const std::vector<const TControl*> order =
        ReadingOrder(container, TLinkStops::AfterTheControls);
    int before = -1;
    for (auto i = order.rbegin(); i != order.rend(); ++i) {
        const int child = (*i)->Native().element;
        sc_place(element, child, before);
        before = child;
        if (const auto* win = dynamic_cast<const TWinControl*>(*i))
            ArrangeTabOrder(*win);
    }
}

} // namespace

// The page's font has changed under a form (its face failed to load, and the browser shows
// another): the form measures its font again and lays itself out in it.
extern "C" EMSCRIPTEN_KEEPALIVE void SignCalcFontChanged(int element) {
    const TControl* control = ControlOfElement(element);
    if (control && control->Kind() == TControlKind::Form)
        Relayout(static_cast<const TForm&>(*control));
}

// Measures the font the panel has been given (Element.cpp), in the site's face of its family
// where the page has one, and takes its line as the desktop does.
int PeerLineHeight(const TForm& form) {
    if (form.FontHeight() <= 0)
        return 0;
    const std::u16string face = FaceOf(form.FontFamily());
    double metrics[2]{}; // ascent, descent
    sc_line_metrics(form.Native().element, face.data(), static_cast<int>(face.size()),
                    form.FontHeight(), metrics);
    return LineHeight(metrics[0], metrics[1]);
}

// In a font other than the layout's own, the captions as the page shows them.
double PeerCaptionsScale(const TForm& form) {
    return sc_captions_scale(form.Native().element);
}

void PeerShow(const TForm& form) {
    ArrangeTabOrder(form);
    PeerApply(form, prBounds); // with its position, which is taken as the form is shown
    sc_show(form.Native().element);
}

// A page cannot end itself: the form leaves the page.
void PeerClose(const TForm& form) {
    sc_close(form.Native().element);
}
