#include "Price.h"
#include "PriceText.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

// FormatPrice(double) lives apart from the integer price path, so a program that prices only
// through RunCalculate does not link it.

namespace {

using price_text::DecimalDigits;

// The first 16 significant digits of a value, truncated, and the decimal exponent of the first.
struct Leading {
    char digits[16];
    int exponent;
};

// A double's exact decimal value has at most 767 significant digits: the significand times
// 5^1074 for the smallest subnormal, some 2550 bits.
class Big {
public:
    explicit Big(std::uint64_t value) : size_(0) {
        for (; value != 0; value >>= 32)
            words_[size_++] = static_cast<std::uint32_t>(value);
    }
    void Multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (int i = 0; i < size_; ++i) {
            const std::uint64_t t = std::uint64_t{words_[i]} * factor + carry;
            words_[i] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0)
            words_[size_++] = static_cast<std::uint32_t>(carry);
    }
    void ShiftLeft(int bits) {
        const int words = bits / 32;
        const int rest = bits % 32;
        if (rest != 0) {
            std::uint32_t carry = 0;
            for (int i = 0; i < size_; ++i) {
                const std::uint32_t w = words_[i];
                words_[i] = (w << rest) | carry;
                carry = w >> (32 - rest);
            }
            if (carry != 0)
                words_[size_++] = carry;
        }
        for (int i = size_ - 1; i >= 0; --i)
            words_[i + words] = words_[i];
        for (int i = 0; i < words; ++i)
            words_[i] = 0;
        size_ += words;
    }
    bool FitsIn64() const { return size_ <= 2; }
    std::uint64_t Low64() const {
        return (size_ > 1 ? std::uint64_t{words_[1]} << 32 : 0) | (size_ > 0 ? words_[0] : 0);
    }
    // Divides by 10^9 and returns the remainder.
    std::uint32_t DivideByBillion() {
        std::uint64_t rest = 0;
        for (int i = size_ - 1; i >= 0; --i) {
            const std::uint64_t t = rest << 32 | words_[i];
            words_[i] = static_cast<std::uint32_t>(t / 1'000'000'000u);
            rest = t % 1'000'000'000u;
        }
        while (size_ > 0 && words_[size_ - 1] == 0)
            --size_;
        return static_cast<std::uint32_t>(rest);
    }

private:
    std::array<std::uint32_t, 84> words_;
    int size_;
};

// The leading digits of significand / 2^shift for a shift of 1 to 60, as most prices have: the
// digits after the point come one at a time from the fraction times ten, which fits in 64 bits.
Leading ShortFractionDigits(std::uint64_t significand, int shift) {
    const std::uint64_t mask = (std::uint64_t{1} << shift) - 1;
    const std::uint64_t whole = significand >> shift;
    std::uint64_t fraction = significand & mask;
    Leading leading{};
    int filled = 0;
    int exponent = -1; // of the first digit after the point
    if (whole != 0) {
        char all[20];
        const int count = DecimalDigits(whole, all); // at most 16: whole < 2^53
        for (; filled < count; ++filled)
            leading.digits[filled] = all[filled];
        exponent = count - 1;
    }
    for (; filled < 16 && fraction != 0; fraction &= mask) {
        fraction *= 10;
        const auto digit = static_cast<char>('0' + (fraction >> shift));
        if (filled == 0 && digit == '0')
            --exponent; // a leading zero
        else
            leading.digits[filled++] = digit;
    }
    for (; filled < 16; ++filled)
        leading.digits[filled] = '0';
    leading.exponent = exponent;
    return leading;
}

// The leading digits of a finite, non-zero double's exact decimal value, truncated: the value
// is significand × 2^e, that is (significand × 5^-e) / 10^-e when e is negative, an integer whose
// digits are written out exactly.
Leading ExactLeadingDigits(double value) {
    std::uint64_t bits; // std::bit_cast, which not every standard library of C++20 has yet
    std::memcpy(&bits, &value, sizeof bits);
    const int biased = static_cast<int>(bits >> 52 & 0x7FF);
    std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = biased == 0 ? -1074 : biased - 1075;
    if (biased != 0)
        significand |= std::uint64_t{1} << 52;
    while (exponent < 0 && significand % 2 == 0) {
        significand /= 2;
        ++exponent;
    }
    if (exponent < 0 && exponent >= -60)
        return ShortFractionDigits(significand, -exponent);

    Big number(significand);
    int pointShift = 0; // the value is number / 10^pointShift
    if (exponent >= 0) {
        number.ShiftLeft(exponent);
    } else {
        pointShift = -exponent;
        int fives = pointShift;
        for (; fives >= 13; fives -= 13)
            number.Multiply(1'220'703'125u); // 5^13
        std::uint32_t rest = 1;
        for (; fives > 0; --fives)
            rest *= 5;
        number.Multiply(rest);
    }

    // The digits in groups of nine, least significant first; only the top three are needed.
    std::uint32_t groups[3] = {0, 0, 0};
    int count = 0; // decimal digits in all
    if (number.FitsIn64()) {
        char all[20];
        count = DecimalDigits(number.Low64(), all);
        Leading leading{};
        for (int i = 0; i < 16; ++i)
            leading.digits[i] = i < count ? all[i] : '0';
        leading.exponent = count - 1 - pointShift;
        return leading;
    }
    int groupCount = 0;
    while (!number.FitsIn64()) {
        groups[2] = groups[1];
        groups[1] = groups[0];
        groups[0] = number.DivideByBillion();
        ++groupCount;
    }
    char top[20];
    const int topCount = DecimalDigits(number.Low64(), top);
    count = topCount + 9 * groupCount;
    Leading leading{};
    int filled = 0;
    for (int i = 0; i < topCount && filled < 16; ++i)
        leading.digits[filled++] = top[i];
    for (int g = 0; g < 3 && filled < 16; ++g) {
        char nine[9];
        std::uint32_t group = groups[g];
        for (int i = 8; i >= 0; --i) {
            nine[i] = static_cast<char>('0' + group % 10);
            group /= 10;
        }
        for (int i = 0; i < 9 && filled < 16; ++i)
            leading.digits[filled++] = g < groupCount ? nine[i] : '0';
    }
    leading.exponent = count - 1 - pointShift;
    return leading;
}

} // namespace

std::u16string FormatPrice(double price, char16_t decimalSeparator) {
    if (std::isnan(price))
        return u"NAN";
    if (std::isinf(price))
        return price < 0 ? u"-INF" : u"INF";
    if (price == 0)
        return u"0";
    const Leading leading = ExactLeadingDigits(price);
    return price_text::Compose(price < 0, leading.digits, leading.exponent, decimalSeparator);
}
