// Window commands that arrive while the game is busy: they run inside an event pump of the
// running turn. New Game, Demo and a change of rules only ask for a new deal, which the running
// loop deals once the turn in progress is over; Exit ends the program there and then.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "flow_rig.h"
#include "game/deal_log.h"
#include "support/game_access.h"
#include "support/locale.h"

namespace kurpalotti::flow {
namespace {

class ReentryTest : public FlowTest {
protected:
    // Runs a window command inside the pump and checks that it did no more than ask for a new
    // deal: no card moved, nothing dealt or drawn, no pause. Marks the moment in the events.
    void Deliver(const std::function<void()>& command, const std::string& name) {
        EXPECT_FALSE(game.Idle()) << "the game is busy while a turn runs";
        const std::size_t log = table.log.size();
        const std::size_t reports = events.lines.size();
        const PileTable piles = Writable(game).piles;
        command();
        EXPECT_TRUE(Writable(game).newDealPending) << name;
        for (const std::string& line : LogSince(log))
            EXPECT_TRUE(line == "SetHumanInput off" || line.starts_with("ShowStatus "))
                << name << " did more than ask for a new deal: " << line;
        EXPECT_EQ(events.lines.size(), reports) << name << " played or dealt inside the pump";
        EXPECT_EQ(Writable(game).piles, piles) << name;
        events.lines.push_back("> " + name);
    }

    // The game's reports after the marker `name`, up to and including the next deal, keeping
    // the turns' ends, the moves and the deals.
    std::vector<std::string> ReportsAfter(const std::string& name) const {
        std::vector<std::string> kept;
        auto it = std::find(events.lines.begin(), events.lines.end(), "> " + name);
        if (it == events.lines.end()) return {"(never delivered)"};
        for (++it; it != events.lines.end(); ++it) {
            const std::string& line = *it;
            if (line == "after" || line == "deal" || line.starts_with("play ") ||
                line.starts_with("pickup ") || line.starts_with("pass "))
                kept.push_back(line);
            if (line == "deal") break;
        }
        return kept;
    }

    int AfterTurnsBetween(const std::string& marker, const std::string& until) const {
        auto it = std::find(events.lines.begin(), events.lines.end(), "> " + marker);
        int n = 0;
        for (; it != events.lines.end() && *it != until; ++it)
            if (*it == "after") ++n;
        return n;
    }

    void ExpectWaitingForTheHuman() {
        EXPECT_TRUE(game.Idle());
        EXPECT_EQ(Writable(game).currentSeat, 0);
        EXPECT_TRUE(table.humanInput);
        EXPECT_FALSE(Writable(game).newDealPending);
        EXPECT_FALSE(Writable(game).dealOver);
    }
};

// Seat 0 has just moved; seat 1 plays its six on the five; the Deck still holds cards.
Layout SeatOnePlaysNext() {
    return WithDeckOf(
        Position({C(3, 3), C(4, 3), C(8, 3)}, {C(6, 0), C(9, 0), C(12, 0)},
                 {C(3, 1), C(7, 1), C(13, 1)}, {C(4, 2), C(11, 2), C(12, 2)}, {C(5, 0)}),
        10);
}

TEST_F(ReentryTest, NewGameOrAChangeOfRulesDuringAComputerTurnDealsAfterTheTurn) {
    struct Case {
        const char* what;
        bool newGame;
        std::array<std::int32_t, 4> scores;
    };
    const Case cases[] = {
        {"New Game", true, {0, 0, 0, 0}},
        {"a change of rules", false, {2, 3, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.lines.clear();
        Start(SeatOnePlaysNext(), 0);
        Writable(game).scores = {2, 3, 1, 0};
        bool delivered = false;
        inject = [&] {
            if (delivered || Writable(game).currentSeat != 1) return;
            delivered = true;
            Deliver(
                [&] {
                    if (c.newGame) {
                        game.NewGame();
                    } else {  // what the settings dialog does when accepted during play
                        Writable(game).rules.GameType = 2;
                        Writable(game).newDealPending = true;
                    }
                },
                c.what);
        };

        game.RunGame();

        ASSERT_TRUE(delivered);
        // Seat 1's turn runs to its end on the old deal, then the new deal is dealt.
        EXPECT_EQ(ReportsAfter(c.what), (std::vector<std::string>{"play 1", "after", "deal"}));
        EXPECT_EQ(events.Count("deal"), 1) << "one loop, one new deal";
        EXPECT_EQ(Writable(game).scores, c.scores);
        ExpectWaitingForTheHuman();
        inject = nullptr;
    }
}

TEST_F(ReentryTest, DemoSwitchedOnDuringATurnAndOffAgain) {
    Start(SeatOnePlaysNext(), 0);
    int phase = 0;
    std::size_t demoStatuses = 0, demoLog = 0;
    std::size_t demoStatusesEnd = 0, demoLogEnd = 0;
    inject = [&] {
        if (phase == 0 && Writable(game).currentSeat == 1) {
            phase = 1;
            Deliver([&] { game.ToggleDemo(); }, "demo on");
            EXPECT_TRUE(Writable(game).demoMode);
            EXPECT_TRUE(table.demoChecked);
            demoStatuses = table.statuses.size();
            demoLog = table.log.size();
        } else if (phase == 1 && events.Count("deal") == 1 && events.Count("after") >= 4 &&
                   table.dealMenusEnabled) {
            // A few turns into the demo's deal.
            phase = 2;
            demoStatusesEnd = table.statuses.size();
            demoLogEnd = table.log.size();
            Deliver([&] { game.ToggleDemo(); }, "demo off");
            EXPECT_FALSE(Writable(game).demoMode);
            EXPECT_FALSE(table.demoChecked);
        }
    };

    game.RunGame();

    ASSERT_EQ(phase, 2);
    EXPECT_EQ(AfterTurnsBetween("demo on", "deal"), 1) << "the turn in progress ends first";
    EXPECT_EQ(AfterTurnsBetween("demo off", "deal"), 1) << "the turn in progress ends first";
    EXPECT_EQ(events.Count("deal"), 2);
    // While the demo ran, only its own text reached the status line and the human was never
    // asked to move.
    const std::vector<std::string> duringDemo(table.statuses.begin() + demoStatuses,
                                              table.statuses.begin() + demoStatusesEnd);
    EXPECT_EQ(duringDemo, std::vector<std::string>{std::string(Locale::DemoRunning)});
    for (std::size_t i = demoLog; i < demoLogEnd; ++i)
        EXPECT_NE(table.log[i], "SetHumanInput on");
    ExpectWaitingForTheHuman();
    EXPECT_EQ(Writable(game).scores, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
}

TEST_F(ReentryTest, DemoStartedWhileTheHumanIsToMovePlaysDealAfterDealUntilSwitchedOff) {
    game.StartUp();
    ASSERT_TRUE(game.Idle());
    const DealPosition before = game.state();
    const std::size_t statuses = table.statuses.size();
    const std::size_t log = table.log.size();
    const int dealsBefore = events.Count("deal");
    std::size_t statusesEnd = 0, logEnd = 0;
    bool switchedOff = false;
    std::array<std::int32_t, 4> afterFirstDeal{-1, -1, -1, -1};
    inject = [&] {
        if (table.messages.size() == 1 && afterFirstDeal[0] < 0)
            afterFirstDeal = Writable(game).scores;
        if (switchedOff || table.messages.size() < 2 || !table.dealMenusEnabled) return;
        switchedOff = true;
        statusesEnd = table.statuses.size();
        logEnd = table.log.size();
        Deliver([&] { game.ToggleDemo(); }, "demo off");
    };

    game.ToggleDemo();

    ASSERT_TRUE(switchedOff) << "two demo deals were played to their end";
    // The first deal of the game the demo started counts in full.
    ASSERT_FALSE(events.finalPlaces.empty());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(afterFirstDeal[i], 4 - events.finalPlaces[0][i]) << "seat " << i;
    EXPECT_GE(events.Count("deal") - dealsBefore, 3);
    const std::vector<std::string> duringDemo(table.statuses.begin() + statuses,
                                              table.statuses.begin() + statusesEnd);
    ASSERT_FALSE(duringDemo.empty());
    for (const std::string& text : duringDemo)
        EXPECT_EQ(text, Locale::DemoRunning);
    for (std::size_t i = log; i < logEnd; ++i)
        EXPECT_NE(table.log[i], "SetHumanInput on");
    for (const auto& box : table.messages)
        EXPECT_EQ(box.caption, "Pistetilanne");
    // The turn under way ends, and the human's game put aside by the demo is back as it was,
    // with no deal dealt for it: one turn more opens the human's decision.
    EXPECT_EQ(AfterTurnsBetween("demo off", "deal"), 2);
    ExpectWaitingForTheHuman();
    EXPECT_FALSE(Writable(game).demoMode);
    EXPECT_TRUE(SamePosition(game.state(), before));
    EXPECT_EQ(Writable(game).scores, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
}

// Exit delivered at some depth of the running game.
struct ExitCase {
    const char* what;
    Layout layout;
    int mover;
    bool deal;  // a new deal is pending when the loop starts
    std::function<bool(const GameState&, const RecordingTable&)> when;
};

class ExitTest : public ReentryTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitTest, ExitEndsTheProgramAtOnceWithTheSettingsSaved) {
    const ExitCase& c = GetParam();
    Start(c.layout, c.mover);
    Writable(game).newDealPending = c.deal;
    Writable(game).pileTitles[3] = "Pekka";
    std::size_t log = 0, reports = 0;
    bool delivered = false;
    inject = [&] {
        if (delivered || !c.when(Writable(game), table)) return;
        delivered = true;
        log = table.log.size();
        reports = events.lines.size();
        game.ShutDown();
        ADD_FAILURE() << "ShutDown returned";
    };

    EXPECT_THROW(game.RunGame(), ProgramEnded);

    ASSERT_TRUE(delivered);
    EXPECT_EQ(LogSince(log), (std::vector<std::string>{"ReleaseCards", "EndProgram 0"}));
    EXPECT_EQ(events.lines.size(), reports) << "the game went on after Exit";
    EXPECT_EQ(KeysIn(store), AllKeys());
    EXPECT_EQ(store.Read("Players", "Name3"), "Pekka");
    EXPECT_GE(store.commits, 1);
}

bool AnyMarked(const Pile& pile) {
    for (int i = 0; i < CountCards(pile); ++i)
        if (pile.marks[i] == kSelected) return true;
    return false;
}

INSTANTIATE_TEST_SUITE_P(
    AnyDepth, ExitTest,
    ::testing::Values(ExitCase{"WhileTheCardsAreDealt", SeatOnePlaysNext(), 0, true,
                               [](const GameState& s, const RecordingTable& t) {
                                   const int deck = CountCards(s.piles[kDeck]);
                                   return !t.dealMenusEnabled && deck > 32 && deck < 52;
                               }},
                      ExitCase{"WhileAComputerSeatPlays", SeatOnePlaysNext(), 0, false,
                               [](const GameState& s, const RecordingTable&) {
                                   return s.currentSeat == 1 && AnyMarked(s.piles[1]);
                               }},
                      ExitCase{
                          "WhileTheTableBurns",
                          Position({C(3, 3), C(4, 3)}, {C(3, 0), C(4, 0)}, {C(3, 1), C(4, 1)},
                                   {C(3, 2), C(4, 2)}, {C(5, 0), C(10, 0)}),
                          1, false,
                          [](const GameState&, const RecordingTable& t) { return t.trashVisible; }},
                      ExitCase{"WhileASeatPicksUp",
                               Position({C(3, 3), C(4, 3)}, {C(3, 0), C(4, 0)}, {C(4, 1), C(6, 1)},
                                        {C(3, 2), C(4, 2)}, {C(13, 0), C(12, 0)}),
                               1, false,
                               [](const GameState& s,
                                  const RecordingTable&) { return CountCards(s.piles[2]) == 3; }}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.what); });

// The last turn of a deal: seats 0 and 2 are out, seat 3 has just played its last card, and
// seat 1, alone with cards, takes the trick. A command may arrive anywhere in that turn.
struct LastTurnCase {
    const char* what;
    enum { None, NewGame, RulesChange } command;
    bool duringPickUp;  // else at the turn's first pump
    std::array<std::int32_t, 4> scores;
    bool scoreBox;
};

class LastTurnTest : public ReentryTest, public ::testing::WithParamInterface<LastTurnCase> {
protected:
    void StartLastTurn() {
        Start(Position({}, {C(3, 0), C(4, 0)}, {}, {}, {C(5, 1), C(7, 1)}), 3);
        Writable(game).places = {1, 0, 2, 0};
        Writable(game).nextPlace = 3;
    }
};

TEST_P(LastTurnTest, ANewGameAskedForInTheLastTurnLeavesTheDealUnscored) {
    const LastTurnCase& c = GetParam();
    StartLastTurn();
    Writable(game).scores = {1, 1, 1, 1};
    bool delivered = c.command == LastTurnCase::None;
    inject = [&] {
        if (delivered) return;
        if (c.duringPickUp && CountCards(Writable(game).piles[1]) != 3) return;
        delivered = true;
        Deliver(
            [&] {
                if (c.command == LastTurnCase::NewGame) {
                    game.NewGame();
                } else {
                    Writable(game).rules.GameType = 2;
                    Writable(game).newDealPending = true;
                }
            },
            c.what);
    };

    game.RunGame();

    ASSERT_TRUE(delivered);
    EXPECT_EQ(Writable(game).scores, c.scores);
    if (c.scoreBox) {
        ASSERT_EQ(table.messages.size(), 1u);
        EXPECT_EQ(table.messages[0].text,
                  "Nimi\t\tPisteet\r\n\r\nPelaaja 1\t\t4\r\nPelaaja 3\t\t3\r\nPelaaja 4\t\t2\r\n"
                  "Pelaaja 2\t\t1\r\n");
    } else {
        EXPECT_TRUE(table.messages.empty()) << "no score box for an abandoned deal";
    }
    EXPECT_EQ(events.Count("deal"), 1);
    ExpectWaitingForTheHuman();

    // The next deal that ends counts again: 3, 0, 2 and 1 points.
    inject = nullptr;
    table.messages.clear();
    StartLastTurn();
    game.RunGame();
    EXPECT_EQ(Writable(game).scores[0], c.scores[0] + 3);
    EXPECT_EQ(Writable(game).scores[1], c.scores[1] + 0);
    EXPECT_EQ(Writable(game).scores[2], c.scores[2] + 2);
    EXPECT_EQ(Writable(game).scores[3], c.scores[3] + 1);
    EXPECT_EQ(table.messages.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, LastTurnTest,
    ::testing::Values(
        LastTurnCase{"NoCommand", LastTurnCase::None, false, {4, 1, 3, 2}, true},
        LastTurnCase{"NewGameAtTheStart", LastTurnCase::NewGame, false, {0, 0, 0, 0}, false},
        LastTurnCase{"NewGameDuringThePickUp", LastTurnCase::NewGame, true, {0, 0, 0, 0}, false},
        LastTurnCase{
            "ChangeOfRulesAtTheStart", LastTurnCase::RulesChange, false, {4, 1, 3, 2}, true}),
    [](const ::testing::TestParamInfo<LastTurnCase>& info) {
        return std::string(info.param.what);
    });

}  // namespace
}  // namespace kurpalotti::flow
