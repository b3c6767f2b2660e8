/*
 * Checks how the text of a dimension becomes a number and which complaints a size brings.
 * ReadDimension is held to fixed rows for its forms and limits, then to ReferenceRead, a reading
 * by regular expression, on every text of up to four characters from a small alphabet.
 * CheckOrderSize has its own table, with one row that takes its width from ReadDimension.
 */
#include "SignOrder.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

struct ReadCase {
    std::u16string text;
    std::int32_t value;
};

TEST(ReadDimension, ReadsTheDocumentedForms) {
    // Text that cannot be read gives 0, the same as a written zero. Leading blanks are allowed,
    // trailing ones are not. Hexadecimal is a magnitude with an optional sign, not a bit pattern:
    // $80000000 is out of range and gives 0, while -$80000000 is the minimum.
    const std::vector<ReadCase> cases = {
        {u" 60", 60},
        {u"$3C", 60},
        {u"-75", -75},
        {u"60 ", 0},
        {u"60см", 0},
        {u"-", 0},
        {u"", 0},
        {u"0", 0},
        {u"300", 300},
        {u"0300", 300},
        {u"$32", 50},
        {u"x1f", 31},
        {u"X1F", 31},
        {u"0x12C", 300},
        {u"0X12c", 300},
        {u"+$12C", 300},
        {u"-x10", -16},
        {u"  +7", 7},
        {u"+-5", 0},
        {u"--5", 0},
        {u"$", 0},
        {u"0x", 0},
        {u"\t60", 0},
        {u"6 0", 0},
        {u"١٢", 0},
        {u"0xx1", 0},
        {u"$$1", 0},
        {u"12a", 0},
        {u"- 5", 0},
        {u"x-1", 0},
        {u"2147483647", 2147483647},
        {u"-2147483648", -2147483647 - 1},
        {u"2147483648", 0},
        {u"$7FFFFFFF", 2147483647},
        {u"$80000000", 0},
        {u"-$80000000", -2147483647 - 1},
        {u"99999999999999999999", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadDimension(c.text), c.value) << std::string(c.text.begin(), c.text.end());
}

// An independent reading of the same rule, by pattern rather than by scanning.
std::int32_t ReferenceRead(const std::u16string& text) {
    std::string narrow;
    // The '?' matches nothing in the pattern, so any character beyond ASCII makes the text
    // unreadable.
    for (char16_t c : text)
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    static const std::regex pattern(R"(^ *([+-]?)(?:(?:\$|[xX]|0[xX])([0-9a-fA-F]+)|([0-9]+))$)");
    std::smatch m;
    if (!std::regex_match(narrow, m, pattern))
        return 0;
    // Group 2 holds hexadecimal digits without their prefix, group 3 decimal ones, where a leading
    // zero does not mean octal. There is no range check, so this suits only short texts like the
    // ones compared here.
    const long long magnitude =
        m[2].matched ? std::stoll(m[2].str(), nullptr, 16) : std::stoll(m[3].str());
    return static_cast<std::int32_t>(m[1].str() == "-" ? -magnitude : magnitude);
}

TEST(ReadDimension, AgreesWithReferenceOnEveryShortText) {
    const std::u16string alphabet = u"0123456789abcdefABCDEF$xX+- \tж";
    std::vector<std::u16string> level = {u""};
    std::size_t checked = 0;
    for (int length = 0; length <= 4; ++length) {
        std::vector<std::u16string> next;
        for (const auto& text : level) {
            ASSERT_EQ(ReadDimension(text), ReferenceRead(text))
                << std::string(text.begin(), text.end());
            ++checked;
            // Each level holds all texts of one length, and the next adds each of the 30
            // characters to each of them. After length 4 no further level is needed.
            if (length < 4)
                for (char16_t c : alphabet)
                    next.push_back(text + c);
        }
        level = std::move(next);
    }
    EXPECT_EQ(checked, 1u + 30u + 900u + 27000u + 810000u);
}

struct SizeCase {
    std::int32_t width, height;
    std::u16string complaints;
};

TEST(CheckOrderSize, AppendsOneCrEndedLinePerFailedTestInOrder) {
    // Both limits are inclusive. The two minimum tests come before the two maximum tests, so 700 x
    // 30 complains of the height first and then of the width.
    const std::vector<SizeCase> cases = {
        {50, 50, u""},
        {600, 600, u""},
        {50, 600, u""},
        {49, 300, u"Ширина щита менее 50 см\r"},
        {300, 49, u"Высота щита менее 50 см\r"},
        {601, 300, u"Ширина щита более 600 см\r"},
        {300, 601, u"Высота щита более 600 см\r"},
        {0, 200, u"Ширина щита менее 50 см\r"},
        {30, 700, u"Ширина щита менее 50 см\rВысота щита более 600 см\r"},
        {0, 0, u"Ширина щита менее 50 см\rВысота щита менее 50 см\r"},
        {700, 30, u"Высота щита менее 50 см\rШирина щита более 600 см\r"},
        {700, 601, u"Ширина щита более 600 см\rВысота щита более 600 см\r"},
        {-75, 100, u"Ширина щита менее 50 см\r"},
        {ReadDimension(u"$32"), 50, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckOrderSize(c.width, c.height), c.complaints) << c.width << " x " << c.height;
}

} // namespace
