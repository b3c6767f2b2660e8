/*
 * Turns the typed side texts into centimetres and checks them against the accepted range.
 * Unreadable text becomes 0, which falls below the lower bound of 50, so CheckOrderSize reports it
 * as a side that is too small.
 */
#include "SignOrder.h"

#include <limits>

namespace {

// A digit too large for the base gives -1 just as a non-digit does: "a" is 10, refused in base 10.
int DigitValue(char16_t c, int base) {
    int v = -1;
    if (c >= u'0' && c <= u'9')
        v = c - u'0';
    else if (c >= u'a' && c <= u'f')
        v = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        v = c - u'A' + 10;
    return v < base ? v : -1;
}

} // namespace

std::int32_t ReadDimension(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        i += 1;
    } else if (i + 1 < text.size() && text[i] == u'0' &&
               (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i == text.size())
        return 0;

    // The magnitude may reach 2^31 only when negated; anything larger is unreadable.
    const std::int64_t limit =
        std::int64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0);
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const int d = DigitValue(text[i], base);
        if (d < 0)
            return 0;
        // Testing the limit after each digit keeps value within 2^31 here, so the 64-bit product
        // cannot overflow however long the text.
        value = value * base + d;
        if (value > limit)
            return 0;
    }
    // Negated while still 64 bits wide, so "-2147483648" converts exactly.
    return static_cast<std::int32_t>(negative ? -value : value);
}

// Both minimums come before both maximums: 700 by 40 lists the height first.
std::u16string CheckOrderSize(std::int32_t width, std::int32_t height) {
    std::u16string complaints;
    if (width < 50)
        complaints += u"Ширина щита менее 50 см\r";
    if (height < 50)
        complaints += u"Высота щита менее 50 см\r";
    if (width > 600)
        complaints += u"Ширина щита более 600 см\r";
    if (height > 600)
        complaints += u"Высота щита более 600 см\r";
    return complaints;
}
