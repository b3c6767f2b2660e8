#include "Calculate.h"

#include "Price.h"

namespace {

std::u16string_view Heading(TSignKind kind) {
    switch (kind) {
    case TSignKind::skTrafficScheme:
        return u"Схема движения (";
    case TSignKind::skSitePassport:
        return u"Паспорт стройки (";
    case TSignKind::skInfoBoard:
        return u"Информационный щит (";
    }
    return {};
}

std::u16string_view MaterialPhrase(TSignMaterial material) {
    switch (material) {
    case TSignMaterial::smFilm:
        return u"пленка с ламинацией";
    case TSignMaterial::smBanner:
        return u"банерная ткань с люверсами";
    case TSignMaterial::smPlastic2:
        return u"пластик 2мм";
    case TSignMaterial::smPlastic4:
        return u"пластик 4мм";
    case TSignMaterial::smMetal:
        return u"оцинковка 0,8мм";
    }
    return {};
}

// True when a w × h board fits on one sheet of sheetLong × sheetShort in either orientation.
bool FitsSheet(std::int32_t w, std::int32_t h, std::int32_t sheetLong, std::int32_t sheetShort) {
    return !((w > sheetShort && h > sheetShort) || w > sheetLong || h > sheetLong);
}

} // namespace

std::u16string ProductionNote(const TSignOrder& order) {
    const std::int32_t w = order.Width;
    const std::int32_t h = order.Height;
    switch (order.Material) {
    case TSignMaterial::smFilm:
        if (w > 100 && h > 100)
            return u"Для удобства наклеивания щит будет сделан из частей - шириной не более 1 "
                   u"метра";
        break;
    case TSignMaterial::smBanner:
        if (w > 150 && h > 150)
            return u"На щите могут присутствовать сварные швы";
        break;
    case TSignMaterial::smPlastic2:
    case TSignMaterial::smPlastic4:
        if (!FitsSheet(w, h, 300, 200))
            return u"Щит будет состоять из частей, так как максимальный размер пластика 3х2 метра";
        break;
    case TSignMaterial::smMetal:
        if (!FitsSheet(w, h, 240, 120))
            return u"Щит будет состоять из частей, так как максимальный размер металлического "
                   u"листа 240х120 см";
        break;
    }
    return {};
}

std::u16string DescribeOrder(const TSignOrder& order) {
    std::u16string text;
    text += Heading(order.Kind);
    text += order.WidthText;
    text += u'х'; // Cyrillic ha
    text += order.HeightText;
    text += u" см, ";
    text += MaterialPhrase(order.Material);
    if (order.Reflective)
        text += u", светоотражающий";
    text += u')';
    const std::u16string note = ProductionNote(order);
    if (!note.empty()) {
        text += u"\r\n\r\nP.S.\r\n";
        text += note;
    }
    return text;
}

TCalcOutcome RunCalculate(std::u16string_view widthText, std::u16string_view heightText,
                          TSignMaterial material, bool reflective, TSignKind kind,
                          char16_t decimalSeparator) {
    TSignOrder order;
    order.WidthText = widthText;
    order.HeightText = heightText;
    order.Width = ReadDimension(order.WidthText);
    order.Height = ReadDimension(order.HeightText);
    order.Material = material;
    order.Reflective = reflective;
    order.Kind = kind;

    TCalcOutcome outcome;
    outcome.Complaints = CheckOrderSize(order.Width, order.Height);
    if (outcome.IsComplaint())
        return outcome;
    outcome.PriceText = FormatHundredths(CalcPriceHundredths(order), decimalSeparator);
    outcome.Description = DescribeOrder(order);
    return outcome;
}
