// Strong and easy seats in the simulator: over every rule combination the referee replays their
// moves as moves the rules open to them, every deal ends with the invariants held, and the
// summary agrees with the trace. The deals dealt for a seed do not depend on the levels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "simulation.h"
#include "support/search_budget.h"
#include "trace_checker.h"

namespace kurpalotti::sim {
namespace {

using testing::CheckTrace;
using testing::Describe;
using testing::TraceReport;
using testing::TraceRules;

std::string TraceOf(SimOptions options, SimResult* result = nullptr) {
    char* buffer = nullptr;
    std::size_t size = 0;
    options.trace = open_memstream(&buffer, &size);
    if (!options.trace) std::abort();
    SimResult r = Simulate(options);
    std::fclose(options.trace);
    std::string trace(buffer, size);
    std::free(buffer);
    if (result) *result = std::move(r);
    return trace;
}

TraceRules RulesOf(const RuleSettings& r) {
    return {r.GameType, r.DeucesWild, r.Only10s, r.RoyalsAfter, r.RoyalsCanOpen};
}

// A few thousand imagined turns a decision: weak, but every kind of move still comes up.
constexpr long kQuickBudget = kurpalotti::testing::SearchBudget(3000);

class StrongSeatsOverEveryRuleCombination : public ::testing::TestWithParam<int> {};

TEST_P(StrongSeatsOverEveryRuleCombination, MovesAreLegalAndEveryDealEnds) {
    const int gameType = GetParam();
    TraceReport total;
    int combination = 0;
    for (bool deucesWild : {false, true})
        for (bool only10s : {false, true})
            for (int royalsAfter = 1; royalsAfter <= 13; royalsAfter += 2)
                for (bool royalsCanOpen : {false, true}) {
                    ++combination;
                    SimOptions o;
                    o.deals = 2;
                    o.seed = static_cast<std::uint32_t>(500000 + 1000 * gameType + combination);
                    o.rules = {static_cast<std::int16_t>(gameType), deucesWild, only10s,
                               static_cast<std::int16_t>(royalsAfter), royalsCanOpen};
                    // A strong and an easy seat, seat 0 one of them in every other combination.
                    o.levels = combination % 2 ? std::array{1, 0, 2, 0} : std::array{0, 2, 0, 1};
                    o.search.turnBudget = kQuickBudget;
                    SimResult result;
                    const TraceReport r = CheckTrace(TraceOf(o, &result), RulesOf(o.rules));
                    SCOPED_TRACE(Describe(RulesOf(o.rules)) + ", seed " + std::to_string(o.seed));
                    EXPECT_TRUE(r.discrepancies.empty()) << r.discrepancies.front();
                    EXPECT_TRUE(result.violations.empty()) << result.violations.front();
                    EXPECT_EQ(result.deals, 2);
                    EXPECT_EQ(r.deals, 2);
                    EXPECT_EQ(result.turns, r.turns);
                    EXPECT_EQ(result.plays, r.plays);
                    EXPECT_EQ(result.pickups, r.pickups);
                    EXPECT_EQ(result.tries, r.tries);
                    EXPECT_EQ(result.scores, r.scores);
                    total.strongMoves += r.strongMoves;
                    total.strongOwnChoices += r.strongOwnChoices;
                    total.tries += r.tries;
                    total.triesKept += r.triesKept;
                    total.chosenPickups += r.chosenPickups;
                    total.leadsInsteadOfFollowing += r.leadsInsteadOfFollowing;
                }
    std::printf(
        "game type %d: %ld strong moves, %ld not the classic choice; %ld tries (%ld kept); %ld "
        "pick-ups by choice; %ld leads instead of following\n",
        gameType, total.strongMoves, total.strongOwnChoices, total.tries, total.triesKept,
        total.chosenPickups, total.leadsInsteadOfFollowing);
    // The sweep must have seen the moves the classic strategy never makes.
    EXPECT_GT(total.strongOwnChoices, 0);
    EXPECT_GT(total.tries, total.triesKept);
    EXPECT_GT(total.triesKept, 0);
    if (gameType == 1) {
        EXPECT_GT(total.leadsInsteadOfFollowing, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(GameTypes, StrongSeatsOverEveryRuleCombination, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return "GameType" + std::to_string(info.param); });

// The deal lines of a trace: the cards as dealt.
std::string DealLines(const std::string& trace) {
    std::string deals;
    for (std::size_t at = trace.find("{\"ev\":\"deal\""); at != std::string::npos;
         at = trace.find("{\"ev\":\"deal\"", at + 1))
        deals += trace.substr(at, trace.find('\n', at) - at + 1);
    return deals;
}

TEST(StrongSeats, TheDealsDealtForASeedDoNotDependOnTheLevels) {
    SimOptions classic;
    classic.deals = 6;
    classic.seed = 4711;
    SimOptions strong = classic;
    strong.levels = {1, 1, 0, 1};
    strong.search.turnBudget = kQuickBudget;
    const std::string classicTrace = TraceOf(classic);
    const std::string strongTrace = TraceOf(strong);
    EXPECT_NE(classicTrace, strongTrace) << "the strong seats played as the classic ones";
    EXPECT_EQ(DealLines(classicTrace), DealLines(strongTrace));
}

TEST(StrongSeats, TheSameSeedGivesTheSameGameWithOneThreadOrTwo) {
    SimOptions o;
    o.deals = 3;
    o.seed = 99;
    o.rules.GameType = 2;
    o.rules.Only10s = true;
    o.levels = {0, 1, 1, 0};
    o.search.turnBudget = kurpalotti::testing::SearchBudget(20000);
    const std::string once = TraceOf(o);
    o.search.threads = 2;
    EXPECT_EQ(TraceOf(o), once);
    o.search.threads = 1;
    EXPECT_EQ(TraceOf(o), once);
}

// A stored number that is no level (3 is kept for one to come) plays the classic strategy: the
// trace is the classic one, byte for byte, with no line naming levels.
TEST(StrongSeats, OtherLevelsPlayTheClassicStrategy) {
    SimOptions classic;
    classic.deals = 3;
    classic.seed = 12;
    SimOptions odd = classic;
    odd.levels = {0, 3, -1, 32767};
    EXPECT_EQ(TraceOf(odd), TraceOf(classic));
}

}  // namespace
}  // namespace kurpalotti::sim
