#include "Price.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// An unsigned 128-bit integer, enough for the exact products of the grommet rule.
struct Wide {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
};

bool operator<(const Wide& a, const Wide& b) {
    return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo;
}
bool operator==(const Wide& a, const Wide& b) {
    return a.hi == b.hi && a.lo == b.lo;
}

Wide MulSmall(Wide a, std::uint32_t b) {
    const std::uint64_t l0 = (a.lo & 0xFFFFFFFFu) * b;
    const std::uint64_t l1 = (a.lo >> 32) * b + (l0 >> 32);
    return {a.hi * b + (l1 >> 32), (l1 << 32) | (l0 & 0xFFFFFFFFu)};
}

int BitLength(Wide a) {
    int n = 0;
    for (std::uint64_t w = a.hi ? a.hi : a.lo; w; w >>= 1)
        ++n;
    return a.hi ? n + 64 : n;
}

// Rounds `a` to `bits` significant bits, half to even, keeping its scale (the low bits become 0).
Wide RoundToBits(Wide a, int bits) {
    const int drop = BitLength(a) - bits; // below 64 for every value this file rounds
    if (drop <= 0)
        return a;
    const std::uint64_t unit = std::uint64_t{1} << drop;
    const std::uint64_t rest = a.lo & (unit - 1);
    const std::uint64_t half = unit >> 1;
    a.lo -= rest;
    if (rest > half || (rest == half && (a.lo & unit))) {
        a.lo += unit;
        a.hi += a.lo < unit;
    }
    return a;
}

// 0.02 rounded to the 64-bit significand of the x87 extended type: kFiftieth / 2^69.
constexpr std::uint64_t kFiftieth = 11805916207174113034u; // 2^69 / 50 = ...034.24

} // namespace

std::int32_t GrommetCount(std::int32_t sideSum) {
    const std::uint64_t s = std::llabs(std::int64_t{sideSum});
    const std::int32_t sign = sideSum < 0 ? -1 : 1;
    const std::int32_t down = static_cast<std::int32_t>(s / 10);
    if (s % 10 != 5) // 5 × P lies at least 0.1 away from a half: plain rounding of S / 10
        return sign * (s % 10 > 5 ? down + 1 : down);

    // 5 × P is within a hair of the half S / 10; the side it falls on is the side on which the
    // double P = round53(round64(S × 0.02)) falls of S / 50.
    const Wide p =
        RoundToBits(RoundToBits(MulSmall({0, kFiftieth}, static_cast<std::uint32_t>(s)), 64), 53);
    const Wide scaled = MulSmall(p, 50); // 50 × P × 2^69
    const Wide exact{s << 5, 0};         // S × 2^69
    if (exact < scaled)
        return sign * (down + 1);
    if (scaled == exact) // an exact half: to even
        return sign * (down % 2 == 0 ? down : down + 1);
    return sign * down;
}

double CalcPrice(const TSignOrder& order) {
    // Every charge is a whole number of hundredths of Width × Height, so the price is summed
    // exactly in hundredths; only the grommet count rests on floating point.
    const std::int64_t wh = std::int64_t{order.Width} * order.Height;
    std::int64_t hundredths = 100000 + 5 * wh; // set-up: 1000 + 500 per m²
    switch (order.Material) {
    case TSignMaterial::smFilm:
        hundredths += 8 * wh;
        break;
    case TSignMaterial::smBanner:
        hundredths += 8 * wh + 2000 * std::int64_t{GrommetCount(order.Width + order.Height)};
        break;
    case TSignMaterial::smPlastic2:
        hundredths += 18 * wh;
        break;
    case TSignMaterial::smPlastic4:
    case TSignMaterial::smMetal:
        hundredths += 25 * wh;
        break;
    }
    if (order.Reflective)
        hundredths += 10 * wh;
    return static_cast<double>(hundredths) * 0.01;
}

std::u16string FormatPrice(double price, char16_t decimalSeparator) {
    if (std::isnan(price))
        return u"NAN";
    if (std::isinf(price))
        return price < 0 ? u"-INF" : u"INF";
    if (price == 0)
        return u"0";

    // 17 significant digits are exact enough to decide the rounding at the 16th.
    char buf[40];
    const auto end =
        std::to_chars(buf, buf + sizeof buf, std::fabs(price), std::chars_format::scientific, 16)
            .ptr;
    char digits[16];
    digits[0] = buf[0];
    for (int i = 1; i < 16; ++i)
        digits[i] = buf[i + 1]; // skip the point after the first digit
    int exponent = 0;
    std::from_chars(buf + 19 + (buf[19] == '+'), end, exponent); // buf[18] is 'e'

    if (digits[15] >= '5') {
        int i = 14;
        for (; i >= 0 && digits[i] == '9'; --i)
            digits[i] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits[0] = '1';
            ++exponent;
        }
    }
    int count = 15;
    while (count > 1 && digits[count - 1] == '0')
        --count;

    std::u16string text;
    if (price < 0)
        text += u'-';
    auto put = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            text += static_cast<char16_t>(i < count ? digits[i] : '0');
    };
    if (exponent >= 15 || exponent < -4) {
        put(0, 1);
        if (count > 1) {
            text += decimalSeparator;
            put(1, count);
        }
        text += u'E';
        if (exponent < 0)
            text += u'-';
        for (char c : std::to_string(std::abs(exponent)))
            text += static_cast<char16_t>(c);
    } else if (exponent >= 0) {
        put(0, exponent + 1);
        if (count > exponent + 1) {
            text += decimalSeparator;
            put(exponent + 1, count);
        }
    } else {
        text += u'0';
        text += decimalSeparator;
        text.append(static_cast<std::size_t>(-exponent - 1), u'0');
        put(0, count);
    }
    return text;
}
