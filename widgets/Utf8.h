/*
 * Two stateless converters that walk their input once and append to a new string, replacing what
 * they cannot decode and reading on, so neither reports failure. Sound text survives a round trip,
 * while damaged text comes back with U+FFFD in it.
 */
#pragma once

// Texts between UTF-16, as the form library keeps them, and UTF-8, as files, the console and test
// messages take them. A lone surrogate, or bytes that are no UTF-8, become U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

inline std::string Utf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // The bounds test comes before the look at the next unit, so a high surrogate at the very
        // end counts as lone. A pair is consumed whole by the ++i below: D83D DE00 gives 1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // U+20AC becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

inline std::u16string Utf16(std::string_view text) {
    std::u16string out;
    // Enough for any input, as no sequence yields more units than it has bytes.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // C0 and C1 could only start overlong forms, and F5 upward only values past 10FFFF, so
        // they get length 0, like a stray continuation byte.
        const int length = lead < 0x80                   ? 1
                           : lead >= 0xC2 && lead < 0xE0 ? 2
                           : lead >= 0xE0 && lead < 0xF0 ? 3
                           : lead >= 0xF0 && lead < 0xF5 ? 4
                                                         : 0;
        static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
        char32_t c = lead & kLeadBits[length];
        int taken = 1;
        for (; length > 1 && taken < length && i + taken < text.size(); ++taken) {
            const auto next = static_cast<unsigned char>(text[i + taken]);
            if ((next & 0xC0) != 0x80)
                break;
            c = (c << 6) | (next & 0x3F);
        }
        // A short or broken sequence, an overlong one, a surrogate or a value past Unicode's.
        const bool sound = length > 0 && taken == length &&
                           (length < 3 || c >= (length == 3 ? 0x800u : 0x10000u)) &&
                           !(c >= 0xD800 && c < 0xE000) && c <= 0x10FFFF;
        // The byte that broke a sequence is not skipped but read again as a lead: E2 82 41 gives
        // U+FFFD, then "A". At least one byte is always consumed, so the loop ends.
        i += length > 0 ? std::size_t(taken) : 1;
        if (!sound) {
            out += u'\xFFFD';
        } else if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}
