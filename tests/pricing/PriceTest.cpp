/*
 * Checks the price arithmetic and the text of prices against results reached by other means: a
 * table of worked orders, a rounding rule with listed exceptions, x87 arithmetic, and exact
 * decimal digits. For the formatting, ReferenceFormat expands a double to its exact digits and
 * ReferenceText rounds and lays them out; large counts of hundredths go to ReferenceText directly,
 * as integers. The random inputs come from generators with fixed seeds, so a failure can be
 * repeated. The locale test changes the state of the whole process and sets the C locale again
 * before it checks its result.
 */
#include "Price.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Fields not named here keep the defaults of TSignOrder.
TSignOrder Order(std::int32_t width, std::int32_t height, TSignMaterial material, bool reflective) {
    TSignOrder order;
    order.Width = width;
    order.Height = height;
    order.Material = material;
    order.Reflective = reflective;
    return order;
}

// `grommets` is compared for banners only; the other rows hold 0 there, which nothing checks.
struct PriceCase {
    std::int32_t width, height;
    TSignMaterial material;
    bool reflective;
    std::int32_t grommets;
    std::u16string text;
};

TEST(CalcPrice, MatchesThePriceTableWithACommaSeparator) {
    using enum TSignMaterial;
    const std::vector<PriceCase> cases = {
        {300, 200, smFilm, false, 0, u"8800"},    {300, 200, smBanner, false, 50, u"9800"},
        {100, 100, smFilm, false, 0, u"2300"},    {50, 50, smFilm, false, 0, u"1325"},
        {50, 50, smPlastic2, true, 0, u"1825"},   {55, 50, smBanner, false, 11, u"1577,5"},
        {50, 55, smBanner, false, 11, u"1577,5"}, {60, 65, smBanner, false, 12, u"1747"},
        {75, 60, smBanner, false, 14, u"1865"},   {51, 53, smPlastic4, false, 0, u"1810,9"},
        {123, 77, smFilm, true, 0, u"3178,33"},   {600, 600, smMetal, true, 0, u"145000"},
    };
    for (const auto& c : cases) {
        const TSignOrder order = Order(c.width, c.height, c.material, c.reflective);
        if (c.material == smBanner) {
            // The count is taken from the sum of the sides, not from each side. 55 + 50 = 105
            // rounds up to 11, while 60 + 65 = 125 is among the sums in kRoundedDown and gives 12.
            EXPECT_EQ(GrommetCount(c.width + c.height), c.grommets) << c.width << " x " << c.height;
        }
        EXPECT_EQ(FormatPrice(CalcPrice(order), u','), c.text) << c.width << " x " << c.height;
    }
}

TEST(CalcPrice, IsAWholeNumberOfHundredthsForEveryValidOrder) {
    for (int m = 0; m < 5; ++m)
        for (std::int32_t w = 50; w <= 600; w += 7)
            for (std::int32_t h = 50; h <= 600; h += 11) {
                // Orders with an odd sum of sides are reflective, except for the material numbered
                // 1, which is tried only without.
                const double price =
                    CalcPrice(Order(w, h, TSignMaterial(m), m != 1 && (w + h) % 2));
                const double cents = std::nearbyint(price * 100);
                // Exact equality is meant: the price must be the very double that the whole count
                // times 0.01 gives, not just one close to it. The FormatHundredths test below
                // forms its doubles the same way.
                ASSERT_EQ(cents * 0.01, price) << w << " x " << h << " material " << m;
                const std::int64_t hundredths =
                    CalcPriceHundredths(Order(w, h, TSignMaterial(m), m != 1 && (w + h) % 2));
                ASSERT_EQ(static_cast<double>(hundredths), cents);
                ASSERT_EQ(FormatHundredths(hundredths, u','), FormatPrice(price, u','));
                // The limits are two prices of the table above: 50 x 50 in plain film, and 600 x
                // 600 in reflective metal.
                ASSERT_GE(price, 1325);
                ASSERT_LE(price, 145000);
            }
}

// The sums whose grommet count rounds down although they end in 5.
const std::set<std::int32_t> kRoundedDown = {
    115, 125, 145, 165,  195,  205,  215,  225,  255,  265,  305,  315,  325, 355,
    365, 405, 425, 435,  455,  485,  505,  525,  535,  555,  585,  605,  625, 635,
    655, 685, 705, 725,  735,  755,  785,  825,  835,  845,  885,  895,  925, 935,
    945, 985, 995, 1025, 1035, 1045, 1085, 1095, 1125, 1135, 1145, 1185, 1195};

TEST(GrommetCount, GivesTheListedCountForEverySum) {
    // A set drops duplicates silently, so the size guards the list against a repeated or lost
    // entry. It holds half of the 110 sums from 105 to 1195 that end in 5.
    ASSERT_EQ(kRoundedDown.size(), 55u);
    for (std::int32_t s = 100; s <= 1200; ++s) {
        // Starts from rounding a half up, and then corrects it: 105 is not listed and gives 11,
        // 115 is listed and gives 11 as well, and 107 gives 11 with no correction.
        std::int32_t expected = (s + 5) / 10;
        if (s % 10 == 5 && kRoundedDown.count(s))
            expected = (s - 5) / 10;
        else if (s % 10 < 5)
            expected = s / 10;
        ASSERT_EQ(GrommetCount(s), expected) << "sum " << s;
    }
}

TEST(GrommetCount, AgreesWithX87ExtendedArithmetic) {
    // Elsewhere long double may have 53 or 113 bits of significand, and the steps below would then
    // round differently.
    if (std::numeric_limits<long double>::digits != 64)
        GTEST_SKIP() << "long double is not the x87 80-bit type here";
    for (std::int32_t s = 100; s <= 1200; ++s) {
        // Volatile, so that the product is really stored in the extended type and not folded away.
        volatile long double product = static_cast<long double>(s) * 0.02L;
        // This rounding to double decides the sums that end in 5. For 115 the double nearest to
        // 2.3 lies just below it, so five times it is under 11.5 and gives 11; for 105 the double
        // lies just above 2.1 and gives 11, up from 10.5. For 125 the value 2.5 is exact, and the
        // tie at 12.5 goes to the even 12.
        const double perimeter = static_cast<double>(product);
        const long double grommets = std::nearbyint(5.0L * static_cast<long double>(perimeter));
        ASSERT_EQ(GrommetCount(s), static_cast<std::int32_t>(grommets)) << "sum " << s;
    }
}

TEST(GrommetCount, IsSymmetricAndSafeOutsideTheValidRange) {
    EXPECT_EQ(GrommetCount(0), 0);
    EXPECT_EQ(GrommetCount(-125), -12);
    EXPECT_EQ(GrommetCount(-135), -14);
    // A negative sum keeps its sign whichever way its count rounds: down, up, or on a 5.
    for (std::int32_t s = 1; s <= 1200; ++s)
        ASSERT_EQ(GrommetCount(-s), -GrommetCount(s)) << "sum " << -s;
    // The limits are written out because the smallest value has no positive counterpart to compare
    // with: a tenth of it is -214748364.8, which rounds away from zero, as 214748364.7 does at the
    // other end.
    EXPECT_EQ(GrommetCount(std::numeric_limits<std::int32_t>::min()), -214748365);
    EXPECT_EQ(GrommetCount(std::numeric_limits<std::int32_t>::max()), 214748365);
}

struct FormatCase {
    double value;
    char16_t separator;
    std::u16string text;
};

TEST(FormatPrice, WritesFifteenSignificantDigitsInFixedNotation) {
    // The rows cover both edges of fixed notation. 123456789012345 has 15 digits and stays fixed,
    // while 999999999999999.9 rounds up to a 16th digit and becomes 1E15; 0.0001 stays fixed and
    // 0.00001234 does not. Negative zero loses its sign.
    const std::vector<FormatCase> cases = {
        {8800, u'.', u"8800"},
        {1577.5, u'.', u"1577.5"},
        {3178.33, u',', u"3178,33"},
        {145000, u',', u"145000"},
        {0.1 + 0.2, u'.', u"0.3"},
        {1234567.891234567, u'.', u"1234567.89123457"},
        {999999999999999.9, u'.', u"1E15"},
        {123456789012345.0, u'.', u"123456789012345"},
        {0.5, u',', u"0,5"},
        {0.0001, u'.', u"0.0001"},
        {0.00001234, u',', u"1,234E-5"},
        {1e20, u'.', u"1E20"},
        {0, u'.', u"0"},
        {-2.5, u'.', u"-2.5"},
        {std::numeric_limits<double>::infinity(), u'.', u"INF"},
        {-std::numeric_limits<double>::infinity(), u'.', u"-INF"},
        {std::numeric_limits<double>::quiet_NaN(), u'.', u"NAN"},
        {-0.0, u',', u"0"},
        // Just below a 15-digit midpoint: the exact value's 16th digit is a 4
        // (1324.99999999999499…), although its 17-digit rounding ends in 5.
        {1324.999999999995, u'.', u"1324.99999999999"},
        {224.9797023751315, u',', u"224,979702375131"},
        {850.4646359206115, u'.', u"850.464635920611"},
        {11254.20341484205, u'.', u"11254.203414842"},
        {3640820758.350565, u'.', u"3640820758.35056"},
        // Just above one, and exact midpoints, round up.
        {1324.9999999999952, u'.', u"1325"},
        {0.5000000000000005, u'.', u"0.500000000000001"},
        {1.5, u'.', u"1.5"},
        {std::numeric_limits<double>::max(), u'.', u"1.79769313486232E308"},
        {std::numeric_limits<double>::denorm_min(), u',', u"4,94065645841247E-324"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatPrice(c.value, c.separator), c.text) << c.value;
}

// The reference text from the significant digits of an exact decimal value (as many as it has)
// and the exponent of the first, built by string surgery on the rounded 15-digit integer.
std::u16string ReferenceText(const std::string& digits, int exponent, bool negative,
                             char separator) {
    // Takes the first 15 digits as an integer, with zeros for those a shorter value lacks.
    std::uint64_t kept = 0;
    for (int i = 0; i < 15; ++i)
        kept = kept * 10 + (i < static_cast<int>(digits.size()) ? digits[i] - '0' : 0);
    // One digit is enough to round by because the digits are exact: a 5 or more in 16th place
    // means at least half, a 4 means less, whatever follows. Digits already rounded once could
    // turn such a 4 into a 5.
    if (digits.size() > 15 && digits[15] >= '5')
        ++kept;
    // Fifteen nines rounded up have become 10^15, one digit too long. Dropping the last zero and
    // raising the exponent keeps the value.
    if (kept == 1'000'000'000'000'000u) {
        kept /= 10;
        ++exponent;
    }
    std::string text = std::to_string(kept);
    // Zeros at the end carry nothing once the exponent is known; at least one digit stays.
    while (text.size() > 1 && text.back() == '0')
        text.pop_back();
    // The exponent is tested after rounding, so a value carried up to 10^15 changes notation too.
    // The digits 1234 with exponent -5 become 1.234E-5, and a single digit gets no separator.
    if (exponent >= 15 || exponent < -4) {
        if (text.size() > 1)
            text.insert(1, 1, separator);
        text += 'E';
        text += std::to_string(exponent);
    } else if (exponent < 0) {
        // For 0.0001 the exponent is -4: three zeros go before the 1, then the separator, then the
        // leading zero.
        text.insert(0, static_cast<std::size_t>(-exponent - 1), '0');
        text.insert(0, 1, separator);
        text.insert(0, 1, '0');
    } else if (static_cast<int>(text.size()) > exponent + 1) {
        // For 1577.5 the digits 15775 with exponent 3 get the separator after the fourth.
        text.insert(static_cast<std::size_t>(exponent) + 1, 1, separator);
    } else {
        // Puts back the zeros of a whole number that were stripped above: 8800 arrives as 88 with
        // exponent 3 and gets two.
        text.append(exponent + 1 - text.size(), '0');
    }
    if (negative)
        text.insert(0, 1, '-');
    return {text.begin(), text.end()};
}

// The reference for a double: the standard library writes its exact decimal value (no double
// has more than 767 significant digits, so 800 leave nothing to round).
std::u16string ReferenceFormat(double value, char separator) {
    char buffer[900];
    // The sign is left out here and passed on separately, so the text always starts with a digit.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, 800);
    const char* const end = result.ptr;
    const char* e = static_cast<const char*>(std::memchr(buffer, 'e', end - buffer));
    std::string digits(1, buffer[0]);
    // Skips the point after the first digit and stops before the exponent, leaving digits alone.
    digits.append(static_cast<const char*>(buffer) + 2, e);
    return ReferenceText(digits, std::stoi(std::string(e + 1, end)), value < 0, separator);
}

TEST(FormatPrice, AgreesWithTheExactDecimalValueOfEveryKindOfDouble) {
    std::vector<double> values = {1324.999999999995, 224.9797023751315, 850.4646359206115,
                                  11254.20341484205, 3640820758.350565};
    std::mt19937_64 random(7);
    for (int i = 0; i < 100'000; ++i) {
        // Any bit pattern but infinities and NaNs.
        const std::uint64_t bits = random() & ~(std::uint64_t{1} << 62);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        values.push_back(value);
        // A 15-digit integer plus one half, its point anywhere, and its neighbours: the doubles
        // nearest to a rounding midpoint.
        const double midpoint =
            (static_cast<double>(100'000'000'000'000u + random() % 900'000'000'000'000u) + 0.5) /
            std::pow(10.0, static_cast<double>(random() % 24) - 4);
        values.push_back(midpoint);
        // The half is exact, as a 15-digit integer is below 2^50, but the division by a power of
        // ten may round either way. The neighbours make sure both sides of the midpoint are tried.
        values.push_back(std::nextafter(midpoint, 0.0));
        values.push_back(std::nextafter(midpoint, 1e300));
        // Prices of every size, in hundredths as the core forms them.
        values.push_back(static_cast<double>(random() % 100'000'000'000u) * 0.01);
    }
    // Odd significands (nothing to strip) over 2^1 … 2^70: the fraction's bits on either side of
    // 60, where FormatPrice leaves 64-bit digit steps for wide arithmetic, and whole parts of up
    // to 16 digits.
    for (int shift = 1; shift <= 70; ++shift) {
        // Each significand is odd and fits in 53 bits, so it converts exactly and the value has
        // exactly `shift` bits after the binary point.
        for (std::uint64_t significand :
             {std::uint64_t{1}, std::uint64_t{3}, (std::uint64_t{1} << 53) - 1,
              (std::uint64_t{1} << 52) + 1, (random() >> 11) | 1}) {
            values.push_back(std::ldexp(static_cast<double>(significand), -shift));
        }
    }
    for (int e = -310; e <= 308; ++e) {
        const double power = std::pow(10.0, e);
        // Values just under a power of ten test the carry into a new digit. At the top of the
        // range the last product overflows to infinity, which the loop below skips.
        for (double v : {power, std::nextafter(power, 0.0), std::nextafter(power, 1e308),
                         power * 0.9999999999999995, power * 9.999999999999995})
            values.push_back(v);
    }
    std::size_t disagreements = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double value = i % 2 ? -values[i] : values[i];
        // ReferenceText has no form for these; the table test above covers zero, infinities and
        // NaN.
        if (value == 0 || !std::isfinite(value))
            continue;
        const char separator = i % 3 ? '.' : ',';
        const std::u16string expected = ReferenceFormat(value, separator);
        const std::u16string actual = FormatPrice(value, separator);
        // Every disagreement is counted, but only the first ten are printed.
        if (actual != expected && ++disagreements <= 10)
            ADD_FAILURE() << std::hexfloat << value << ": "
                          << std::string(actual.begin(), actual.end()) << " instead of "
                          << std::string(expected.begin(), expected.end());
    }
    EXPECT_EQ(disagreements, 0u);
}

TEST(FormatHundredths, WritesWhatFormatPriceWritesForThatManyHundredths) {
    std::vector<std::int64_t> counts;
    for (std::int64_t h = -2000; h <= 200'000; ++h)
        counts.push_back(h);
    for (std::int64_t h = 132'500; h <= 14'500'000; h += 97) // every price a valid order can have
        counts.push_back(h);
    std::mt19937_64 random(11);
    for (int i = 0; i < 100'000; ++i) { // every length below 10^15
        // A shift of 15 to 63 leaves between 49 bits and one, and 2^49 is below 10^15, so the
        // counts have at most 15 digits, with short ones well represented.
        const std::int64_t h = static_cast<std::int64_t>(random() >> (15 + random() % 49));
        counts.push_back(i % 2 ? -h : h);
    }
    counts.push_back(999'999'999'999'999);
    counts.push_back(-999'999'999'999'999);
    for (const std::int64_t h : counts) {
        // Up to 15 digits the double's text is a fair reference. Longer counts are checked against
        // their own digits in the next test.
        const double value = static_cast<double>(h) * 0.01;
        ASSERT_EQ(FormatHundredths(h, u','), FormatPrice(value, u',')) << h;
    }
}

TEST(FormatHundredths, RoundsTheExactValueOfLargeCounts) {
    std::vector<std::int64_t> counts = {1'000'000'000'000'000,
                                        1'234'567'890'123'455,
                                        1'234'567'890'123'454,
                                        99'999'999'999'999'950,
                                        99'999'999'999'999'949,
                                        std::numeric_limits<std::int64_t>::max(),
                                        std::numeric_limits<std::int64_t>::min()};
    std::mt19937_64 random(13);
    for (int i = 0; i < 10'000; ++i)
        counts.push_back(static_cast<std::int64_t>(random()));
    for (const std::int64_t h : counts) {
        const bool negative = h < 0;
        const std::uint64_t magnitude =
            negative ? std::uint64_t{0} - static_cast<std::uint64_t>(h) : h;
        const std::string digits = std::to_string(magnitude);
        EXPECT_EQ(FormatHundredths(h, u'.'),
                  ReferenceText(digits, static_cast<int>(digits.size()) - 3, negative, '.'))
            << h;
    }
    // The 16th digit is a 5, so the 15 kept digits go up by one. In the next check fifteen nines
    // are followed by a 5, and the carry turns the price into 10^15.
    EXPECT_EQ(FormatHundredths(1'234'567'890'123'455, u'.'), u"12345678901234.6");
    EXPECT_EQ(FormatHundredths(99'999'999'999'999'950, u'.'), u"1E15");
}

TEST(FormatPrice, IgnoresTheProcessLocale) {
    // A toolkit may switch the C locale to the user's at start-up.
    const char* chosen = nullptr;
    // Takes the first of these locales that is installed; setlocale returns null for a name it
    // does not know and leaves the locale as it was.
    for (const char* name : {"ru_RU.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "Russian_Russia.1251"})
        if ((chosen = std::setlocale(LC_ALL, name)))
            break;
    if (!chosen)
        GTEST_SKIP() << "no locale with a comma separator is installed";
    // Only the formatting runs under the foreign locale. The C locale is set again before the
    // comparison, so a failure message and the tests that follow are not affected by it.
    const std::u16string text = FormatPrice(1577.5, u'.');
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(text, u"1577.5");
}

} // namespace
