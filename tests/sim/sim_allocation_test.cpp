// The simulator's turns run without the heap: this program counts every allocation made
// through the global operator new while deals are played.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "simulation.h"
#include "support/counting_new.h"

namespace kurpalotti::sim {
namespace {

struct Count {
    SimResult result;
    long allocations;
};

Count Counted(const SimOptions& options) {
    const long before = testing::AllocationsSoFar();
    SimResult result = Simulate(options);
    return {std::move(result), testing::AllocationsSoFar() - before};
}

TEST(SimAllocations, TurnsDoNotAllocate) {
    SimOptions valekurpalotti;
    valekurpalotti.rules.GameType = 1;
    valekurpalotti.rules.DeucesWild = false;
    valekurpalotti.rules.Only10s = true;
    valekurpalotti.rules.RoyalsCanOpen = false;
    for (SimOptions options : {SimOptions{}, valekurpalotti}) {
        options.seed = 99;
        options.deals = 1000;
        const Count thousand = Counted(options);
        options.deals = 2000;
        const Count twoThousand = Counted(options);
        ASSERT_EQ(twoThousand.result.deals, 2000);
        ASSERT_TRUE(twoThousand.result.violations.empty());

        const long turns = twoThousand.result.turns;
        const long extraTurns = turns - thousand.result.turns;
        const long extraAllocations = twoThousand.allocations - thousand.allocations;
        std::printf(
            "game type %d: 2000 deals, %ld turns, %ld allocations (%.2f per deal); "
            "the second thousand deals: %ld turns, %ld allocations\n",
            options.rules.GameType, turns, twoThousand.allocations,
            twoThousand.allocations / 2000.0, extraTurns, extraAllocations);
        // A deal may allocate a few times (the score box's text), a turn never: with some 50
        // turns a deal, one allocation per turn would add 50 a deal.
        constexpr long kPerDeal = 16;
        EXPECT_GT(turns, 20 * 2000);
        EXPECT_LE(twoThousand.allocations, kPerDeal * 2000 + 100);
        EXPECT_LE(extraAllocations, kPerDeal * 1000);
        EXPECT_LT(twoThousand.allocations, turns / 3);
    }
}

}  // namespace
}  // namespace kurpalotti::sim
