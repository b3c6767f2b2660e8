// The one conversion of texts between UTF-16 and UTF-8 (Utf8.h), which the page's markup, the
// tables of cases and the test messages go through.
#include "Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Both {
    std::u16string utf16;
    std::string utf8;
};

// Sound texts, both ways: ASCII, Cyrillic (two bytes), the euro (three), an emoji outside the
// basic plane (a surrogate pair, four bytes), and the ends of each length.
const std::vector<Both> kSound = {
    {u"", ""},
    {u"Ширина, см", "\xD0\xA8\xD0\xB8\xD1\x80\xD0\xB8\xD0\xBD\xD0\xB0, \xD1\x81\xD0\xBC"},
    {u"1 500 €", "1 500 \xE2\x82\xAC"},
    {u"щит \U0001F6A7", "\xD1\x89\xD0\xB8\xD1\x82 \xF0\x9F\x9A\xA7"},
    {u"\u007F\u0080\u07FF\u0800\uFFFF", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
    {u"\U00010000\U0010FFFF", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
};

TEST(Texts, GoBetweenUtf16AndUtf8Unchanged) {
    for (const Both& text : kSound) {
        SCOPED_TRACE(text.utf8);
        EXPECT_EQ(Utf8(text.utf16), text.utf8);
        EXPECT_EQ(Utf16(text.utf8), text.utf16);
    }
}

TEST(Texts, ALoneSurrogateBecomesTheReplacementCharacter) {
    EXPECT_EQ(Utf8(u"a\xD800"), "a\xEF\xBF\xBD");
    EXPECT_EQ(Utf8(std::u16string{u'\xDC00', u'b'}), "\xEF\xBF\xBD"
                                                     "b");
    EXPECT_EQ(Utf8(std::u16string{u'\xDC00', u'\xD800'}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

// Bytes that are no UTF-8: each broken sequence is one U+FFFD, and what follows it is read again.
TEST(Texts, BytesThatAreNoUtf8BecomeTheReplacementCharacter) {
    const std::vector<std::pair<std::string, std::u16string>> broken = {
        {"\x80", u"\uFFFD"}, // a continuation alone
        {"\xD0", u"\uFFFD"}, // cut short at the end
        {"\xD0"
         "a",
         u"\uFFFDa"},                    // cut short by an ASCII character
        {"\xC0\xAF", u"\uFFFD\uFFFD"},   // an overlong '/'
        {"\xE0\x80\xAF", u"\uFFFD"},     // an overlong '/' in three bytes
        {"\xED\xA0\x80", u"\uFFFD"},     // a surrogate written as UTF-8
        {"\xF4\x90\x80\x80", u"\uFFFD"}, // past U+10FFFF
        {"\xFF"
         "b",
         u"\uFFFDb"}, // no lead byte at all
        {"\xE2\x82"
         "\xD0\xA8",
         u"\uFFFDШ"}, // a cut euro before a sound letter
    };
    for (const auto& [utf8, utf16] : broken) {
        SCOPED_TRACE(testing::PrintToString(utf8));
        EXPECT_EQ(Utf16(utf8), utf16);
    }
}

} // namespace
