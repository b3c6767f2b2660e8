/*
 * A multi-line text field that converts line ends both ways: PageLines prepares text for the page,
 * and Text turns each LF it reads back into CR LF.
 */
#include "Native.h"

#include <emscripten.h>

EM_JS(void, sc_set_wrap, (int element, int wrap),
      { SC.els[element].wrap = wrap ? "soft" : "off"; });

// A <textarea> without scroll bars (page.css). The page keeps lines apart with LF alone.
TMemo::TMemo(TWinControl* parent) : TWinControl(parent, NewNative(parent, "memo")) {}

std::u16string TMemo::Text() const {
    std::u16string text;
    for (char16_t c : ::Text(*this)) {
        // "a\nb" comes back as four units, "a\r\nb".
        if (c == u'\n')
            text += u'\r';
        text += c;
    }
    return text;
}

void TMemo::SetText(std::u16string_view text) {
    ::SetText(*this, PageLines(text));
}

void TMemo::SetReadOnly(bool readOnly) {
    sc_set_flag(Native().element, "readOnly", readOnly);
}

void TMemo::SetWordWrap(bool wrap) {
    sc_set_wrap(Native().element, wrap);
}
