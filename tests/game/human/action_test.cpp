// The action button's moves: playing the selection, trying the Deck's top card, picking up the
// trick; and the human's input taken only while the game waits for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "human_rig.h"
#include "support/game_access.h"
#include "support/locale.h"

namespace kurpalotti::human {
namespace {


// The number of cards in the pile at each of these redraws.
std::vector<int> TableSizes(const std::vector<Drawing>& drawings) {
    std::vector<int> sizes;
    for (const Drawing& d : drawings)
        sizes.push_back(static_cast<int>(d.cards.size()));
    return sizes;
}

bool IsRefusalText(const std::string& text) {
    return (text.starts_with("Valitse") && text != Locale::ChooseCardsToPlay) ||
           text.starts_with("Et voi");
}

TEST_F(HumanMovesTest, APlayLaysTheTwosUnderTheOtherCardsAndTheGameRunsOn) {
    const Card two = C(2, 3), sevenA = C(7, 0), sevenB = C(7, 2);
    ASSERT_NO_FATAL_FAILURE(HumanToMove(
        Position({two, sevenA, sevenB, C(9, 1), C(12, 1)}).OnTable({C(4, 1), C(5, 1)})));
    Click(sevenA);
    Click(two);
    Click(sevenB);
    ASSERT_EQ(Selected(), (std::vector<Card>{two, sevenA, sevenB}));
    ASSERT_EQ(game.PendingAction(), HumanAction::PlayCards);

    Arm();
    game.OnAction();

    // The input closes first; the selection is shown, then gone from the hand, then on the
    // table: the two at the bottom, the sevens in the reverse of their order in the hand.
    const std::vector<std::string> log = LogSince(logMark);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "SetHumanInput off");
    const std::vector<Drawing> hand = DrawingsOf(0, drawMark);
    ASSERT_GE(hand.size(), 2u);
    EXPECT_EQ(hand[0].marks, (std::vector<CardMark>{1, 1, 1, 0, 0}));
    EXPECT_EQ(hand[1].cards, (std::vector<Card>{C(9, 1), C(12, 1)}));
    const std::vector<Drawing> tablePile = DrawingsOf(kTablePile, drawMark);
    ASSERT_FALSE(tablePile.empty());
    EXPECT_EQ(tablePile[0].cards, (std::vector<Card>{C(4, 1), C(5, 1), two, sevenB, sevenA}));

    // Seats 1, 2 and 3 move, and the game waits for the human again.
    const std::vector<int> turns(watch.turns.begin() + static_cast<std::ptrdiff_t>(turnMark),
                                 watch.turns.end());
    ASSERT_GE(turns.size(), 4u);
    EXPECT_EQ(std::vector<int>(turns.begin(), turns.begin() + 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(turns.back(), 0);
    EXPECT_EQ(Writable(game).currentSeat, 0);
    EXPECT_TRUE(game.Idle());
    EXPECT_TRUE(table.humanInput);
    EXPECT_EQ(table.statusLine, Locale::ChooseCardsToPlay);
    EXPECT_EQ(game.PendingAction(), HumanAction::None);
    EXPECT_FALSE(table.actionVisible);
    EXPECT_EQ(watch.deals, 0);
}

TEST_F(HumanMovesTest, TheFirstPlayEndsTheOpening) {
    const Card threeA = C(3, 1), threeB = C(3, 2);
    ASSERT_NO_FATAL_FAILURE(
        HumanToMove(Position({threeA, threeB, C(5, 0), C(9, 0), C(13, 0)}), /*opening=*/true));
    Click(threeA);
    Click(threeB);
    ASSERT_EQ(table.actionCaption, std::string(Locale::PlayCards));

    Arm();
    game.OnAction();

    const std::vector<Drawing> tablePile = DrawingsOf(kTablePile, drawMark);
    ASSERT_FALSE(tablePile.empty());
    EXPECT_EQ(tablePile[0].cards, (std::vector<Card>{threeB, threeA}));
    ASSERT_TRUE(table.humanInput);
    ASSERT_EQ(watch.deals, 0);
    EXPECT_FALSE(Writable(game).openingPhase);
    // The Deck can be tried now.
    ASSERT_GT(Count(kDeck), 0);
    game.OnPileClicked(kDeck, 0);
    EXPECT_EQ(game.PendingAction(), HumanAction::TryFromDeck);
    EXPECT_EQ(table.actionCaption, std::string(Locale::TryFromDeck));
    EXPECT_TRUE(table.actionVisible);
}

struct TryCase {
    const char* name;
    std::vector<Card> table;
    Card turned;
    bool royalsCanOpen;
    bool deucesWild;
    bool stays;
};

class TryFromDeck : public HumanMovesTest, public ::testing::WithParamInterface<TryCase> {};

TEST_P(TryFromDeck, TheTurnedCardStaysIfItMayOrTheWholeTableIsPickedUp) {
    const TryCase& c = GetParam();
    Writable(game).rules.RoyalsCanOpen = c.royalsCanOpen;
    Writable(game).rules.DeucesWild = c.deucesWild;
    const std::vector<Card> hand = {C(3, 1), C(5, 0), C(8, 0), C(11, 0), C(13, 1)};
    ASSERT_NO_FATAL_FAILURE(HumanToMove(Position(hand).OnTable(c.table).DeckTop({c.turned})));
    const int deck = Count(kDeck);
    game.OnPileClicked(kDeck, 0);
    ASSERT_EQ(game.PendingAction(), HumanAction::TryFromDeck);

    Arm();
    game.OnAction();

    ASSERT_TRUE(afterMove) << "the turn never moved on";
    const GameState& after = afterMove->state;
    EXPECT_EQ(CountCards(after.piles[kDeck]), deck - 1);
    const std::vector<std::string> log(
        table.log.begin() + static_cast<std::ptrdiff_t>(logMark),
        table.log.begin() + static_cast<std::ptrdiff_t>(afterMove->logSize));
    std::vector<Card> tried = c.table;
    tried.push_back(c.turned);
    const std::vector<Drawing> tablePile = DrawingsOf(kTablePile, drawMark);
    ASSERT_FALSE(tablePile.empty());
    EXPECT_EQ(tablePile[0].cards, tried);

    if (c.stays) {
        EXPECT_EQ(CardsOf(after.piles[kTablePile]), tried);
        EXPECT_EQ(CardsOf(after.piles[0]), hand);
        EXPECT_EQ(std::count(log.begin(), log.end(), "Sleep 300"), 0);
    } else {
        // A pause of 1500 after the turned card is shown, then the table comes up one card at
        // a time, the turned card with it, into a sorted hand.
        const auto shown = std::find(log.begin(), log.end(), "DrawPile 5");
        const auto nextSleep = std::find_if(
            shown, log.end(), [](const std::string& line) { return line.starts_with("Sleep"); });
        ASSERT_NE(nextSleep, log.end());
        EXPECT_EQ(*nextSleep, "Sleep 300");
        EXPECT_EQ(CountCards(after.piles[kTablePile]), 0);
        std::vector<Card> all = hand;
        all.insert(all.end(), tried.begin(), tried.end());
        EXPECT_EQ(CardsOf(after.piles[0]), Sorted(all));
        EXPECT_EQ(MarksOf(after.piles[0]), std::vector<CardMark>(all.size(), kUnmarked));
        std::vector<int> sizes;
        for (int n = static_cast<int>(tried.size()); n >= 0; --n)
            sizes.push_back(n);
        std::vector<Drawing> untilTurn = tablePile;
        untilTurn.resize(std::min(untilTurn.size(), sizes.size()));
        EXPECT_EQ(TableSizes(untilTurn), sizes);
    }
    // The try is asked quietly: no refusal reaches the status line.
    for (std::size_t i = statusMark; i < afterMove->statuses; ++i)
        EXPECT_FALSE(IsRefusalText(table.statuses[i])) << table.statuses[i];
    EXPECT_TRUE(game.Idle());
    EXPECT_TRUE(table.humanInput);
}

INSTANTIATE_TEST_SUITE_P(
    HumanMoves, TryFromDeck,
    ::testing::Values(
        TryCase{"EightOnAFiveStays", {C(4, 1), C(5, 1)}, C(8, 2), true, true, true},
        TryCase{"FiveOnAKingIsPickedUp", {C(9, 2), C(13, 2)}, C(5, 3), true, true, false},
        TryCase{"AceOnAFiveIsPickedUp", {C(4, 1), C(5, 1)}, C(1, 2), true, true, false},
        TryCase{"KingOpensAnEmptyTable", {}, C(13, 3), true, true, true},
        TryCase{"KingMayNotOpenWithoutRoyalsCanOpen", {}, C(13, 3), false, true, false},
        TryCase{"QueenOnAWildTwoStays", {C(9, 1), C(2, 2)}, C(12, 3), true, true, true},
        TryCase{"QueenOnATameTwoIsPickedUp", {C(9, 1), C(2, 2)}, C(12, 3), true, false, false}),
    [](const ::testing::TestParamInfo<TryCase>& info) { return std::string(info.param.name); });

TEST_F(HumanMovesTest, APickUpTakesTheWholeTableIntoTheSortedHand) {
    const std::vector<Card> hand = {C(3, 1), C(5, 0), C(5, 2), C(8, 0), C(9, 0)};
    const std::vector<Card> trick = {C(4, 3), C(9, 2), C(13, 2)};
    ASSERT_NO_FATAL_FAILURE(HumanToMove(Position(hand).OnTable(trick)));
    Click(C(5, 0));  // a selection, which the click on the TablePile withdraws
    game.OnPileClicked(kTablePile, 0);
    ASSERT_EQ(game.PendingAction(), HumanAction::PickUpTrick);
    const int deck = Count(kDeck);

    Arm();
    game.OnAction();

    ASSERT_TRUE(afterMove) << "the turn never moved on";
    const GameState& after = afterMove->state;
    std::vector<Card> all = hand;
    all.insert(all.end(), trick.begin(), trick.end());
    EXPECT_EQ(CardsOf(after.piles[0]), Sorted(all));
    EXPECT_EQ(MarksOf(after.piles[0]), std::vector<CardMark>(all.size(), kUnmarked));
    EXPECT_EQ(CountCards(after.piles[kTablePile]), 0);
    EXPECT_EQ(CountCards(after.piles[kDeck]), deck);
    std::vector<Drawing> tablePile = DrawingsOf(kTablePile, drawMark);
    tablePile.resize(std::min<std::size_t>(tablePile.size(), 3));
    EXPECT_EQ(TableSizes(tablePile), (std::vector<int>{2, 1, 0}));
    EXPECT_TRUE(game.Idle());
    EXPECT_TRUE(table.humanInput);
}

// --- When the human's input is taken

TEST_F(HumanMovesTest, NothingIsTakenBeforeTheGameHandsTheTurnToTheHuman) {
    ASSERT_NO_FATAL_FAILURE(
        Lay(Position({C(3, 1), C(5, 0), C(5, 2), C(8, 0), C(9, 0)}).OnTable({C(3, 0), C(4, 2)})));
    Writable(game).currentSeat = 0;
    const Look before = Now();
    game.OnPileClicked(0, 1);
    PressHand(20);
    game.OnPileKey(0, U'2');
    game.OnPileClicked(kDeck, 0);
    game.OnPileClicked(kTablePile, 0);
    game.OnPileKey(0, U'+');
    game.OnAction();
    EXPECT_EQ(Now(), before);
}

TEST_F(HumanMovesTest, NothingIsTakenWhileTheMoveAndTheComputersTurnsRun) {
    const Card five = C(5, 0);
    ASSERT_NO_FATAL_FAILURE(HumanToMove(
        Position({C(3, 1), five, C(5, 2), C(8, 0), C(9, 0)}).OnTable({C(3, 0), C(4, 2)})));
    Click(five);
    ASSERT_EQ(game.PendingAction(), HumanAction::PlayCard);

    // Every event pump delivers a burst of clicks, keys and presses of the action button.
    int bursts = 0, changed = 0;
    inject = [&] {
        ++bursts;
        const Look before = Now();
        const PileTable piles = Writable(game).piles;
        game.OnPileClicked(0, 0);
        game.OnPileClicked(0, 1);
        PressHand(40);
        game.OnPileKey(0, U'3');
        game.OnPileClicked(kDeck, 0);
        game.OnPileClicked(kTablePile, 0);
        game.OnPileKey(0, U'§');
        game.OnAction();
        if (!(Now() == before) || !(Writable(game).piles == piles)) ++changed;
    };
    game.OnAction();
    inject = nullptr;

    EXPECT_GT(bursts, 0);
    EXPECT_EQ(changed, 0);
    ASSERT_TRUE(table.humanInput);
    ASSERT_EQ(Writable(game).currentSeat, 0);

    // Once the game waits again, a click is taken.
    ASSERT_GT(Count(kDeck), 0);
    game.OnPileClicked(kDeck, 0);
    EXPECT_EQ(game.PendingAction(), HumanAction::TryFromDeck);
    EXPECT_TRUE(table.actionVisible);
}

TEST_F(HumanMovesTest, ANewGameAskedForDuringTheMoveWaitsForTheRunningLoop) {
    const Card five = C(5, 0);
    ASSERT_NO_FATAL_FAILURE(HumanToMove(
        Position({C(3, 1), five, C(5, 2), C(8, 0), C(9, 0)}).OnTable({C(3, 0), C(4, 2)})));
    Click(five);
    Writable(game).scores = {3, 2, 1, 0};

    bool asked = false, busy = false, pending = false;
    int dealsThen = -1;
    std::size_t focusThen = 0;
    inject = [&] {
        if (asked) return;
        asked = true;
        busy = !game.Idle();
        game.NewGame();  // F2 in the middle of the human's play
        pending = Writable(game).newDealPending;
        dealsThen = watch.deals;
        focusThen = static_cast<std::size_t>(table.Count("FocusHand"));
    };
    Arm();
    const std::size_t focusBefore = static_cast<std::size_t>(table.Count("FocusHand"));
    game.OnAction();
    inject = nullptr;

    ASSERT_TRUE(asked);
    EXPECT_TRUE(busy) << "the game is idle in the middle of the human's move";
    // The command only asked for the deal: no loop of its own dealt or returned to the window.
    EXPECT_TRUE(pending);
    EXPECT_EQ(dealsThen, 0);
    EXPECT_EQ(focusThen, focusBefore);

    // The move in progress ended on the old deal, then the running loop dealt once.
    const std::vector<Drawing> tablePile = DrawingsOf(kTablePile, drawMark);
    ASSERT_FALSE(tablePile.empty());
    EXPECT_EQ(tablePile[0].cards, (std::vector<Card>{C(3, 0), C(4, 2), five}));
    EXPECT_EQ(watch.deals, 1);
    const std::vector<std::string> log = LogSince(logMark);
    EXPECT_EQ(std::count(log.begin(), log.end(), "DealMenus off"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "FocusHand"), 1);
    // Only the question before the game was thrown away; the abandoned deal was not scored.
    ASSERT_EQ(table.messages.size(), 1u);
    EXPECT_EQ(table.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(table.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(Writable(game).scores, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(game.Idle());
    EXPECT_TRUE(table.humanInput);
    EXPECT_EQ(Writable(game).currentSeat, 0);
}

}  // namespace
}  // namespace kurpalotti::human
