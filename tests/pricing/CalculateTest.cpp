/*
 * Checks the pricing code without a window, by comparing its texts character for character. One
 * table of orders feeds two tests: the first sends the typed sides through RunCalculate, the
 * second builds the order record itself and asks for the description and the production note
 * separately, so a failure in one alone tells whether the fault lies in reading the input or in
 * wording the result. Two further tests cover the price text and the complaints that stop a
 * calculation before any price or description is made.
 */
#include "Calculate.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using enum TSignMaterial;
using enum TSignKind;

// Expected when both sides exceed 100 cm: 101 by 101 gets it, while 100 by 300 does not, since one
// side fits the width of a strip.
const std::u16string kFilmNote =
    u"Для удобства наклеивания щит будет сделан из частей - шириной не более 1 метра";
// Both plastics share this note. It appears when the sign does not fit 300 by 200 either way
// round: 301 by 50 is too long and 201 by 201 too wide, while 200 by 300 fits. The sign between
// the numbers is the Cyrillic ha, here and in the descriptions, so a Latin x would not compare
// equal.
const std::u16string kPlasticNote =
    u"Щит будет состоять из частей, так как максимальный размер пластика 3\u0445"
    u"2 метра";
// The same kind of limit for a 240 by 120 sheet: 121 by 121 and 241 by 50 exceed it, 120 by 240
// does not.
const std::u16string kMetalNote = u"Щит будет состоять из частей, так как максимальный размер "
                                  u"металлического листа 240\u0445"
                                  u"120 см";
// Expected on a banner when both sides exceed 150 cm, so 151 by 150 goes without it.
const std::u16string kSeamNote = u"На щите могут присутствовать сварные швы";

struct DescribeCase {
    // The sides are texts, not numbers, because the description repeats them as typed, leading
    // zeros and blanks included.
    std::u16string width, height;
    TSignMaterial material;
    bool reflective;
    TSignKind kind;
    std::u16string description;
};

// Orders beside and exactly at each production note's limits (each limit met on the width and on
// the height), and sides typed in the other forms the fields take.
const std::vector<DescribeCase>& DescribeCases() {
    // In the last row "$12C" is hexadecimal for 300 (256 + 32 + 12) and " 90" reads as 90, so one
    // side stays within 100 and no film note follows. A new row is picked up by both tests that
    // loop over the table.
    static const std::vector<DescribeCase> cases = {
        {u"300", u"200", smFilm, false, skTrafficScheme,
         u"Схема движения (300\u0445"
         u"200 см, пленка с ламинацией)\r\n\r\nP.S.\r\n" +
             kFilmNote},
        {u"100", u"300", smFilm, false, skTrafficScheme,
         u"Схема движения (100\u0445"
         u"300 см, пленка с ламинацией)"},
        {u"300", u"100", smFilm, false, skTrafficScheme,
         u"Схема движения (300\u0445"
         u"100 см, пленка с ламинацией)"},
        {u"101", u"101", smFilm, false, skTrafficScheme,
         u"Схема движения (101\u0445"
         u"101 см, пленка с ламинацией)\r\n\r\nP.S.\r\n" +
             kFilmNote},
        {u"301", u"50", smPlastic2, true, skInfoBoard,
         u"Информационный щит (301\u0445"
         u"50 см, пластик 2мм, светоотражающий)\r\n\r\nP.S.\r\n" +
             kPlasticNote},
        {u"300", u"200", smPlastic2, false, skSitePassport,
         u"Паспорт стройки (300\u0445"
         u"200 см, пластик 2мм)"},
        {u"200", u"300", smPlastic2, false, skSitePassport,
         u"Паспорт стройки (200\u0445"
         u"300 см, пластик 2мм)"},
        {u"300", u"200", smPlastic4, false, skSitePassport,
         u"Паспорт стройки (300\u0445"
         u"200 см, пластик 4мм)"},
        {u"200", u"300", smPlastic4, false, skSitePassport,
         u"Паспорт стройки (200\u0445"
         u"300 см, пластик 4мм)"},
        {u"200", u"200", smPlastic4, false, skSitePassport,
         u"Паспорт стройки (200\u0445"
         u"200 см, пластик 4мм)"},
        {u"201", u"201", smPlastic4, false, skSitePassport,
         u"Паспорт стройки (201\u0445"
         u"201 см, пластик 4мм)\r\n\r\nP.S.\r\n" +
             kPlasticNote},
        {u"50", u"301", smPlastic4, false, skSitePassport,
         u"Паспорт стройки (50\u0445"
         u"301 см, пластик 4мм)\r\n\r\nP.S.\r\n" +
             kPlasticNote},
        {u"240", u"120", smMetal, false, skInfoBoard,
         u"Информационный щит (240\u0445"
         u"120 см, оцинковка 0,8мм)"},
        {u"120", u"240", smMetal, false, skInfoBoard,
         u"Информационный щит (120\u0445"
         u"240 см, оцинковка 0,8мм)"},
        {u"121", u"121", smMetal, false, skInfoBoard,
         u"Информационный щит (121\u0445"
         u"121 см, оцинковка 0,8мм)\r\n\r\nP.S.\r\n" +
             kMetalNote},
        {u"241", u"50", smMetal, true, skInfoBoard,
         u"Информационный щит (241\u0445"
         u"50 см, оцинковка 0,8мм, светоотражающий)\r\n\r\nP.S.\r\n" +
             kMetalNote},
        {u"50", u"241", smMetal, false, skInfoBoard,
         u"Информационный щит (50\u0445"
         u"241 см, оцинковка 0,8мм)\r\n\r\nP.S.\r\n" +
             kMetalNote},
        {u"151", u"151", smBanner, false, skTrafficScheme,
         u"Схема движения (151\u0445"
         u"151 см, банерная ткань с люверсами)\r\n\r\nP.S.\r\n" +
             kSeamNote},
        {u"151", u"150", smBanner, false, skTrafficScheme,
         u"Схема движения (151\u0445"
         u"150 см, банерная ткань с люверсами)"},
        {u"150", u"151", smBanner, false, skTrafficScheme,
         u"Схема движения (150\u0445"
         u"151 см, банерная ткань с люверсами)"},
        {u"0300", u"200", smFilm, false, skTrafficScheme,
         u"Схема движения (0300\u0445"
         u"200 см, пленка с ламинацией)\r\n\r\nP.S.\r\n" +
             kFilmNote},
        {u"$12C", u" 90", smFilm, false, skSitePassport,
         u"Паспорт стройки ($12C\u0445"
         u" 90 см, пленка с ламинацией)"},
    };
    return cases;
}

std::string SizeOf(const DescribeCase& c) {
    // Narrows each UTF-16 unit to a char, which keeps the text intact as long as the table's sizes
    // are ASCII. It serves the failure messages alone.
    return std::string(c.width.begin(), c.width.end()) + " x " +
           std::string(c.height.begin(), c.height.end());
}

TEST(RunCalculate, DescribesOrdersWithTheirProductionNotes) {
    for (const auto& c : DescribeCases()) {
        // The point passed here is the decimal separator for the price; the expected "0,8мм" keeps
        // its comma, so that comma belongs to the material's wording.
        const TCalcOutcome outcome =
            RunCalculate(c.width, c.height, c.material, c.reflective, c.kind, u'.');
        EXPECT_FALSE(outcome.IsComplaint());
        EXPECT_EQ(outcome.Description, c.description) << SizeOf(c);
    }
}

// The same orders as records: the width's text comes first and the height's second, and the
// note is the description's last line when there is one.
TEST(DescribeOrder, WritesTheTypedSidesInOrderAndTheNote) {
    const std::u16string_view noteIntro = u"\r\n\r\nP.S.\r\n";
    for (const auto& c : DescribeCases()) {
        TSignOrder order;
        order.WidthText = c.width;
        order.HeightText = c.height;
        // The numbers come from ReadDimension, as the record carries each side twice: the text to
        // be shown and the value to be measured against the limits.
        order.Width = ReadDimension(c.width);
        order.Height = ReadDimension(c.height);
        order.Material = c.material;
        order.Reflective = c.reflective;
        order.Kind = c.kind;
        EXPECT_EQ(DescribeOrder(order), c.description) << SizeOf(c);
        // Cuts the expected note out of the description, from behind the ten characters of the
        // intro to the end. A row without the intro expects an empty note.
        const std::size_t intro = c.description.find(noteIntro);
        EXPECT_EQ(ProductionNote(order), intro == std::u16string::npos
                                             ? std::u16string()
                                             : c.description.substr(intro + noteIntro.size()))
            << SizeOf(c);
    }
}

TEST(RunCalculate, PricesTheStartingOrder) {
    // A whole price shows no separator at all, so the comma passed in must not appear in it.
    const TCalcOutcome outcome = RunCalculate(u"300", u"200", smFilm, false, skTrafficScheme, u',');
    EXPECT_EQ(outcome.PriceText, u"8800");
    EXPECT_TRUE(outcome.Complaints.empty());
    // This price has a fraction, which shows that the separator given by the caller is used and
    // that one decimal is not padded to two.
    const TCalcOutcome banner = RunCalculate(u"55", u"50", smBanner, false, skTrafficScheme, u',');
    EXPECT_EQ(banner.PriceText, u"1577,5");
}

TEST(RunCalculate, StopsAtTheSizeCheck) {
    // An empty side counts as below 50. "60 " does too, because of its trailing blank, whereas a
    // leading blank is accepted in the table above. "$FFF" is 4095 and so above 600. Both sides
    // are examined even when the first fails, with the width's line first and a carriage return
    // after each line.
    for (const auto& [width, height, complaints] :
         std::vector<std::tuple<std::u16string, std::u16string, std::u16string>>{
             {u"300", u"", u"Высота щита менее 50 см\r"},
             {u"", u"200", u"Ширина щита менее 50 см\r"},
             {u"30", u"700", u"Ширина щита менее 50 см\rВысота щита более 600 см\r"},
             {u"60 ", u"$FFF", u"Ширина щита менее 50 см\rВысота щита более 600 см\r"},
         }) {
        const TCalcOutcome outcome = RunCalculate(width, height, smFilm, false, skInfoBoard, u'.');
        EXPECT_TRUE(outcome.IsComplaint());
        EXPECT_EQ(outcome.Complaints, complaints);
        // A complaint must come without a price or description; the window test expects both to be
        // blank in that case.
        EXPECT_TRUE(outcome.PriceText.empty());
        EXPECT_TRUE(outcome.Description.empty());
    }
}

} // namespace
