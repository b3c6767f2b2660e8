// Prints the numbers page.js and the program exchange as the script's constants: the page's event
// kinds (TPageEvent), the bits of the shift keys (TShiftFlag) and the arrow keys (TArrowKey).
// The page's build runs it under Node.js and hands its output to the script; the compiler refuses
// it (-Werror=switch) while an enumerator is not named here, so the script knows every one.
#include "Native.h"

#include <cstdio>

namespace {

const char* Name(TPageEvent kind) {
    switch (kind) {
    case TPageEvent::Input:
        return "Input";
    case TPageEvent::Change:
        return "Change";
    case TPageEvent::Click:
        return "Click";
    case TPageEvent::MouseEnter:
        return "MouseEnter";
    case TPageEvent::MouseLeave:
        return "MouseLeave";
    case TPageEvent::MouseDown:
        return "MouseDown";
    case TPageEvent::ContextMenu:
        return "ContextMenu";
    }
    return nullptr;
}

const char* Name(TShiftFlag bit) {
    switch (bit) {
    case ssShift:
        return "ssShift";
    case ssAlt:
        return "ssAlt";
    case ssCtrl:
        return "ssCtrl";
    }
    return nullptr;
}

const char* Name(TArrowKey key) {
    switch (key) {
    case TArrowKey::Left:
        return "ArrowLeft";
    case TArrowKey::Up:
        return "ArrowUp";
    case TArrowKey::Right:
        return "ArrowRight";
    case TArrowKey::Down:
        return "ArrowDown";
    }
    return nullptr;
}

// An object of the named values, for an enum numbered from 0 (bits = false) or of single bits.
template <class Enum> void Print(const char* object, bool bits) {
    std::printf("var %s = {", object);
    const char* separator = "";
    for (unsigned i = 0; i < 32; ++i) {
        const unsigned value = bits ? 1u << i : i;
        const char* name = Name(static_cast<Enum>(value));
        if (!name && !bits)
            break;
        if (name) {
            std::printf("%s%s: %u", separator, name, value);
            separator = ", ";
        }
    }
    std::printf("};\n");
}

} // namespace

int main() {
    std::printf(
        "// Written by the page's build (PageConstants.cpp): the numbers the program takes.\n");
    Print<TPageEvent>("SC_EVENT", false);
    Print<TShiftFlag>("SC_SHIFT", true);
    Print<TArrowKey>("SC_ARROW", false); // by the names of KeyboardEvent.key
}
