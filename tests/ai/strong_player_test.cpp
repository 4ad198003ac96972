// The strong player's decision: the levels that choose it, a move that is always one open to
// the seat, the sure win taken, the same move from the same seed with any number of threads,
// and a stop within milliseconds when cancelled.
#include "ai/strong_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "ai/candidate_moves.h"
#include "ai_rig.h"
#include "support/cards.h"
#include "support/search_budget.h"

namespace kurpalotti::ai {
namespace {

using kurpalotti::testing::C;
using testing::GameTypeRules;

// Views of real decisions under the three game types.
std::vector<std::pair<SeatView, RuleSettings>> SomeDecisions(int perGameType) {
    std::vector<std::pair<SeatView, RuleSettings>> views;
    for (int gameType : {0, 1, 2}) {
        testing::GamePlan plan;
        plan.rules = GameTypeRules(gameType);
        // Each game type plays from a seed of its own, 90, 91 and 92, so a run meets the same
        // positions every time.
        plan.seed = 90 + gameType;
        plan.search.turnBudget = 3000;
        // Counted afresh for each game type, so SomeDecisions(6) gives at most 18 views, six from
        // each.
        int taken = 0;
        testing::PlayGames(plan, [&](const DealPosition& deal, const TableKnowledge& knowledge) {
            const SeatView view = SeeAs(deal, plan.rules, knowledge, Chooser::Computer);
            // The callback has no way to end the games; once the quota is full it just passes over
            // later decisions, without listing their moves. More than two candidates keeps out
            // decisions with little to weigh.
            if (taken < perGameType && CandidateMoves(view, plan.rules).size() > 2) {
                views.emplace_back(view, plan.rules);
                ++taken;
            }
        });
    }
    return views;
}

TEST(StrongPlayer, WeighsEveryMoveOpenToTheSeatAndChoosesTheBest) {
    for (const auto& [view, rules] : SomeDecisions(6)) {
        const std::vector<Move> open = CandidateMoves(view, rules);
        SearchSettings settings;
        settings.turnBudget = kurpalotti::testing::SearchBudget(30000);
        // The result is empty after a cancel; no cancel flag is passed here, so it is dereferenced
        // at once.
        const Assessment a = *Assess(view, rules, 5, settings);
        // Must hold before the loop, which reads a.moves at the indexes of `open`.
        ASSERT_EQ(a.moves.size(), open.size());
        // Zero is the lowest value a move may have, so this start is right even if every move is
        // worth 0.
        double best = 0;
        for (std::size_t m = 0; m < open.size(); ++m) {
            EXPECT_EQ(a.moves[m].move, open[m]);
            EXPECT_GE(a.moves[m].points, 0.0);
            EXPECT_LE(a.moves[m].points, 3.0);
            best = std::max(best, a.moves[m].points);
        }
        const auto chosen = std::find_if(a.moves.begin(), a.moves.end(),
                                         [&](const MoveValue& v) { return v.move == a.best; });
        ASSERT_NE(chosen, a.moves.end());
        // Exact equality works because `best` is a copy of one of these values. With two moves
        // tied at the top, either may be chosen.
        EXPECT_EQ(chosen->points, best);
        EXPECT_GT(a.deals, 10);
    }
}

// Seat 1 lays its last card with the Deck empty: first place, 3 points in every imagined deal;
// picking up or keeping the card can only do worse.
TEST(StrongPlayer, TakesTheSureWin) {
    SeatView view;
    view.seat = 1;
    view.hand = CardBit(C(9));
    view.topRank = 5;
    view.trick[0] = C(5);
    // The counts add up to 52: 12 + 1 + 15 + 14 in the hands, none in the Deck, one in the trick
    // and 9 others. The 1 for seat 1 and the 1 for the trick have to agree with the hand and trick
    // set above.
    view.counts = {12, 1, 15, 14, 0, 1, 9};
    const RuleSettings rules = GameTypeRules(0);
    SearchSettings settings;
    settings.turnBudget = kurpalotti::testing::SearchBudget(settings.turnBudget);
    const Assessment a = *Assess(view, rules, 1, settings);
    EXPECT_EQ(a.best, (Move{MoveKind::Play, CardBit(C(9))}));
    for (const MoveValue& v : a.moves) {
        if (v.move == a.best) {
            // An average of nothing but threes is exactly 3, so no tolerance is needed.
            EXPECT_EQ(v.points, 3.0);
        } else {
            EXPECT_LT(v.points, 3.0);
        }
    }
}

TEST(StrongPlayer, TheSameSeedGivesTheSameMoveWithAnyNumberOfThreads) {
    for (const auto& [view, rules] : SomeDecisions(4)) {
        SearchSettings settings;
        settings.turnBudget = kurpalotti::testing::SearchBudget(40000);
        const Assessment one = *Assess(view, rules, 77, settings);
        for (int threads : {1, 2, 3}) {
            settings.threads = threads;
            const Assessment again = *Assess(view, rules, 77, settings);
            EXPECT_EQ(again.best, one.best) << threads << " threads";
            // Equal deals and turns show that the budget runs out at the same point however the
            // work is shared out.
            EXPECT_EQ(again.deals, one.deals);
            EXPECT_EQ(again.turns, one.turns);
            // Compared bit for bit: the values may not depend on which thread finishes first.
            for (std::size_t m = 0; m < one.moves.size(); ++m)
                EXPECT_EQ(again.moves[m].points, one.moves[m].points);
        }
    }
}

// Decisions made at once on several threads, as the window's worker and a hint might, are
// each what they are alone.
TEST(StrongPlayer, DecisionsOnSeveralThreadsAtOnceDoNotMeet) {
    const auto decisions = SomeDecisions(3);
    SearchSettings settings;
    settings.turnBudget = kurpalotti::testing::SearchBudget(20000);
    std::vector<Move> alone;
    for (const auto& [view, rules] : decisions)
        alone.push_back(*ChooseMove(view, rules, 3, settings));
    // Sized before the threads start, so each writes only its own element and nothing is
    // reallocated under them.
    std::vector<Move> together(decisions.size());
    std::vector<std::thread> threads;
    // `i` is captured by value because the loop changes it; what is captured by reference outlives
    // the threads, which are joined below.
    for (std::size_t i = 0; i < decisions.size(); ++i)
        threads.emplace_back([&, i] {
            together[i] = *ChooseMove(decisions[i].first, decisions[i].second, 3, settings);
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(together, alone);
}

TEST(StrongPlayer, StopsWithinMillisecondsWhenCancelled) {
    // Kept in a variable because `view` and `rules` refer into it.
    const auto decisions = SomeDecisions(1);
    const auto& [view, rules] = decisions.front();
    SearchSettings endless;
    endless.turnBudget = 1'000'000'000'000;
    endless.maxDeals = 1'000'000'000;
    endless.pruneMargin = 0;

    std::atomic<bool> cancel{true};
    EXPECT_FALSE(Assess(view, rules, 1, endless, &cancel).has_value()) << "cancelled beforehand";

    using Clock = std::chrono::steady_clock;
    for (int threads : {1, 2}) {
        endless.threads = threads;
        // Cleared before the canceller starts, since the flag is still set from the check above or
        // the previous round.
        cancel = false;
        Clock::time_point cancelledAt;
        std::thread canceller([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            // Noted before the flag is set, so the whole reaction is measured; the main thread
            // reads it only after the join.
            cancelledAt = Clock::now();
            cancel = true;
        });
        const auto result = Assess(view, rules, 1, endless, &cancel);
        // Taken before the join, so waiting for the canceller does not count.
        const Clock::time_point returnedAt = Clock::now();
        canceller.join();
        // Also guards the timing: a search that ended by itself before the cancel would give a
        // negative time, which passes the limit below.
        EXPECT_FALSE(result.has_value());
        const double ms =
            std::chrono::duration<double, std::milli>(returnedAt - cancelledAt).count();
        std::printf("%d thread(s): returned %.2f ms after the cancel\n", threads, ms);
        EXPECT_LT(ms, 25.0);
    }
}

}  // namespace
}  // namespace kurpalotti::ai
