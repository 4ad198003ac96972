// Whole deals played by the computer at all four seats, as the simulator plays them.
#include <benchmark/benchmark.h>

#include "simulation.h"

namespace kurpalotti::sim {
namespace {

void BM_Deals(benchmark::State& state) {
    SimOptions options;
    options.deals = state.range(0);
    long turns = 0;
    for (auto _ : state) {
        ++options.seed;
        const SimResult result = Simulate(options);
        turns += result.turns;
        benchmark::DoNotOptimize(result.scores);
    }
    state.counters["deals/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
    state.counters["turns/s"] =
        benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Deals)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kurpalotti::sim
