// The pile primitives that every deal and every turn lean on.
#include <benchmark/benchmark.h>

#include "piles/pile.h"

namespace kurpalotti {
namespace {

void BM_FillAndShuffle(benchmark::State& state) {
    Random random(1);
    Pile deck;
    for (auto _ : state) {
        FillAndShuffle(deck, random);
        benchmark::DoNotOptimize(deck);
    }
}
BENCHMARK(BM_FillAndShuffle);

// Dealing 20 cards one at a time into hands that are sorted after every card.
void BM_DealFiveEach(benchmark::State& state) {
    Random random(1);
    PileTable piles;
    for (auto _ : state) {
        ClearAllPiles(piles);
        FillAndShuffle(piles[kDeck], random);
        for (int round = 0; round < 5; ++round)
            for (int seat = 0; seat < 4; ++seat) {
                MoveTop(piles[kDeck], piles[seat], 1);
                SortPile(piles[seat]);
            }
        benchmark::DoNotOptimize(piles);
    }
}
BENCHMARK(BM_DealFiveEach);

}  // namespace
}  // namespace kurpalotti
