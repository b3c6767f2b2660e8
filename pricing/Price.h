#pragma once

#include "SignOrder.h"

#include <cstdint>
#include <string>

// Grommets on a banner whose sides add up to `sideSum` cm: 5 × P rounded half to even, where the
// perimeter P = sideSum × 0.02 is formed in 80-bit extended precision and then rounded to double.
// The rounding is emulated in integers, so the count is the same on every compiler and processor.
std::int32_t GrommetCount(std::int32_t sideSum);

// The exact price of an order in hundredths.
std::int64_t CalcPriceHundredths(const TSignOrder& order);

// The price of an order, rounded to hundredths: CalcPriceHundredths × 0.01.
double CalcPrice(const TSignOrder& order);

// The price field's text: the exact decimal value of `price` rounded to 15 significant digits
// (the 16th digit decides, 5 or more rounds up), in fixed notation with trailing zeros dropped
// and no group separators; exponent notation above 15 integer digits or below 0.0001. The
// separator is passed in because only the window knows the user's regional settings. The digits
// are worked out in integers, without the standard library's floating-point formatting, which
// not every library the program is built with has.
std::u16string FormatPrice(double price, char16_t decimalSeparator);

// The same text for a whole number of hundredths, as FormatPrice gives for hundredths × 0.01
// (for every magnitude below 10^15; beyond, the exact value of hundredths / 100 is rounded).
std::u16string FormatHundredths(std::int64_t hundredths, char16_t decimalSeparator);
