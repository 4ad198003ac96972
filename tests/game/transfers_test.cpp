// The visible card movements: each card shown leaving and arriving with its pauses, a play shown
// before and after it moves, and the pauses scaled by the speed.
#include "game/deal_engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/headless.h"
#include "support/recording_table.h"

namespace kurpalotti {
namespace {

using ::testing::ElementsAre;
using testing::RecordingTable;

std::vector<Card> CardsOf(const Pile& pile) {
    return {pile.cards.begin(), pile.cards.begin() + CountCards(pile)};
}

void Put(Pile& pile, std::initializer_list<Card> cards,
         std::initializer_list<CardMark> marks = {}) {
    pile = PileHolding(cards);
    std::copy(marks.begin(), marks.end(), pile.marks.begin());
}

TEST(PauseMilliseconds, RoundsHalfToEvenTwice) {
    struct Case {
        int base;
        bool debug;
        int speed;
        int ms;
    };
    const Case cases[] =
        {
            {250, false, 5, 50},    {250, false, 1, 250},
            {250, true, 1, 125},    {250, false, 3, 83},
            {1500, false, 5, 300},  {1500, true, 5, 150},
            {250, true, 2, 62},   // 125 / 2 = 62.5 goes down to the even 62
            {750, true, 2, 188},  // 375 / 2 = 187.5 goes up to the even 188
            {1, true, 1, 0},      // half of 1 is 0.5, which rounds to 0
            {3, true, 1, 2},      // half of 3 is 1.5, which rounds to 2
            {1600, false, 10, 160}, {1000, false, 7, 143},
            {250, false, 0, 250},  // a speed below 1 never divides by zero
            {250, false, -4, 250},
        };
    for (const Case& c : cases)
        EXPECT_EQ(PauseMilliseconds(c.base, c.debug, c.speed), c.ms)
            << c.base << (c.debug ? " debug" : "") << " speed " << c.speed;
}

// The engine's table, written down: pumps, pauses as the sleeps they become, and redraws.
struct LoggedTable : NoTable {
    GameState& game;
    RecordingTable& log;
    void PumpEvents() { log.PumpEvents(); }
    void Pause(int baseTime) {
        log.Sleep(PauseMilliseconds(baseTime, game.frame.debugMode, game.frame.Speed));
    }
    void DrawPile(int index) { log.DrawPile(index); }
    void CardsLeave(int from, int to, int n, bool sorted) { log.CardsLeave(from, to, n, sorted); }
};

class TransfersTest : public ::testing::Test {
protected:
    GameState game;
    RecordingTable table{game};
    LoggedTable shown{{}, game, table};
    DealEngine<LoggedTable> engine{game, game.rules, shown};
};

TEST_F(TransfersTest, PauseSleepsTheScaledTime) {
    game.frame.Speed = 3;
    shown.Pause(250);
    EXPECT_THAT(table.log, ElementsAre("Sleep 83"));
}

TEST_F(TransfersTest, ZeroCardsNeitherMoveNorRedraw) {
    Put(game.piles[kDeck], {1, 2, 3});
    for (int n : {0, -1})
        engine.TransferTop(kDeck, 0, n, true);
    EXPECT_TRUE(table.log.empty());
    EXPECT_EQ(table.pumps, 0);
    EXPECT_EQ(CountCards(game.piles[kDeck]), 3);
}

TEST_F(TransfersTest, PickingUpSortsTheHandAndRedrawsAfterEachCard) {
    Put(game.piles[kTablePile], {20, 8, 33});
    Put(game.piles[0], {9, 40}, {1, 1});
    engine.TransferTop(kTablePile, 0, 3, true);
    EXPECT_EQ(CountCards(game.piles[kTablePile]), 0);
    EXPECT_THAT(CardsOf(game.piles[0]), ElementsAre(8, 9, 20, 33, 40));
    EXPECT_TRUE(std::all_of(game.piles[0].marks.begin(), game.piles[0].marks.end(),
                            [](CardMark m) { return m == 0; }));
    EXPECT_THAT(table.draws, ElementsAre(5, 0, 5, 0, 5, 0));
    // Each card: a pause, the source redrawn, the card told on its way, a pause (its glide),
    // the destination redrawn.
    EXPECT_THAT(std::vector<std::string>(table.log.begin(), table.log.begin() + 5),
                ElementsAre("Sleep 50", "DrawPile 5", "CardsLeave 5 0 1 sorted", "Sleep 50",
                            "DrawPile 0"));
    EXPECT_EQ(table.pumps, 3 * 7);
}

TEST_F(TransfersTest, TryingTheDeckLeavesTheCardOnTopUnsorted) {
    Put(game.piles[kDeck], {30, 2});
    Put(game.piles[kTablePile], {44});
    engine.TransferTop(kDeck, kTablePile, 1, false);
    EXPECT_THAT(CardsOf(game.piles[kTablePile]), ElementsAre(44, 2));
    EXPECT_EQ(TopCard(game.piles[kTablePile]), 2);
}

// Dealing twenty cards one at a time spends 20 x 2 x 50 ms at the default speed.
TEST_F(TransfersTest, ADealOfTwentyCardsPausesTwoSeconds) {
    Random random(3);
    FillAndShuffle(game.piles[kDeck], random);
    for (int round = 0; round < 5; ++round)
        for (int seat = 0; seat < 4; ++seat)
            engine.TransferTop(kDeck, seat, 1, true);
    EXPECT_EQ(table.sleptMilliseconds, 2000);
    EXPECT_EQ(CountCards(game.piles[kDeck]), 32);
    // Every card is told on its way once, in the pause before its seat's hand is drawn: a glide
    // takes no time of its own.
    int told = 0;
    for (std::size_t i = 0; i < table.log.size(); ++i) {
        if (!table.log[i].starts_with("CardsLeave")) continue;
        ++told;
        const int seat = (told - 1) % 4;
        EXPECT_EQ(table.log[i], "CardsLeave 4 " + std::to_string(seat) + " 1 sorted");
        ASSERT_LT(i + 2, table.log.size());
        EXPECT_EQ(table.log[i + 1], "Sleep 50");
        EXPECT_EQ(table.log[i + 2], "DrawPile " + std::to_string(seat));
    }
    EXPECT_EQ(told, 20);

    game.frame.Speed = 10;
    game.frame.debugMode = true;  // 250 -> 125 -> 12.5 -> 12 per step
    table.sleptMilliseconds = 0;
    engine.TransferTop(kDeck, 0, 20, true);
    EXPECT_EQ(table.sleptMilliseconds, 20 * 2 * 12);
}

TEST_F(TransfersTest, PlayLaysTwosUnderTheOtherCards) {
    // Seat 1 holds a selected two (4) and two selected sevens (24, 26) beside an unselected king.
    Put(game.piles[1], {4, 24, 26, 50}, {1, 1, 1, 0});
    engine.PlayMarked(1, kTablePile, 2);
    EXPECT_THAT(CardsOf(game.piles[kTablePile]), ElementsAre(4, 26, 24));
    EXPECT_EQ(TopCard(game.piles[kTablePile]), 24);
    EXPECT_THAT(CardsOf(game.piles[1]), ElementsAre(50));
    EXPECT_THAT(table.log, ElementsAre("Sleep 300", "DrawPile 1", "Sleep 300", "DrawPile 1",
                                       "CardsLeave 1 5 3", "Sleep 50", "DrawPile 5"));
}

TEST_F(TransfersTest, PlayOfTwosOnly) {
    Put(game.piles[0], {5, 6, 30}, {1, 1, 0});
    engine.PlayMarked(0, kTablePile, 2);
    EXPECT_THAT(CardsOf(game.piles[kTablePile]), ElementsAre(6, 5));
    EXPECT_THAT(CardsOf(game.piles[0]), ElementsAre(30));
}

// The transfers keep no state across a pump but their arguments and counter: a command that
// runs inside a pump sees the piles as they stand at that moment.
TEST_F(TransfersTest, PumpsSeeTheCardAlreadyMoved) {
    Put(game.piles[kDeck], {1, 2});
    std::vector<int> deckCounts;
    table.onPump = [&] { deckCounts.push_back(CountCards(game.piles[kDeck])); };
    engine.TransferTop(kDeck, kTablePile, 2, false);
    EXPECT_THAT(deckCounts, ElementsAre(2, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0));
}

// A table that sees every card on its way, as the window does: made from NoTable, it only counts
// the piles drawn.
struct ShowingTable : NoTable {
    int draws = 0;
    void DrawPile(int) { ++draws; }
};
static_assert(ShowsNothing<NoTable> && ShowsNothing<ObservedTable>);
static_assert(!ShowsNothing<ShowingTable> && !ShowsNothing<LoggedTable>);

// The whole position, the marks of every pile included.
bool SameWithMarks(const DealPosition& a, const DealPosition& b) {
    const auto loopA = a.loopRecord.Entries(), loopB = b.loopRecord.Entries();
    return a.piles == b.piles && a.currentSeat == b.currentSeat && a.dealer == b.dealer &&
           a.openingPhase == b.openingPhase && a.openingRank == b.openingRank &&
           a.nextPlace == b.nextPlace && a.places == b.places && a.stallCount == b.stallCount &&
           a.dealOver == b.dealOver &&
           std::equal(loopA.begin(), loopA.end(), loopB.begin(), loopB.end());
}

// Dealing and every transfer with nothing shown take the shortest way (all the cards at once, one
// sort); whole deals under each game type must leave every pile, mark and recorded position as
// the card-by-card moves of a shown table leave them, turn after turn.
TEST(TransfersShownOrNot, LeaveTheSamePositionEveryTurn) {
    int draws = 0;
    for (std::int16_t type = 0; type <= 2; ++type) {
        RuleSettings rules;
        rules.GameType = type;
        rules.DeucesWild = type != 1;
        Random quickRandom(31 + type), shownRandom(31 + type);
        DealPosition quick, shown;
        NoTable none;
        ShowingTable showing;
        DealEngine quickEngine(quick, rules, none);
        DealEngine shownEngine(shown, rules, showing);
        for (int d = 0; d < 150; ++d) {
            quickEngine.Reset();
            quickEngine.Deal(quickRandom);
            quickEngine.FindOpener();
            shownEngine.Reset();
            shownEngine.Deal(shownRandom);
            shownEngine.FindOpener();
            ASSERT_TRUE(SameWithMarks(quick, shown)) << "type " << type << ", deal " << d;
            for (int turn = 0;; ++turn) {
                const TurnEnd end = quickEngine.PlayTurn(d % 2 == 0);
                ASSERT_EQ(shownEngine.PlayTurn(d % 2 == 0), end);
                ASSERT_TRUE(SameWithMarks(quick, shown))
                    << "type " << type << ", deal " << d << ", turn " << turn;
                if (end == TurnEnd::DealOver) break;
                if (end == TurnEnd::HumanToMove) {  // the human tries the Deck or picks up
                    const bool tries = turn % 2 == 1 && CountCards(quick.piles[kDeck]) > 0;
                    const Move move{tries ? MoveKind::TryFromDeck : MoveKind::PickUp, 0};
                    quickEngine.MakeMove(move);
                    shownEngine.MakeMove(move);
                    ASSERT_TRUE(SameWithMarks(quick, shown)) << "type " << type << ", deal " << d;
                }
            }
        }
        draws += showing.draws;
    }
    EXPECT_GT(draws, 0);
}

}  // namespace
}  // namespace kurpalotti
