#include "Native.h"

#include <emscripten.h>

// A modal <dialog>, the rest of the page inert while it is open. The program waits in it without
// blocking the page: Asyncify unwinds the program's stack to the browser, and the dialog's close
// rewinds it, so ShowMessage returns only once the box is closed.
EM_JS(void, sc_show_message,
      (const char16_t* title, int titleLength, const char16_t* text, int textLength), {
          return Asyncify.handleSleep(function(wakeUp) {
              SC.message(SC.str(title, titleLength), SC.str(text, textLength), wakeUp);
          });
      });

void PeerMessageBox(std::u16string_view title, std::u16string_view text) {
    sc_show_message(title.data(), static_cast<int>(title.size()), text.data(),
                    static_cast<int>(text.size()));
}
