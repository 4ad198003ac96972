// The strong player at the window's table: the move it hands over is the decision of what the
// seat knows and of its turn's seed, whatever was thought, stopped or advised before; stopping
// takes no time; advice does not move the computer's decisions; and levels other than 1 leave
// the game exactly as the classic strategy plays it.
#include "ai/strong_moves.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ai/candidate_moves.h"
#include "ai/level_move.h"
#include "ai_rig.h"
#include "game/deal_driver.h"
#include "game/flow/flow_rig.h"
#include "game/headless.h"
#include "support/search_budget.h"

namespace kurpalotti::ai {
namespace {

using Clock = std::chrono::steady_clock;

SearchSettings Quick(int threads) {
    SearchSettings search;
    search.threads = threads;
    search.turnBudget = kurpalotti::testing::SearchBudget(4000);
    return search;
}

// A search that would go on for hours: only a stop ends it.
SearchSettings Endless() {
    SearchSettings search;
    search.threads = 2;
    search.turnBudget = 1'000'000'000'000;
    search.maxDeals = 1'000'000'000;
    search.pruneMargin = 0;
    return search;
}

constexpr int kStrong = static_cast<int>(Level::Strong);  // the stored level these seats play
constexpr std::uint32_t kSeed = 31;

// What the game does with the computer players at a decision of a seat at `level` (stored), in
// some order; it returns the move handed over. `earlier` is the last position a decision was
// taken in.
using Timing = std::function<std::optional<Move>(StrongMoves&, const DealPosition& now,
                                                 const DealPosition& earlier, const RuleSettings&,
                                                 int level)>;

// Two deals under `rules` with seat 1 strong and seat 3 easy, the others classic. At every
// decision of seats 1 and 3 `timing` gets the move from the computer players, which must be the
// decision of what that seat knows, at its level, and of the turn's seed; a pure call works it
// out beside it. Returns the number of decisions checked.
int PlayAndCheck(const RuleSettings& rules, const Timing& timing) {
    const std::array<int, kSeats> levels{0, kStrong, 0, static_cast<int>(Level::Easy)};
    const std::array<bool, kSeats> classic{true, false, true, false};
    StrongMoves moves(Quick(2));
    moves.Seed(kSeed);
    TableKnowledge knowledge(rules);
    knowledge.SetClassicSeats(classic);
    ObserverFan listeners{&moves, &knowledge};
    ObservedTable table(listeners);
    Random random(kSeed);
    // The seeds the simulator draws for the same seed: one per decision taken.
    SearchRandom seeds(0x6B75727061ull ^ kSeed);
    DealPosition deal, earlier;
    DealDriver driver(deal, rules, table);
    std::array<std::int32_t, kSeats> scores{};
    int checked = 0;
    const auto choose = [&](const DealPosition& at) -> std::optional<Move> {
        if (classic[at.currentSeat]) return std::nullopt;
        const SeatView view = SeeAs(at, rules, knowledge, Chooser::Computer);
        const int level = levels[at.currentSeat];
        const std::optional<Move> expected =
            DecideAt(LevelOf(level), view, rules, seeds.Next(), Quick(1));
        const std::optional<Move> taken = timing(moves, at, earlier, rules, level);
        EXPECT_EQ(taken, expected) << "decision " << checked;
        ++checked;
        earlier = at;
        return expected;
    };
    for (int d = 0; d < 2; ++d) {
        moves.DealBegins(rules, classic);
        driver.Deal(random);
        earlier = deal;
        while (driver.PlayTurn(choose)) {
        }
        driver.Score(scores);
    }
    return checked;
}

TEST(StrongMoves, TheMoveHandedOverIsTheSeatsDecisionWhateverCameBefore) {
    const auto waitIdle = [](StrongMoves& m) {
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (m.Thinking() && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    };
    struct Case {
        const char* name;
        Timing timing;
    };
    const Case cases[] = {
        {"asked at once", [](StrongMoves& m, const DealPosition& now, const DealPosition&,
                             const RuleSettings& r, int level) { return m.Take(now, r, level); }},
        {"thought out before it is asked",
         [&](StrongMoves& m, const DealPosition& now, const DealPosition&, const RuleSettings& r,
             int level) {
             m.Think(now, r, level);
             std::this_thread::sleep_for(std::chrono::milliseconds(1));
             waitIdle(m);
             return m.Take(now, r, level);
         }},
        {"thought for another position",
         [](StrongMoves& m, const DealPosition& now, const DealPosition& earlier,
            const RuleSettings& r, int level) {
             m.Think(earlier, r, level);
             return m.Take(now, r, level);
         }},
        {"stopped and asked again",
         [](StrongMoves& m, const DealPosition& now, const DealPosition&, const RuleSettings& r,
            int level) {
             m.Think(now, r, level);
             m.Cancel();
             return m.Take(now, r, level);
         }},
        {"advice asked meanwhile",
         [](StrongMoves& m, const DealPosition& now, const DealPosition&, const RuleSettings& r,
            int level) {
             m.Think(now, r, level);
             m.Advise(now, r);
             return m.Take(now, r, level);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int gameType : {0, 1}) {
            SCOPED_TRACE("game type " + std::to_string(gameType));
            EXPECT_GT(PlayAndCheck(testing::GameTypeRules(gameType), c.timing), 10);
        }
    }
}

TEST(StrongMoves, AStopEndsTheThinkingAtOnceAndSoDoesTheEnd) {
    // A decision with moves to weigh: the first deal's opening seat.
    const RuleSettings rules;
    DealPosition deal;
    Random random(kSeed);
    auto moves = std::make_unique<StrongMoves>(Endless());
    TableKnowledge knowledge(rules);
    ObserverFan listeners{moves.get(), &knowledge};
    ObservedTable table(listeners);
    DealDriver driver(deal, rules, table);
    moves->DealBegins(rules, {true, true, true, true});
    driver.Deal(random);
    for (bool found = false; !found;) {
        ASSERT_EQ(driver.StartTurn(false), TurnEnd::Moved);
        const SeatView view = SeeAs(deal, rules, knowledge, Chooser::Computer);
        found = CandidateMoves(view, rules).size() > 1;
        if (!found) driver.Move(std::nullopt);
    }
    const auto waitFor = [&](bool thinking) {
        const auto start = Clock::now();
        while (moves->Thinking() != thinking && Clock::now() - start < std::chrono::seconds(5))
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        return Clock::now() - start;
    };

    moves->Think(deal, rules, kStrong);
    waitFor(true);
    ASSERT_TRUE(moves->Thinking());
    moves->Cancel();
    EXPECT_LT(waitFor(false), std::chrono::milliseconds(500));
    EXPECT_EQ(moves->Thoughts(), 0);

    moves->Think(deal, rules, kStrong);
    waitFor(true);
    ASSERT_TRUE(moves->Thinking());
    const auto start = Clock::now();
    moves.reset();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
}

// The same advice for the same position, the decision of what the human's seat knows with a seed
// of its own; the computer's decisions are drawn as if it had never been asked.
TEST(StrongMoves, AdviceIsTheSeatsOwnDecisionAndStaysTheSameForTheSamePosition) {
    const RuleSettings rules;
    const std::array<bool, kSeats> classic{false, true, true, true};
    StrongMoves moves(Quick(2));
    moves.Seed(kSeed);
    TableKnowledge knowledge(rules);
    knowledge.SetClassicSeats(classic);
    ObserverFan listeners{&moves, &knowledge};
    ObservedTable table(listeners);
    Random random(kSeed);
    SearchRandom seeds(0x7669686A65ull ^ kSeed);
    DealPosition deal;
    DealDriver driver(deal, rules, table);
    moves.DealBegins(rules, classic);
    driver.Deal(random);
    int advised = 0;
    // Every seat plays the classic strategy; at seat 0's decisions the advice is asked for.
    const auto adviseAndPlayOn = [&](const DealPosition& at) -> std::optional<Move> {
        if (at.currentSeat != 0) return std::nullopt;
        const SeatView view = SeeAs(at, rules, knowledge, Chooser::Human);
        if (ChoiceIsOpen(view, rules)) {
            const std::optional<Move> expected = ChooseMove(view, rules, seeds.Next(), Quick(1));
            EXPECT_EQ(moves.Advise(at, rules), expected);
            EXPECT_EQ(moves.Advise(at, rules), expected) << "asked again";
            ++advised;
        }
        return std::nullopt;
    };
    while (driver.PlayTurn(adviseAndPlayOn)) {
    }
    EXPECT_GT(advised, 3);
}

// Level 0 and any number that is no level (3 is kept for one to come) are the classic strategy:
// the game with the computer players at the table plays, shows and paces every move as the game
// without them.
TEST(StrongMoves, NumbersThatAreNoLevelChangeNothingInTheGame) {
    const auto play = [](std::optional<std::array<std::int16_t, 4>> levels) {
        flow::Relay relay;
        kurpalotti::testing::MemoryStore store;
        Game game(relay, store);
        kurpalotti::testing::RecordingTable table(kurpalotti::testing::Writable(game));
        relay.to = &table;
        kurpalotti::testing::LoadInto(store, kurpalotti::testing::Writable(game));
        StrongMoves strong(Quick(2));
        flow::EventLog events;
        game.SetObserver(&events);
        if (levels) {
            game.SetComputerMoves(&strong);
            kurpalotti::testing::Writable(game).frame.AI = *levels;
        }
        game.Seed(kSeed);
        kurpalotti::testing::Writable(game).demoMode = true;
        table.onPump = [&] {
            if (events.Count("end") == 3) throw kurpalotti::testing::ProgramEnded{};
        };
        try {
            game.NewGame();
            game.RunGame();
        } catch (const kurpalotti::testing::ProgramEnded&) {
        }
        game.SetComputerMoves(nullptr);
        std::vector<std::string> record = table.log;
        record.insert(record.end(), events.lines.begin(), events.lines.end());
        return record;
    };
    const std::vector<std::string> classic = play(std::nullopt);
    ASSERT_GT(std::count(classic.begin(), classic.end(), "end"), 2);
    for (const auto& levels :
         {std::array<std::int16_t, 4>{0, 0, 0, 0}, std::array<std::int16_t, 4>{7, -1, 3, 0}}) {
        SCOPED_TRACE(::testing::PrintToString(levels));
        EXPECT_TRUE(play(levels) == classic);
    }
    // And a strong seat or easy seats do play otherwise.
    EXPECT_FALSE(play(std::array<std::int16_t, 4>{0, 1, 0, 0}) == classic);
    EXPECT_FALSE(play(std::array<std::int16_t, 4>{2, 0, 2, 2}) == classic);
}

}  // namespace
}  // namespace kurpalotti::ai
