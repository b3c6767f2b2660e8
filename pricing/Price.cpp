#include "Price.h"
#include "PriceText.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace {

constexpr std::uint64_t kTenTo15 = 1'000'000'000'000'000u;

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

// "00", "01", … "99": whole numbers are written two digits a step.
constexpr auto kDigitPairs = [] {
    std::array<char16_t, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char16_t>(u'0' + i / 10);
        pairs[2 * i + 1] = static_cast<char16_t>(u'0' + i % 10);
    }
    return pairs;
}();

int DigitCount(std::uint64_t value) {
    int count = 1;
    for (; value >= 10000; value /= 10000)
        count += 4;
    return count + (value >= 10) + (value >= 100) + (value >= 1000);
}

// Writes `value` so that its last digit lands just before `end`. 32-bit steps where they do, as
// every price does: they are quicker than 64-bit ones.
template <typename Unsigned> void WriteWhole(Unsigned value, char16_t* end) {
    for (; value >= 100; value /= 100) {
        end -= 2;
        const auto pair = static_cast<std::size_t>(value % 100) * 2;
        end[0] = kDigitPairs[pair];
        end[1] = kDigitPairs[pair + 1];
    }
    if (value >= 10) {
        end[-2] = kDigitPairs[value * 2];
        end[-1] = kDigitPairs[value * 2 + 1];
    } else {
        end[-1] = static_cast<char16_t>(u'0' + value);
    }
}

// Below 10^15 hundredths there are at most 15 digits: nothing to round, and the point is always
// shown in fixed notation. The text is sized first and its digits written in place, from the last
// one back; the one text returned is built in the caller's place.
std::u16string FixedHundredths(bool negative, std::uint64_t magnitude, char16_t decimalSeparator) {
    const std::uint64_t whole = magnitude / 100;
    const auto cents = static_cast<unsigned>(magnitude % 100);
    const std::size_t fraction = cents == 0 ? 0 : cents % 10 == 0 ? 1 : 2;
    const int wholeDigits = DigitCount(whole);
    std::u16string text((negative ? 1 : 0) + wholeDigits + (fraction != 0 ? 1 + fraction : 0),
                        u'0');
    char16_t* const start = text.data() + (negative ? 1 : 0);
    if (negative)
        text[0] = u'-';
    if (whole <= 0xFFFFFFFFu)
        WriteWhole(static_cast<std::uint32_t>(whole), start + wholeDigits);
    else
        WriteWhole(whole, start + wholeDigits);
    if (fraction != 0) {
        start[wholeDigits] = decimalSeparator;
        start[wholeDigits + 1] = kDigitPairs[cents * 2];
        if (fraction == 2)
            start[wholeDigits + 2] = kDigitPairs[cents * 2 + 1];
    }
    return text;
}

} // namespace

namespace price_text {

int DecimalDigits(std::uint64_t value, char* out) {
    char reversed[20];
    int count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = 0; i < count; ++i)
        out[i] = reversed[count - 1 - i];
    return count;
}

std::u16string Compose(bool negative, const char (&leading)[16], int exponent,
                       char16_t decimalSeparator) {
    char digits[15];
    for (int i = 0; i < 15; ++i)
        digits[i] = leading[i];
    if (leading[15] >= '5') {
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

    // At most 22 units: "-d,ddddddddddddddE-ddd", or "-0,000" and 15 digits.
    char16_t text[32];
    int length = 0;
    if (negative)
        text[length++] = u'-';
    auto put = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            text[length++] = static_cast<char16_t>(i < count ? digits[i] : '0');
    };
    if (exponent >= 15 || exponent < -4) {
        put(0, 1);
        if (count > 1) {
            text[length++] = decimalSeparator;
            put(1, count);
        }
        text[length++] = u'E';
        if (exponent < 0)
            text[length++] = u'-';
        char magnitude[20];
        const int size = DecimalDigits(
            static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent), magnitude);
        for (int i = 0; i < size; ++i)
            text[length++] = static_cast<char16_t>(magnitude[i]);
    } else if (exponent >= 0) {
        put(0, exponent + 1);
        if (count > exponent + 1) {
            text[length++] = decimalSeparator;
            put(exponent + 1, count);
        }
    } else {
        text[length++] = u'0';
        text[length++] = decimalSeparator;
        for (int i = 0; i < -exponent - 1; ++i)
            text[length++] = u'0';
        put(0, count);
    }
    return std::u16string(text, static_cast<std::size_t>(length));
}

} // namespace price_text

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

std::int64_t CalcPriceHundredths(const TSignOrder& order) {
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
    return hundredths;
}

double CalcPrice(const TSignOrder& order) {
    return static_cast<double>(CalcPriceHundredths(order)) * 0.01;
}

std::u16string FormatHundredths(std::int64_t hundredths, char16_t decimalSeparator) {
    const bool negative = hundredths < 0;
    std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(hundredths)
                                       : static_cast<std::uint64_t>(hundredths);
    if (magnitude == 0)
        return u"0";
    if (magnitude < kTenTo15)
        return FixedHundredths(negative, magnitude, decimalSeparator);
    char all[20];
    const int count = price_text::DecimalDigits(magnitude, all);
    char digits[16];
    for (int i = 0; i < 16; ++i)
        digits[i] = i < count ? all[i] : '0';
    return price_text::Compose(negative, digits, count - 3, decimalSeparator);
}
