#pragma once

// The writing of price texts that FormatPrice and FormatHundredths share; not for the window.

#include <cstdint>
#include <string>

namespace price_text {

// The decimal digits of `value`, most significant first, into `out` (20 places); their count.
int DecimalDigits(std::uint64_t value, char* out);

// The price text from the first 16 significant digits of a value and the decimal exponent of the
// first: rounded to 15 digits (the 16th decides, 5 or more rounds up), trailing zeros dropped, in
// fixed notation unless there are more than 15 integer digits or the value is below 0.0001.
std::u16string Compose(bool negative, const char (&leading)[16], int exponent,
                       char16_t decimalSeparator);

} // namespace price_text
