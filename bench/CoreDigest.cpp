// Streams what the pricing core produces over the whole space the program uses and far beyond,
// and prints one FNV-1a 64 digest per section and one over them all, so that two builds of the
// core can be shown to give the same texts byte for byte. The random doubles that sit on a
// double-rounding boundary (see OnDoubleRoundingBoundary) have a digest and a count of their own,
// left out of the one over them all: FormatPrice once rounded those the wrong way. Only the
// core's public functions are called, so the program builds against any version of the core:
//   core_digest                     the digests (timings on stderr)
//   core_digest --dump-doubles      also every random double and its text, one per line, on
//                                   stdout, for a diff between two builds

#include "Calculate.h"
#include "Price.h"
#include "SignOrder.h"

#include <charconv>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

class Fnv1a {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= p[i];
            hash_ *= 0x100000001b3u;
        }
    }
    // Each unit as two bytes, low first, then a terminator no text of the core contains, so that
    // moving a character from one text to the next changes the digest.
    void Text(std::u16string_view text) {
        for (char16_t c : text) {
            const unsigned char b[2] = {static_cast<unsigned char>(c & 0xFF),
                                        static_cast<unsigned char>(c >> 8)};
            Bytes(b, 2);
        }
        const unsigned char end[2] = {0xFF, 0xFF};
        Bytes(end, 2);
    }
    void Int(std::int64_t value) {
        unsigned char b[8];
        for (int i = 0; i < 8; ++i)
            b[i] = static_cast<unsigned char>(static_cast<std::uint64_t>(value) >> (8 * i));
        Bytes(b, 8);
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325u;
};

std::u16string Decimal(std::int64_t value) {
    const std::string narrow = std::to_string(value);
    return {narrow.begin(), narrow.end()};
}

constexpr int kMaterials = 5;
constexpr int kKinds = 3;

// RunCalculate's outcome for every order the window accepts, with both separators.
void EveryOrder(Fnv1a& hash) {
    std::vector<std::u16string> sides;
    for (std::int32_t side = 50; side <= 600; ++side)
        sides.push_back(Decimal(side));
    for (char16_t separator : {u'.', u','})
        for (const std::u16string& width : sides)
            for (const std::u16string& height : sides)
                for (int m = 0; m < kMaterials; ++m)
                    for (int r = 0; r < 2; ++r)
                        for (int k = 0; k < kKinds; ++k) {
                            const TCalcOutcome outcome =
                                RunCalculate(width, height, static_cast<TSignMaterial>(m), r != 0,
                                             static_cast<TSignKind>(k), separator);
                            hash.Text(outcome.Complaints);
                            hash.Text(outcome.PriceText);
                            hash.Text(outcome.Description);
                        }
}

// The production note and the description for sides 0 to 2000, every material, face and kind.
void NotesAndDescriptions(Fnv1a& hash) {
    TSignOrder order;
    for (std::int32_t w = 0; w <= 2000; ++w) {
        order.Width = w;
        order.WidthText = Decimal(w);
        for (std::int32_t h = 0; h <= 2000; ++h) {
            order.Height = h;
            order.HeightText = Decimal(h);
            for (int m = 0; m < kMaterials; ++m) {
                order.Material = static_cast<TSignMaterial>(m);
                order.Reflective = false;
                order.Kind = TSignKind::skTrafficScheme;
                hash.Text(ProductionNote(order));
                for (int r = 0; r < 2; ++r) {
                    order.Reflective = r != 0;
                    for (int k = 0; k < kKinds; ++k) {
                        order.Kind = static_cast<TSignKind>(k);
                        hash.Text(DescribeOrder(order));
                    }
                }
            }
        }
    }
}

// FormatPrice of every whole number of hundredths up to 2·10^7, formed as the core forms a
// price, with both separators.
void EveryHundredth(Fnv1a& hash) {
    for (std::int64_t h = 0; h <= 20'000'000; ++h) {
        const double value = static_cast<double>(h) * 0.01;
        hash.Text(FormatPrice(value, u'.'));
        hash.Text(FormatPrice(value, u','));
    }
}

// Doubles from a fixed-seed std::mt19937_64 (its sequence is fixed by the standard; no
// distribution is used, as those differ between libraries), in three kinds taking turns:
// any bit pattern (every magnitude, subnormals, infinities and NaNs), a uniform significand
// times a power of ten from 10^-8 to 10^20, and values next to a 15-digit midpoint, where the
// 16th digit of the exact value and the 17-digit rounding of it can disagree.
constexpr int kRandomDoubles = 3'000'000;

double RandomDouble(std::mt19937_64& random, int index) {
    const std::uint64_t bits = random();
    switch (index % 3) {
    case 0: {
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    case 1: {
        const double significand = 1 + static_cast<double>(bits >> 11) * 0x1p-53 * 9; // [1, 10)
        const int exponent = static_cast<int>(random() % 29) - 8;
        double scale = 1;
        for (int i = 0; i < (exponent < 0 ? -exponent : exponent); ++i)
            scale *= 10; // exact up to 10^22
        return exponent < 0 ? significand / scale : significand * scale;
    }
    default: {
        // A 15-digit integer plus one half, scaled to put its point anywhere in the digits.
        const std::uint64_t digits = 100'000'000'000'000u + bits % 900'000'000'000'000u;
        const int point = static_cast<int>(random() % 20); // digits after the point
        double scale = 1;
        for (int i = 0; i < point; ++i)
            scale *= 10;
        const double value = (static_cast<double>(digits) + 0.5) / scale;
        return (random() & 1) ? -value : value;
    }
    }
}

// Whether rounding the exact decimal value of `value` to 17 significant digits turns its 16th
// digit from 4 into 5: the 17 digits then end in "50", and rounding them again at the 16th goes up
// where the exact value says down. Decided with the standard library's correctly rounded
// to_chars, apart from the core, so that every build of the core is judged alike.
bool OnDoubleRoundingBoundary(double value) {
    if (!std::isfinite(value) || value == 0)
        return false;
    // "d.dddddddddddddddde-ddd": the 16th and 17th significant digits at 16 and 17.
    char rounded[32];
    std::to_chars(rounded, rounded + sizeof rounded, std::fabs(value),
                  std::chars_format::scientific, 16);
    if (rounded[16] != '5' || rounded[17] != '0')
        return false;
    // A double's exact value has at most 767 significant digits: 800 leave nothing to round.
    char exact[820];
    std::to_chars(exact, exact + sizeof exact, std::fabs(value), std::chars_format::scientific,
                  800);
    return exact[16] == '4';
}

struct Doubles {
    Fnv1a off;                // the texts of the doubles off the boundary
    Fnv1a on;                 // and of those on it
    std::int64_t onCount = 0; // how many are on it
};

void RandomDoubles(Doubles& doubles, bool dump) {
    std::mt19937_64 random(20240611);
    for (int i = 0; i < kRandomDoubles; ++i) {
        const double value = RandomDouble(random, i);
        const std::u16string text = FormatPrice(value, i % 2 ? u',' : u'.');
        if (OnDoubleRoundingBoundary(value)) {
            doubles.on.Text(text);
            ++doubles.onCount;
        } else {
            doubles.off.Text(text);
        }
        if (dump) {
            std::printf("%a ", value);
            for (char16_t c : text)
                std::putchar(c < 0x80 ? static_cast<char>(c) : '?');
            std::putchar('\n');
        }
    }
}

void Grommets(Fnv1a& hash) {
    for (std::int32_t s = -20'000'000; s <= 20'000'000; ++s)
        hash.Int(GrommetCount(s));
    for (std::int64_t s = INT32_MIN; s <= INT32_MAX; s += 65'521)
        hash.Int(GrommetCount(static_cast<std::int32_t>(s)));
    hash.Int(GrommetCount(INT32_MAX));
}

} // namespace

int main(int argc, char** argv) {
    const bool dump = argc > 1 && std::strcmp(argv[1], "--dump-doubles") == 0;
    FILE* out = dump ? stderr : stdout;
    Fnv1a all; // every section's digest but the boundary doubles'
    auto report = [&](const char* name, const Fnv1a& hash, const char* note) {
        std::fprintf(out, "%-10s %016" PRIx64 "%s\n", name, hash.Value(), note);
        std::fflush(out);
    };
    auto timed = [&](const char* name, auto run) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::fprintf(stderr, "  (%s: %.1f s)\n", name, took.count());
    };
    struct Section {
        const char* name;
        void (*run)(Fnv1a&);
    };
    const Section before[] = {
        {"orders", EveryOrder}, {"notes", NotesAndDescriptions}, {"hundredths", EveryHundredth}};
    for (const Section& section : before) {
        Fnv1a hash;
        timed(section.name, [&] { section.run(hash); });
        report(section.name, hash, "");
        all.Int(static_cast<std::int64_t>(hash.Value()));
    }

    Doubles doubles;
    timed("doubles", [&] { RandomDoubles(doubles, dump); });
    char note[96];
    std::snprintf(note, sizeof note, "  (%d random doubles, off the double-rounding boundary)",
                  kRandomDoubles - static_cast<int>(doubles.onCount));
    report("doubles", doubles.off, note);
    all.Int(static_cast<std::int64_t>(doubles.off.Value()));
    std::snprintf(note, sizeof note, "  (%" PRId64 " random doubles on it, not in \"all\")",
                  doubles.onCount);
    report("boundary", doubles.on, note);

    Fnv1a grommets;
    timed("grommets", [&] { Grommets(grommets); });
    report("grommets", grommets, "");
    all.Int(static_cast<std::int64_t>(grommets.Value()));

    report("all", all, "");
    return 0;
}
