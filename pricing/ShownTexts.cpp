// Prints, one a line in UTF-8, texts that together hold every character the pricing core can put
// before the user: the size complaints, the price texts of every order the window accepts (with
// a comma and with a dot), the descriptions and production notes of every kind, material and
// face, and what a size field keeps as the user types it (what its guard reads as a number). A
// text is printed when it holds a character no earlier one did, so the few lines cover them all.
// The page's build checks the web font's list of characters against them.

#include "Calculate.h"
#include "SignOrder.h"

#include <array>
#include <bitset>
#include <cstdio>
#include <string>

namespace {

std::bitset<0x10000> seen;

void PutUtf8(char16_t c) {
    if (c < 0x80) {
        std::putchar(static_cast<char>(c));
    } else if (c < 0x800) {
        std::putchar(static_cast<char>(0xC0 | (c >> 6)));
        std::putchar(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        std::putchar(static_cast<char>(0xE0 | (c >> 12)));
        std::putchar(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        std::putchar(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Prints each line of `text` (a lone surrogate as U+FFFD) that shows a character not seen yet.
void Show(std::u16string_view text) {
    while (!text.empty()) {
        const auto end = text.find_first_of(u"\r\n");
        const auto line = text.substr(0, end);
        bool fresh = false;
        for (char16_t c : line)
            if (!seen[c]) {
                seen[c] = true;
                fresh = true;
            }
        if (fresh) {
            for (char16_t c : line)
                PutUtf8(c >= 0xD800 && c < 0xE000 ? u'\uFFFD' : c);
            std::putchar('\n');
        }
        if (end == std::u16string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
}

std::u16string Decimal(int n) {
    std::u16string s;
    for (char c : std::to_string(n))
        s += static_cast<char16_t>(c);
    return s;
}

} // namespace

int main() {
    constexpr std::array<TSignMaterial, 5> materials = {
        TSignMaterial::smFilm, TSignMaterial::smBanner, TSignMaterial::smPlastic2,
        TSignMaterial::smPlastic4, TSignMaterial::smMetal};
    constexpr std::array<TSignKind, 3> kinds = {TSignKind::skTrafficScheme,
                                                TSignKind::skSitePassport, TSignKind::skInfoBoard};

    // The complaints: each side too small, and both.
    for (int w : {0, 50})
        for (int h : {0, 50})
            Show(CheckOrderSize(w, h));

    // The price of every order the window accepts, with either separator.
    for (auto material : materials)
        for (char16_t sep : {u',', u'.'})
            for (int w = 50; w <= 600; ++w)
                for (int h = 50; h <= 600; ++h)
                    Show(RunCalculate(Decimal(w), Decimal(h), material, false, kinds[0], sep)
                             .PriceText);

    // The descriptions of each kind, face and material, with the notes at sizes on either side
    // of each one's condition.
    for (auto kind : kinds)
        for (auto material : materials)
            for (bool reflective : {false, true})
                for (int w : {50, 100, 101, 120, 121, 150, 151, 200, 201, 240, 241, 300, 301, 600})
                    for (int h : {50, 100, 101, 120, 121, 150, 151, 200, 201, 240, 241, 300, 600})
                        Show(RunCalculate(Decimal(w), Decimal(h), material, reflective, kind, u',')
                                 .Description);

    // What a size field keeps: a text of at most 4 characters that reads as a number other
    // than 0, each character tried in every place around the others a number may have.
    constexpr std::array<std::u16string_view, 8> before = {u"",  u" ", u"-",  u"+",
                                                           u"$", u"0", u"0x", u"1"};
    constexpr std::array<std::u16string_view, 3> after = {u"", u"0", u"1"};
    for (char32_t c = 1; c < 0x10000; ++c)
        for (auto b : before)
            for (auto a : after) {
                std::u16string text = std::u16string(b) + static_cast<char16_t>(c);
                text += a;
                if (text.size() <= 4 && ReadDimension(text) != 0)
                    Show(text);
            }
    return 0;
}
