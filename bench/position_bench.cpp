// The deal position played headless: whole deals turn by turn with every seat on the classic
// strategy, no table, no pauses, no checks of the invariants; and the cost of copying a
// position, which the strong computer player and the hint do for every deal they imagine.
//
//   position_bench [--benchmark_filter=...]
//
// turns/s is the figure to read: one turn closes the last move (refill, place, burn), passes
// the turn on, tests for the end of the deal and makes the move.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "game/headless.h"

namespace kurpalotti {
namespace {

// Deals played to their end, one after another, from one seed.
void BM_AdvanceTurn(benchmark::State& state) {
    RuleSettings rules;
    rules.GameType = static_cast<std::int16_t>(state.range(0));
    rules.DeucesWild = state.range(0) != 1;
    rules.Only10s = state.range(0) == 2;
    rules.RoyalsCanOpen = state.range(0) != 1;
    Random random(2026);
    DealPosition deal;
    DealHeadless(deal, rules, random);
    long turns = 0;
    for (auto _ : state) {
        if (!AdvanceTurn(deal, rules)) DealHeadless(deal, rules, random);
        ++turns;
        benchmark::DoNotOptimize(deal.currentSeat);
    }
    state.counters["turns/s"] =
        benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AdvanceTurn)->ArgName("game_type")->Arg(0)->Arg(1)->Arg(2);

// A position in the middle of a deal, copied: the piles, the deal's state and its record of
// positions seen.
void BM_CopyPosition(benchmark::State& state) {
    const RuleSettings rules;
    Random random(7);
    DealPosition deal;
    DealHeadless(deal, rules, random);
    for (int i = 0; i < 20; ++i)
        AdvanceTurn(deal, rules);
    for (auto _ : state) {
        DealPosition copy = deal;
        benchmark::DoNotOptimize(copy);
    }
    state.counters["recorded"] = deal.loopRecord.size();
}
BENCHMARK(BM_CopyPosition);

// A copy played on from the middle of a deal to its end: one imagined deal.
void BM_PlayOutACopy(benchmark::State& state) {
    const RuleSettings rules;
    Random random(11);
    DealPosition deal;
    DealHeadless(deal, rules, random);
    for (int i = 0; i < 8; ++i)
        AdvanceTurn(deal, rules);
    for (auto _ : state) {
        DealPosition copy = deal;
        while (AdvanceTurn(copy, rules)) {
        }
        benchmark::DoNotOptimize(copy.places);
    }
}
BENCHMARK(BM_PlayOutACopy)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kurpalotti

BENCHMARK_MAIN();
