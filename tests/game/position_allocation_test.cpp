// A deal position copies and advances without the heap: this program counts every allocation
// made through the global operator new while positions are dealt, copied, played on turn by turn
// and moved by chosen moves.
#include <gtest/gtest.h>

#include "game/headless.h"
#include "support/counting_new.h"

namespace kurpalotti {
namespace {

TEST(PositionAllocations, DealingCopyingAndAdvancingAllocateNothing) {
    // The counter sees the heap, so a zero below means something.
    const long start = testing::AllocationsSoFar();
    int* volatile probe = new int(1);
    delete probe;
    ASSERT_EQ(testing::AllocationsSoFar() - start, 1);
    for (int type : {0, 1, 2}) {
        RuleSettings rules;
        rules.GameType = static_cast<std::int16_t>(type);
        rules.DeucesWild = type != 1;
        rules.Only10s = type == 2;
        rules.RoyalsCanOpen = type != 1;
        Random random(static_cast<std::uint32_t>(40 + type));
        DealPosition deal, spare;
        long turns = 0;
        const long before = testing::AllocationsSoFar();
        for (int d = 0; d < 200; ++d) {
            DealHeadless(deal, rules, random);
            for (int t = 0; AdvanceTurn(deal, rules); ++t) {
                ++turns;
                // Every few turns a copy is played on to its end, by the classic strategy and,
                // where the seat may, by picking up the trick instead.
                if (t % 5 != 0) continue;
                DealPosition copy = deal;
                if (StartTurn(copy, rules)) MakeMove(copy, rules, {MoveKind::PickUp, 0});
                while (AdvanceTurn(copy, rules)) {
                }
                spare = copy;  // and assigned, as a search keeps the best it has seen
            }
        }
        EXPECT_GT(turns, 5000) << "game type " << type;
        EXPECT_EQ(testing::AllocationsSoFar() - before, 0) << "game type " << type;
        EXPECT_TRUE(spare.dealOver);
    }
}

}  // namespace
}  // namespace kurpalotti
