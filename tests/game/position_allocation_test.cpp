// A deal position copies and advances without the heap: this program counts every allocation
// made through the global operator new while positions are dealt, copied, played on turn by turn
// and moved by chosen moves.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "game/headless.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace kurpalotti {
namespace {

TEST(PositionAllocations, DealingCopyingAndAdvancingAllocateNothing) {
    for (int type : {0, 1, 2}) {
        RuleSettings rules;
        rules.GameType = static_cast<std::int16_t>(type);
        rules.DeucesWild = type != 1;
        rules.Only10s = type == 2;
        rules.RoyalsCanOpen = type != 1;
        Random random(static_cast<std::uint32_t>(40 + type));
        DealPosition deal, spare;
        long turns = 0;
        const long before = allocations.load();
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
        EXPECT_EQ(allocations.load() - before, 0) << "game type " << type;
        EXPECT_TRUE(spare.dealOver);
    }
}

}  // namespace
}  // namespace kurpalotti
