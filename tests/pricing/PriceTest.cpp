#include "Price.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace {

TSignOrder Order(std::int32_t width, std::int32_t height, TSignMaterial material, bool reflective) {
    TSignOrder order;
    order.Width = width;
    order.Height = height;
    order.Material = material;
    order.Reflective = reflective;
    return order;
}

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
            EXPECT_EQ(GrommetCount(c.width + c.height), c.grommets) << c.width << " x " << c.height;
        }
        EXPECT_EQ(FormatPrice(CalcPrice(order), u','), c.text) << c.width << " x " << c.height;
    }
}

TEST(CalcPrice, IsAWholeNumberOfHundredthsForEveryValidOrder) {
    for (int m = 0; m < 5; ++m)
        for (std::int32_t w = 50; w <= 600; w += 7)
            for (std::int32_t h = 50; h <= 600; h += 11) {
                const double price =
                    CalcPrice(Order(w, h, TSignMaterial(m), m != 1 && (w + h) % 2));
                const double cents = std::nearbyint(price * 100);
                ASSERT_EQ(cents * 0.01, price) << w << " x " << h << " material " << m;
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
    ASSERT_EQ(kRoundedDown.size(), 55u);
    for (std::int32_t s = 100; s <= 1200; ++s) {
        std::int32_t expected = (s + 5) / 10;
        if (s % 10 == 5 && kRoundedDown.count(s))
            expected = (s - 5) / 10;
        else if (s % 10 < 5)
            expected = s / 10;
        ASSERT_EQ(GrommetCount(s), expected) << "sum " << s;
    }
}

TEST(GrommetCount, AgreesWithX87ExtendedArithmetic) {
    if (std::numeric_limits<long double>::digits != 64)
        GTEST_SKIP() << "long double is not the x87 80-bit type here";
    for (std::int32_t s = 100; s <= 1200; ++s) {
        volatile long double product = static_cast<long double>(s) * 0.02L;
        const double perimeter = static_cast<double>(product);
        const long double grommets = std::nearbyint(5.0L * static_cast<long double>(perimeter));
        ASSERT_EQ(GrommetCount(s), static_cast<std::int32_t>(grommets)) << "sum " << s;
    }
}

TEST(GrommetCount, IsSymmetricAndSafeOutsideTheValidRange) {
    EXPECT_EQ(GrommetCount(0), 0);
    EXPECT_EQ(GrommetCount(-125), -12);
    EXPECT_EQ(GrommetCount(-135), -14);
    EXPECT_EQ(GrommetCount(std::numeric_limits<std::int32_t>::min()), -214748365);
    EXPECT_EQ(GrommetCount(std::numeric_limits<std::int32_t>::max()), 214748365);
}

struct FormatCase {
    double value;
    char16_t separator;
    std::u16string text;
};

TEST(FormatPrice, WritesFifteenSignificantDigitsInFixedNotation) {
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
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatPrice(c.value, c.separator), c.text) << c.value;
}

TEST(FormatPrice, IgnoresTheProcessLocale) {
    // A toolkit may switch the C locale to the user's at start-up.
    const char* chosen = nullptr;
    for (const char* name : {"ru_RU.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "Russian_Russia.1251"})
        if ((chosen = std::setlocale(LC_ALL, name)))
            break;
    if (!chosen)
        GTEST_SKIP() << "no locale with a comma separator is installed";
    const std::u16string text = FormatPrice(1577.5, u'.');
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(text, u"1577.5");
}

} // namespace
