// Seats whose stored level another player plays: which seats think, when the thinking starts
// (before the turn's pause, so the two overlap), the move it gives being made, and the thinking
// stopped when a new deal, a change of levels or the end makes it pointless.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flow_rig.h"
#include "game/pacing.h"
#include "support/scripted_moves.h"

namespace kurpalotti::flow {
namespace {

using kurpalotti::testing::ScriptedMoves;

class ComputerMovesTest : public FlowTest {
protected:
    ComputerMovesTest() { game.SetComputerMoves(&moves); }
    ~ComputerMovesTest() override { game.SetComputerMoves(nullptr); }

    void SetLevels(std::array<std::int16_t, 4> levels) { Writable(game).frame.AI = levels; }

    // Where `line` first stands in the table's log from `from` on; the log's size if nowhere.
    std::size_t Find(const std::string& line, std::size_t from = 0) const {
        const auto at =
            std::find(table.log.begin() + static_cast<std::ptrdiff_t>(from), table.log.end(), line);
        return static_cast<std::size_t>(at - table.log.begin());
    }

    ScriptedMoves moves{table.log};
};

// Seat 0 has just moved; seat 1 holds a three and a five on a four: the classic strategy lays
// the five.
Layout SeatOneToFollowAFour() {
    return Position({C(3, 3), C(6, 3)}, {C(3, 0), C(5, 0)}, {C(6, 1), C(8, 1)}, {C(6, 2), C(8, 2)},
                    {C(4, 0)});
}

TEST_F(ComputerMovesTest, AThinkingSeatStartsBeforeTheTurnsPauseAndMakesTheMoveItIsGiven) {
    SetLevels({0, 1, 0, 0});
    moves.move = [](const DealPosition&) { return Move{MoveKind::PickUp, 0}; };
    Start(SeatOneToFollowAFour(), 0);
    const std::size_t from = table.log.size();

    EXPECT_TRUE(testing::PlayTurn(game));

    const std::size_t think = Find("Think 1", from);
    const std::size_t pause =
        Find("Sleep " + std::to_string(PauseMilliseconds(kPauseTurn, false, 5)), from);
    const std::size_t take = Find("Take 1", from);
    ASSERT_LT(think, pause) << "no thinking began before the turn's pause";
    ASSERT_LT(pause, take);
    ASSERT_LT(take, table.log.size());
    // The move given, not the classic five: the trick picked up, and said so.
    EXPECT_EQ(Hand(1), (std::vector<Card>{C(3, 0), C(4, 0), C(5, 0)}));
    EXPECT_EQ(Count(kTablePile), 0);
    EXPECT_EQ(events.Count("pickup 1"), 1);
    EXPECT_NE(Find("ShowStatus Pelaaja 2 nostaa kortit...", take), table.log.size());
}

// Two seats left: the end tests count the turn before the decision, and the thinking begun
// before them already counted it, so that it is the decision the seat will take.
TEST_F(ComputerMovesTest, TheThinkingSeesTheStallCountTheDecisionWillSee) {
    SetLevels({0, 1, 0, 0});
    Start(Position({C(3, 3)}, {C(5, 0), C(9, 0)}, {}, {}, {C(4, 0)}), 0);
    Writable(game).stallCount = 6;

    EXPECT_TRUE(testing::PlayTurn(game));

    EXPECT_EQ(moves.stallCountsThought, std::vector<int>{7});
    EXPECT_EQ(moves.stallCountsTaken, std::vector<int>{7});
    EXPECT_EQ(Hand(1), std::vector<Card>{C(9, 0)}) << "the classic move when none is given";
}

// Stored levels: those the computer moves play think (here 1 and 2), and are told the seat's
// level; 0 and any other number play the classic strategy; seat 0 is the human's unless the
// demo plays it. The seats that play the classic strategy are told at every deal.
TEST_F(ComputerMovesTest, TheStoredLevelsChooseTheSeatsThatThink) {
    struct Case {
        std::array<std::int16_t, 4> levels;
        bool demo;
        std::array<bool, 4> thinks;
        std::array<bool, 4> classic;
    };
    const Case cases[] = {
        {{1, 0, 7, 1}, false, {false, false, false, true}, {false, true, true, false}},
        {{1, 0, 7, 1}, true, {true, false, false, true}, {false, true, true, false}},
        {{0, 1, 1, -1}, true, {false, true, true, false}, {true, false, false, true}},
        {{2, 2, 3, 1}, true, {true, true, false, true}, {false, false, true, false}},
        {{0, 0, 0, 0}, false, {false, false, false, false}, {false, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.levels) + (c.demo ? " in a demo" : ""));
        SetLevels(c.levels);
        Writable(game).demoMode = c.demo;
        testing::ResetDeal(game);
        testing::DealCards(game);
        EXPECT_EQ(moves.classic, c.classic);
        for (int seat = 0; seat < kSeats; ++seat) {
            // The turn passes from the seat before to this one, which can follow.
            Start(Position({C(3, 3), C(5, 3)}, {C(3, 0), C(5, 0)}, {C(3, 1), C(5, 1)},
                           {C(3, 2), C(5, 2)}, {C(4, 0)}),
                  (seat + 3) % 4);
            const std::size_t from = table.log.size();
            moves.levelsThought.clear();
            moves.levelsTaken.clear();
            testing::PlayTurn(game);
            if (c.thinks[seat]) {
                EXPECT_EQ(moves.levelsThought, std::vector<int>{c.levels[seat]});
                EXPECT_EQ(moves.levelsTaken, std::vector<int>{c.levels[seat]});
            }
            EXPECT_EQ(Find("Think " + std::to_string(seat), from) < table.log.size(),
                      c.thinks[seat])
                << "seat " << seat;
            EXPECT_EQ(Find("Take " + std::to_string(seat), from) < table.log.size(), c.thinks[seat])
                << "seat " << seat;
        }
    }
}

// A window command arrives at the event pump right after the thinking has begun. A new game
// or the demo switched leaves the deal: the thinking stops and the turn ends the classic way at
// once. A change of levels in the settings dialog stops it too; a seat still thinking then
// thinks again. A change of names alone leaves it be.
TEST_F(ComputerMovesTest, ACommandDuringTheThinkingStopsItWhenItIsNoLongerWanted) {
    struct Case {
        const char* name;
        std::function<void(Game&)> command;
        bool cancelled;
        bool taken;  // the seat still takes a thought-out move
    };
    const auto settingsWith = [](Game& g, auto change) {
        Settings settings = SettingsOf(g.state());
        change(settings);
        g.ApplySettings(settings);
    };
    const Case cases[] = {
        {"new game", [](Game& g) { g.NewGame(); }, true, false},
        {"demo", [](Game& g) { g.ToggleDemo(); }, true, false},
        {"seat 1 made classic",
         [&](Game& g) { settingsWith(g, [](Settings& s) { s.frame.AI[1] = 0; }); }, true, false},
        {"seat 2 made strong",
         [&](Game& g) { settingsWith(g, [](Settings& s) { s.frame.AI[2] = 1; }); }, true, true},
        {"a name changed",
         [&](Game& g) { settingsWith(g, [](Settings& s) { s.names[3] = "Ville"; }); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLevels({0, 1, 0, 0});
        Writable(game).demoMode = false;
        Writable(game).newDealPending = false;
        Start(SeatOneToFollowAFour(), 0);
        const std::size_t from = table.log.size();
        bool sent = false;
        inject = [&] {
            if (!sent) {
                if (Find("Think 1", from) == table.log.size()) return;
                sent = true;
                c.command(game);
            } else if (Find("DealBegins", from) < table.log.size()) {
                throw testing::ProgramEnded{};  // the demo would play on: the case has been seen
            }
        };
        // Seat 1's turn inside the loop, busy as in the window, up to the human's move or the
        // next deal.
        try {
            game.RunGame();
        } catch (const testing::ProgramEnded&) {
        }
        inject = nullptr;

        ASSERT_TRUE(sent);
        const std::size_t think = Find("Think 1", from);
        const std::size_t deal = Find("DealBegins", from);
        const std::size_t take = Find("Take 1", from);
        EXPECT_EQ(Find("Cancel", think) < std::min(take, deal), c.cancelled);
        EXPECT_EQ(take < deal, c.taken);
        // Seat 1 moved before any new deal: the classic five when no move was taken.
        const std::size_t play = static_cast<std::size_t>(
            std::find(events.lines.begin(), events.lines.end(), "play 1") - events.lines.begin());
        const std::size_t dealt = static_cast<std::size_t>(
            std::find(events.lines.begin(), events.lines.end(), "deal") - events.lines.begin());
        EXPECT_LT(play, dealt);
        events.lines.clear();
        Writable(game).demoMode = false;
    }
}

TEST_F(ComputerMovesTest, TheEndOfTheProgramStopsTheThinking) {
    SetLevels({0, 1, 0, 0});
    Start(SeatOneToFollowAFour(), 0);
    const std::size_t from = table.log.size();
    inject = [&] {
        if (Find("Think 1", from) < table.log.size()) game.ShutDown();
    };
    EXPECT_THROW(testing::PlayTurn(game), testing::ProgramEnded);
    const std::size_t cancel = Find("Cancel", Find("Think 1", from));
    EXPECT_LT(cancel, Find("EndProgram 0", from));
    EXPECT_EQ(Find("Take 1", from), table.log.size());
}

}  // namespace
}  // namespace kurpalotti::flow
