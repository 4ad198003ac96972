// The levels a seat plays at: their stored numbers and names, the moves each level makes in the
// positions of real games, and the easy player's choice.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ai/candidate_moves.h"
#include "ai/easy_player.h"
#include "ai/level_move.h"
#include "ai/levels.h"
#include "ai_rig.h"
#include "game/deal_log.h"

namespace kurpalotti::ai {
namespace {

using testing::GameTypeRules;

TEST(Levels, StoredNumbersNamesAndUnknownValues) {
    struct Stored {
        int stored;
        Level level;
        std::string_view name;
    };
    const Stored stored[] = {
        {0, Level::Classic, "classic"},
        {1, Level::Strong, "strong"},
        {2, Level::Easy, "easy"},
        {3, Level::Classic, "classic"},  // kept for a new level
        {-1, Level::Classic, "classic"},
        {32767, Level::Classic, "classic"},
        {-32768, Level::Classic, "classic"},
    };
    for (const Stored& s : stored) {
        EXPECT_EQ(LevelOf(s.stored), s.level) << s.stored;
        EXPECT_EQ(NameOf(s.stored), s.name) << s.stored;
    }
    // Offered weakest first.
    std::vector<std::string_view> names;
    for (const LevelName& level : Levels())
        names.push_back(level.name);
    EXPECT_EQ(names, (std::vector<std::string_view>{"easy", "classic", "strong"}));

    struct Named {
        std::string_view text;
        std::optional<int> stored;
    };
    const Named named[] = {
        {"easy", 2},   {"classic", 0}, {"strong", 1},    {"2", 2},       {"0", 0},
        {"7", 7},      {"-3", -3},     {"32767", 32767}, {"32768", {}},  {"Easy", {}},
        {"", {}},      {"1x", {}},     {" 1", {}},       {"master", {}},  // not yet a level
        {"easy ", {}}, {"+1", {}},
    };
    for (const Named& n : named)
        EXPECT_EQ(StoredLevelNamed(n.text), n.stored) << "'" << n.text << "'";
}

// Real games under each game type's rules and under odd ones, the seats at every level: every
// move a level makes is one the seat may make there, and the easy seats never pick up a trick
// they could play on.
TEST(Levels, EveryLevelMakesOnlyMovesTheSeatMayMake) {
    RuleSettings odd = GameTypeRules(0);
    odd.DeucesWild = false;
    odd.RoyalsAfter = 9;
    RuleSettings tensOnly = GameTypeRules(1);
    tensOnly.Only10s = true;
    const RuleSettings rules[] = {GameTypeRules(0), GameTypeRules(1), GameTypeRules(2), odd,
                                  tensOnly};
    for (const RuleSettings& r : rules) {
        SCOPED_TRACE("game type " + std::to_string(r.GameType) + ", royals after " +
                     std::to_string(r.RoyalsAfter) + ", only tens " + std::to_string(r.Only10s));
        testing::GamePlan plan;
        plan.rules = r;
        plan.seed = 40 + static_cast<std::uint32_t>(r.GameType);
        plan.deals = 3;
        plan.levels = {2, 1, 0, 2};
        plan.search.turnBudget = 3000;
        std::set<MoveKind> easyKinds;
        int easyDecisions = 0, slips = 0;
        std::uint64_t seed = 0;
        testing::PlayGames(plan, [&](const DealPosition& deal, const TableKnowledge& knowledge) {
            const SeatView view = SeeAs(deal, r, knowledge, Chooser::Computer);
            for (Level level : {Level::Easy, Level::Classic, Level::Strong}) {
                const Move move = *DecideAt(level, view, r, ++seed, plan.search);
                EXPECT_TRUE(MoveAllowed(deal, r, move, false))
                    << "level " << NameOf(static_cast<int>(level)) << ", seat " << deal.currentSeat;
                if (level != Level::Easy) continue;
                ++easyDecisions;
                easyKinds.insert(move.kind);
                if (CanFollow(r, view.topRank, view.hand)) {
                    EXPECT_NE(move.kind, MoveKind::PickUp);
                }
                slips += move != ClassicMove(r, view.hand, view.topRank);
            }
        });
        EXPECT_GT(easyDecisions, 30);
        EXPECT_GT(slips, 0);
        EXPECT_TRUE(easyKinds.count(MoveKind::Play));
        if (r.GameType != 1) {
            EXPECT_TRUE(easyKinds.count(MoveKind::PickUp));
        }
    }
}

// The easy player's move is a function of the view, the rules and the seed; over many seeds it
// lays another play at its rate and the classic strategy's cards otherwise, never a pick-up or
// a try while it may lay cards.
TEST(EasyPlayer, SameSeedSameMoveAndOtherPlaysAtItsRate) {
    int views = 0;
    for (int gameType : {0, 1, 2}) {
        testing::GamePlan plan;
        plan.rules = GameTypeRules(gameType);
        plan.seed = 60 + static_cast<std::uint32_t>(gameType);
        plan.levels = {2, 2, 2, 2};
        testing::PlayGames(plan, [&](const DealPosition& deal, const TableKnowledge& knowledge) {
            const SeatView view = SeeAs(deal, plan.rules, knowledge, Chooser::Computer);
            const Move classic = ClassicMove(plan.rules, view.hand, view.topRank);
            int plays = 0;
            for (const Move& m : CandidateMoves(view, plan.rules))
                plays += m.kind == MoveKind::Play;
            if (classic.kind != MoveKind::Play || plays < 2) return;
            ++views;
            const int slips = EasySlipPercent(plan.rules) * 4;  // of 400 seeds
            int kept = 0;
            constexpr int kSeeds = 400;
            for (std::uint64_t seed = 0; seed < kSeeds; ++seed) {
                const Move move = EasyMove(view, plan.rules, seed);
                ASSERT_EQ(EasyMove(view, plan.rules, seed), move);
                ASSERT_EQ(move.kind, MoveKind::Play);
                kept += move == classic;
                EXPECT_EQ(EasyMove(view, plan.rules, seed, 0), classic);
                EXPECT_NE(EasyMove(view, plan.rules, seed, 100), classic);
            }
            // Within seven standard deviations (at most 10 of 400).
            EXPECT_NEAR(kSeeds - kept, slips, 70);
        });
    }
    EXPECT_GT(views, 10);
}

}  // namespace
}  // namespace kurpalotti::ai
