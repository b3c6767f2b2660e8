// Feeds arbitrary orders to the Calculate command and traps where an outcome breaks what the
// window relies on: complaints exactly for unreadable or out-of-range sides, and otherwise a price
// text in the range the price list allows and a description of the order as typed.
//
// Input: one byte choosing material, kind, face and separator, then the width text, a '\n', and
// the height text (both UTF-8, see FuzzText.h).

#include "Calculate.h"
#include "FuzzText.h"
#include "SignOrder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The cheapest board (50 × 50 film) and the dearest (600 × 600 reflective metal), in hundredths.
constexpr std::int64_t kLeastPrice = 132500;
constexpr std::int64_t kGreatestPrice = 14500000;

constexpr std::array<std::u16string_view, 3> kHeadings = {u"Схема движения (", u"Паспорт стройки (",
                                                          u"Информационный щит ("};

constexpr std::u16string_view kNoteIntro = u"\r\n\r\nP.S.\r\n";
constexpr std::array<std::u16string_view, 4> kNotes = {
    u"Для удобства наклеивания щит будет сделан из частей - шириной не более 1 метра",
    u"На щите могут присутствовать сварные швы",
    u"Щит будет состоять из частей, так как максимальный размер пластика 3\u0445"
    u"2 метра",
    u"Щит будет состоять из частей, так как максимальный размер металлического листа 240\u0445"
    u"120 см",
};

// The price text with the separator replaced by '.', read as whole hundredths; none when it is
// not digits with at most one point and one or two decimals, or has a leading or trailing zero
// (FormatPrice drops trailing zeros, and no price is below 1).
std::optional<std::int64_t> ReadHundredths(std::u16string_view text, char16_t separator) {
    std::string ascii;
    for (char16_t c : text) {
        if (c == separator)
            ascii += '.';
        else if (c >= u'0' && c <= u'9')
            ascii += static_cast<char>(c);
        else
            return std::nullopt;
    }
    const std::size_t point = ascii.find('.');
    const std::string whole = ascii.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : ascii.substr(point + 1);
    if (whole.empty() || whole.size() > 12 || whole.front() == '0')
        return std::nullopt;
    if (point != std::string::npos &&
        (fraction.empty() || fraction.size() > 2 || fraction.back() == '0' ||
         fraction.find('.') != std::string::npos))
        return std::nullopt;
    std::int64_t hundredths = 0;
    for (char c : whole)
        hundredths = hundredths * 10 + (c - '0');
    hundredths *= 100;
    if (!fraction.empty())
        hundredths += (fraction[0] - '0') * 10 + (fraction.size() > 1 ? fraction[1] - '0' : 0);
    return hundredths;
}

bool EndsWithNote(std::u16string_view description) {
    for (std::u16string_view note : kNotes) {
        if (description.ends_with(note)) {
            description.remove_suffix(note.size());
            return description.ends_with(kNoteIntro);
        }
    }
    return false;
}

bool InRange(std::int32_t side) {
    return side >= 50 && side <= 600;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const unsigned choice = data[0] % 60;
    const auto material = static_cast<TSignMaterial>(choice % 5);
    const auto kind = static_cast<TSignKind>(choice / 5 % 3);
    const bool reflective = choice / 15 % 2 != 0;
    const char16_t separator = choice / 30 != 0 ? u',' : u'.';

    const std::uint8_t* end = data + size;
    const std::uint8_t* newline = std::find(data + 1, end, '\n');
    const std::u16string width = DecodeText(data + 1, newline - (data + 1));
    const std::u16string height =
        newline == end ? std::u16string() : DecodeText(newline + 1, end - (newline + 1));

    const TCalcOutcome outcome = RunCalculate(width, height, material, reflective, kind, separator);
    auto check = [&](bool holds, const char* what) {
        if (holds)
            return;
        std::fprintf(stderr,
                     "%s\nwidth %s, height %s, material %u, kind %u, reflective %d, separator "
                     "'%c'\nprice %s\ndescription %s\ncomplaints %s\n",
                     what, Printable(width).c_str(), Printable(height).c_str(), choice % 5,
                     choice / 5 % 3, reflective, static_cast<char>(separator),
                     Printable(outcome.PriceText).c_str(), Printable(outcome.Description).c_str(),
                     Printable(outcome.Complaints).c_str());
        __builtin_trap();
    };

    const bool fits = InRange(ReadDimension(width)) && InRange(ReadDimension(height));
    check(outcome.IsComplaint() == !fits, "a complaint must come exactly for a side off 50..600");
    if (outcome.IsComplaint()) {
        check(outcome.Complaints.ends_with(u'\r'), "complaint lines end with CR");
        check(outcome.PriceText.empty(), "a complaint leaves the price empty");
        check(outcome.Description.empty(), "a complaint leaves the description empty");
        return 0;
    }

    const std::optional<std::int64_t> price = ReadHundredths(outcome.PriceText, separator);
    check(price.has_value(), "the price text must read back as whole hundredths");
    check(*price >= kLeastPrice && *price <= kGreatestPrice, "the price must lie in 1325..145000");

    const std::u16string_view description = outcome.Description;
    const std::u16string_view heading = kHeadings[static_cast<int>(kind)];
    check(description.starts_with(heading), "the description starts with the kind's heading");
    const std::u16string sizeAsTyped = width + u'\u0445' + height + u" см, ";
    check(description.substr(heading.size()).starts_with(sizeAsTyped),
          "the description shows both sides exactly as typed");
    check(description.ends_with(u')') || EndsWithNote(description),
          "the description ends with ')' or a production note after a P.S. line");
    return 0;
}
