#pragma once

#include <cstdint>
#include <string>

// Every text of the calculator is UTF-16 (std::u16string). Both toolkits the window runs on, Qt
// (QString) and Win32 (WCHAR), keep text as UTF-16, so texts cross into the window without
// conversion, and the window's 4-character field limit counts the same units as the core does.

enum class TSignMaterial : int { smFilm, smBanner, smPlastic2, smPlastic4, smMetal };
enum class TSignKind : int { skTrafficScheme, skSitePassport, skInfoBoard };

struct TSignOrder {
    std::u16string WidthText;  // as typed, shown verbatim in the description
    std::u16string HeightText; // as typed
    std::int32_t Width = 0;    // ReadDimension(WidthText), centimetres
    std::int32_t Height = 0;   // ReadDimension(HeightText), centimetres
    TSignMaterial Material = TSignMaterial::smFilm;
    bool Reflective = false;
    TSignKind Kind = TSignKind::skTrafficScheme;
};

// Reads a dimension as typed: leading blanks, one optional sign, then decimal digits, or
// hexadecimal ones after "$", "x", "X", "0x" or "0X", to the end of the text. Anything else,
// and a value outside the signed 32-bit range, reads as 0.
std::int32_t ReadDimension(std::u16string_view text);

// The complaint lines for sides outside 50..600 cm, each ended by a lone CR; empty when both fit.
std::u16string CheckOrderSize(std::int32_t width, std::int32_t height);
