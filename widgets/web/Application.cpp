#include "Native.h"

#include <emscripten.h>

EM_JS(int, sc_program_file_length, (), { return wasmBinaryFile.length; });
EM_JS(void, sc_copy_program_file, (char16_t* name), {
    for (var i = 0; i < wasmBinaryFile.length; ++i)
        HEAPU16[(name >> 1) + i] = wasmBinaryFile.charCodeAt(i);
});
EM_JS(int, sc_decimal_separator, (), { return SC.separator(); });
EM_JS(void, sc_open, (const char16_t* address, int length),
      { window.open(SC.str(address, length), "_blank", "noopener,noreferrer"); });

// The page's program is two files, signcalc.js and signcalc.wasm; the title comes from the
// WebAssembly module, the compiled program as an .exe is on Windows, by its address as the page
// loads it (query and fragment dropped): "signcalc".
void TApplication::Initialize(int&, char**) {
    std::u16string file(static_cast<std::size_t>(sc_program_file_length()), u'\0');
    sc_copy_program_file(file.data());
    title_ = TitleFromProgramPath(file.substr(0, file.find_first_of(u"?#")));
}

// The browser runs the message loop: Run returns to it once the form is shown, and the program
// lives on in the page (the runtime is kept alive) with its form, until the page is closed.
std::optional<int> PeerRunLoop() {
    return std::nullopt;
}

// Read by the page from the browser's preferred language, again whenever that changes.
char16_t DecimalSeparator() {
    return static_cast<char16_t>(sc_decimal_separator());
}

// A new browsing context that knows nothing of the page (no opener, no referrer).
void ShellOpen(std::u16string_view address) {
    sc_open(address.data(), static_cast<int>(address.size()));
}
