#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// The fuzzers read their texts as UTF-8 rather than as raw UTF-16 pairs: libFuzzer mutates and
// splices bytes, and with UTF-8 every ASCII character, where the reading rule lives, is one byte,
// so the dictionary and mutations act on whole characters. Multi-byte sequences still reach every
// UTF-16 unit: code points above U+FFFF become surrogate pairs, encoded surrogates are kept as
// lone units (as WTF-8 does), and a byte that starts no valid sequence becomes the lone unit
// U+DC00 + byte (as Python's "surrogateescape" does). So every input is some text; none is wasted.
inline std::u16string DecodeText(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t lead = data[i];
        if (lead < 0x80) {
            text += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t point = 0;
        char32_t least = 0; // the smallest point of that length; below it is an overlong form
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            point = lead & 0x1F;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            point = lead & 0x0F;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            point = lead & 0x07;
            least = 0x10000;
        }
        bool valid = length != 0 && size - i >= length;
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (data[i + k] & 0xC0) == 0x80;
            point = point << 6 | (data[i + k] & 0x3F);
        }
        if (!valid || point < least || point > 0x10FFFF) {
            text += static_cast<char16_t>(0xDC00 + lead);
            ++i;
            continue;
        }
        if (point >= 0x10000) {
            point -= 0x10000;
            text += static_cast<char16_t>(0xD800 + (point >> 10));
            text += static_cast<char16_t>(0xDC00 + (point & 0x3FF));
        } else {
            text += static_cast<char16_t>(point);
        }
        i += length;
    }
    return text;
}

// A text as printable ASCII for the report of a finding: other units as \uXXXX.
inline std::string Printable(std::u16string_view text) {
    std::string out = "\"";
    for (char16_t c : text) {
        if (c >= 0x20 && c < 0x7F && c != u'\\' && c != u'"') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
            out += buf;
        }
    }
    return out + "\"";
}
