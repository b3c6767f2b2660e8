#include "Calculate.h"
#include "Price.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kMinSide = 50;
constexpr std::int32_t kMaxSide = 600;
constexpr int kMaterials = 5;
constexpr int kKinds = 3;
constexpr std::int64_t kSides = kMaxSide - kMinSide + 1;
constexpr std::int64_t kOrdersPerSweep = kSides * kSides * kMaterials * 2 * kKinds;

// The sides as the user types them, built once so the sweep measures the core, not the texts.
std::vector<std::u16string> SideTexts() {
    std::vector<std::u16string> texts;
    for (std::int32_t side = kMinSide; side <= kMaxSide; ++side) {
        const std::string narrow = std::to_string(side);
        texts.emplace_back(narrow.begin(), narrow.end());
    }
    return texts;
}

void SetOrderRate(benchmark::State& state) {
    state.counters["orders/s"] = benchmark::Counter(
        static_cast<double>(kOrdersPerSweep * state.iterations()), benchmark::Counter::kIsRate);
}

// Calls `price` on every valid order: each width and height, material, face and kind.
template <typename Price> void PriceEveryOrder(benchmark::State& state, Price price) {
    TSignOrder order;
    for (auto _ : state) {
        for (std::int32_t w = kMinSide; w <= kMaxSide; ++w) {
            order.Width = w;
            for (std::int32_t h = kMinSide; h <= kMaxSide; ++h) {
                order.Height = h;
                for (int m = 0; m < kMaterials; ++m) {
                    order.Material = static_cast<TSignMaterial>(m);
                    for (int r = 0; r < 2; ++r) {
                        order.Reflective = r != 0;
                        for (int k = 0; k < kKinds; ++k) {
                            order.Kind = static_cast<TSignKind>(k);
                            std::u16string text = price(order);
                            benchmark::DoNotOptimize(text);
                        }
                    }
                }
            }
        }
    }
    SetOrderRate(state);
}

// The price text as the Calculate command makes it: exact hundredths and their text.
void BM_PriceEveryOrder(benchmark::State& state) {
    PriceEveryOrder(state, [](const TSignOrder& order) {
        return FormatHundredths(CalcPriceHundredths(order), u'.');
    });
}
BENCHMARK(BM_PriceEveryOrder)->Unit(benchmark::kMillisecond);

// The same through the double: CalcPrice and FormatPrice, for callers of the core.
void BM_FormatPriceEveryOrder(benchmark::State& state) {
    PriceEveryOrder(state,
                    [](const TSignOrder& order) { return FormatPrice(CalcPrice(order), u'.'); });
}
BENCHMARK(BM_FormatPriceEveryOrder)->Unit(benchmark::kMillisecond);

// The same orders through the whole Calculate command: reading the sides, the size check, the
// price and the description.
void BM_RunCalculateEveryOrder(benchmark::State& state) {
    const std::vector<std::u16string> texts = SideTexts();
    for (auto _ : state) {
        for (const std::u16string& width : texts) {
            for (const std::u16string& height : texts) {
                for (int m = 0; m < kMaterials; ++m) {
                    for (int r = 0; r < 2; ++r) {
                        for (int k = 0; k < kKinds; ++k) {
                            TCalcOutcome outcome =
                                RunCalculate(width, height, static_cast<TSignMaterial>(m), r != 0,
                                             static_cast<TSignKind>(k), u',');
                            if (outcome.IsComplaint()) {
                                state.SkipWithError("a valid order was refused");
                                return;
                            }
                            benchmark::DoNotOptimize(outcome);
                        }
                    }
                }
            }
        }
    }
    SetOrderRate(state);
}
BENCHMARK(BM_RunCalculateEveryOrder)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
