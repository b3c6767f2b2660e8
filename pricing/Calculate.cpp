#include "Calculate.h"

#include "Price.h"

#include <array>
#include <string_view>
#include <utility>

namespace {

using namespace std::string_view_literals; // u"…"sv: literals whose lengths are compile-time

// The texts as tables rather than switches: the compiler then copies them with the library's
// memcpy, where with a length fixed in each branch it would inline a slow string instruction.
constexpr std::array<std::u16string_view, 3> kHeadings = {
    u"Схема движения ("sv, u"Паспорт стройки ("sv, u"Информационный щит ("sv};

constexpr std::array<std::u16string_view, 5> kPhrases = {
    u"пленка с ламинацией"sv, u"банерная ткань с люверсами"sv, u"пластик 2мм"sv, u"пластик 4мм"sv,
    u"оцинковка 0,8мм"sv};

constexpr std::array<std::u16string_view, 5> kNotes = {
    u"Для удобства наклеивания щит будет сделан из частей - шириной не более 1 метра"sv,
    u"На щите могут присутствовать сварные швы"sv,
    u"Щит будет состоять из частей, так как максимальный размер пластика 3х2 метра"sv,
    u"Щит будет состоять из частей, так как максимальный размер пластика 3х2 метра"sv,
    u"Щит будет состоять из частей, так как максимальный размер металлического листа 240х120 "
    u"см"sv};

template <std::size_t N>
std::u16string_view Pick(const std::array<std::u16string_view, N>& texts, auto value) {
    const auto index = static_cast<std::size_t>(value);
    return index < N ? texts[index] : std::u16string_view();
}

// True when a w × h board fits on one sheet of sheetLong × sheetShort in either orientation.
bool FitsSheet(std::int32_t w, std::int32_t h, std::int32_t sheetLong, std::int32_t sheetShort) {
    return !((w > sheetShort && h > sheetShort) || w > sheetLong || h > sheetLong);
}

bool NeedsNote(TSignMaterial material, std::int32_t w, std::int32_t h) {
    switch (material) {
    case TSignMaterial::smFilm:
        return w > 100 && h > 100;
    case TSignMaterial::smBanner:
        return w > 150 && h > 150;
    case TSignMaterial::smPlastic2:
    case TSignMaterial::smPlastic4:
        return !FitsSheet(w, h, 300, 200);
    case TSignMaterial::smMetal:
        return !FitsSheet(w, h, 240, 120);
    }
    return false;
}

std::u16string_view Note(TSignMaterial material, std::int32_t w, std::int32_t h) {
    return NeedsNote(material, w, h) ? Pick(kNotes, material) : std::u16string_view();
}

// The description, written in one allocation of its final size.
std::u16string Describe(TSignKind kind, std::u16string_view widthText,
                        std::u16string_view heightText, TSignMaterial material, bool reflective,
                        std::int32_t width, std::int32_t height) {
    constexpr std::u16string_view kBy = u"х"sv; // Cyrillic ha
    constexpr std::u16string_view kUnit = u" см, "sv;
    constexpr std::u16string_view kReflective = u", светоотражающий"sv;
    constexpr std::u16string_view kClose = u")"sv;
    constexpr std::u16string_view kNoteIntro = u"\r\n\r\nP.S.\r\n"sv;
    const std::u16string_view heading = Pick(kHeadings, kind);
    const std::u16string_view phrase = Pick(kPhrases, material);
    const std::u16string_view note = Note(material, width, height);

    std::u16string text;
    text.reserve(heading.size() + widthText.size() + kBy.size() + heightText.size() + kUnit.size() +
                 phrase.size() + (reflective ? kReflective.size() : 0) + kClose.size() +
                 (note.empty() ? 0 : kNoteIntro.size() + note.size()));
    text.append(heading).append(widthText).append(kBy).append(heightText).append(kUnit);
    text.append(phrase);
    if (reflective)
        text.append(kReflective);
    text.append(kClose);
    if (!note.empty())
        text.append(kNoteIntro).append(note);
    return text;
}

} // namespace

std::u16string ProductionNote(const TSignOrder& order) {
    return std::u16string(Note(order.Material, order.Width, order.Height));
}

std::u16string DescribeOrder(const TSignOrder& order) {
    return Describe(order.Kind, order.WidthText, order.HeightText, order.Material, order.Reflective,
                    order.Width, order.Height);
}

TCalcOutcome RunCalculate(std::u16string_view widthText, std::u16string_view heightText,
                          TSignMaterial material, bool reflective, TSignKind kind,
                          char16_t decimalSeparator) {
    // The typed texts go straight into the description; the order needs only the numbers.
    TSignOrder order;
    order.Width = ReadDimension(widthText);
    order.Height = ReadDimension(heightText);
    order.Material = material;
    order.Reflective = reflective;
    order.Kind = kind;

    std::u16string complaints = CheckOrderSize(order.Width, order.Height);
    if (!complaints.empty())
        return TCalcOutcome{std::move(complaints), {}, {}};
    // Each text is made in its place in the outcome, not moved there.
    return TCalcOutcome{
        {},
        FormatHundredths(CalcPriceHundredths(order), decimalSeparator),
        Describe(kind, widthText, heightText, material, reflective, order.Width, order.Height)};
}
