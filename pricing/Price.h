#pragma once

#include "SignOrder.h"

#include <cstdint>
#include <string>

// Grommets on a banner whose sides add up to `sideSum` cm: 5 × P rounded half to even, where the
// perimeter P = sideSum × 0.02 is formed in 80-bit extended precision and then rounded to double.
// The rounding is emulated in integers, so the count is the same on every compiler and processor.
std::int32_t GrommetCount(std::int32_t sideSum);

// The price of an order, rounded to hundredths.
double CalcPrice(const TSignOrder& order);

// The price field's text: 15 significant digits, trailing zeros dropped, no group separators.
// The separator is passed in because only the window knows the user's regional settings.
std::u16string FormatPrice(double price, char16_t decimalSeparator);
