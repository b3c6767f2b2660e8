// Feeds arbitrary texts to ReadDimension and traps where it disagrees with a reference reading
// written another way: validate an ASCII copy piece by piece, then let std::strtoll convert.

#include "FuzzText.h"
#include "SignOrder.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace {

std::int32_t ReferenceRead(std::u16string_view text) {
    std::string ascii;
    for (char16_t c : text) {
        if (c >= 0x80)
            return 0;
        ascii += static_cast<char>(c);
    }
    std::string_view rest = ascii;
    rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(' ')));
    bool negative = false;
    if (rest.starts_with('+') || rest.starts_with('-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    int base = 10;
    if (rest.starts_with("0x") || rest.starts_with("0X")) {
        base = 16;
        rest.remove_prefix(2);
    } else if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
        base = 16;
        rest.remove_prefix(1);
    }
    const char* digits = base == 16 ? "0123456789abcdefABCDEF" : "0123456789";
    if (rest.empty() || rest.find_first_not_of(digits) != std::string_view::npos)
        return 0;

    // Only digits are left, so strtoll cannot skip blanks, take a sign or a prefix of its own.
    const std::string body(rest);
    errno = 0;
    const long long magnitude = std::strtoll(body.c_str(), nullptr, base);
    if (errno == ERANGE)
        return 0;
    const long long value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = DecodeText(data, size);
    const std::int32_t got = ReadDimension(text);
    const std::int32_t want = ReferenceRead(text);
    if (got != want) {
        std::fprintf(stderr, "ReadDimension(%s) = %d, the reference reads %d\n",
                     Printable(text).c_str(), got, want);
        __builtin_trap();
    }
    return 0;
}
