// The hint: the advised cards selected in the human's hand as the human's own choice, the action
// button showing what it would do; a try of the Deck or a pick-up told on the status line. No
// card moves, and outside the human's move nothing happens.
#include <gtest/gtest.h>

#include "human_rig.h"
#include "support/scripted_moves.h"

namespace kurpalotti::human {
namespace {

using kurpalotti::testing::ScriptedMoves;

std::uint64_t Bits(std::initializer_list<Card> cards) {
    std::uint64_t bits = 0;
    for (Card c : cards)
        bits |= std::uint64_t{1} << c;
    return bits;
}

class HintTest : public HumanMovesTest {
protected:
    HintTest() { game.SetComputerMoves(&moves); }
    ~HintTest() override { game.SetComputerMoves(nullptr); }

    ScriptedMoves moves{table.log};
};

// On a four with fives, a seven and a king in hand; the human has already picked the seven.
Position FivesOnAFour() {
    return Position({C(5, 0), C(5, 2), C(7, 1), C(13, 0)}).OnTable({C(4, 3)}).DeckRest(10);
}

TEST_F(HintTest, TheAdviceIsShownAsTheHumansOwnSelectionOrOnTheStatusLine) {
    struct Case {
        const char* name;
        Move advice;
        std::vector<Card> selected;
        HumanAction action;
        std::string caption;
        std::string status;
    };
    const Case cases[] = {
        {"two fives",
         {MoveKind::Play, Bits({C(5, 0), C(5, 2)})},
         {C(5, 0), C(5, 2)},
         HumanAction::PlayCards,
         "Pelaa kortit tikkiin",
         "Valitse pelattavat kortit."},
        {"the king",
         {MoveKind::Play, Bits({C(13, 0)})},
         {C(13, 0)},
         HumanAction::PlayCard,
         "Pelaa kortti tikkiin",
         "Valitse pelattavat kortit."},
        {"the Deck",
         {MoveKind::TryFromDeck, 0},
         {},
         HumanAction::None,
         "",
         "Vihje: kokeile pakasta."},
        {"the trick", {MoveKind::PickUp, 0}, {}, HumanAction::None, "", "Vihje: nosta tikki."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Writable(game).loopRecord.Clear();  // the same position again is no loop here
        ASSERT_NO_FATAL_FAILURE(HumanToMove(FivesOnAFour()));
        Click(C(7, 1));
        ASSERT_EQ(Selected(), std::vector<Card>{C(7, 1)});
        const PileTable before = Writable(game).piles;
        moves.advice = c.advice;

        game.ShowHint();

        EXPECT_EQ(Selected(), c.selected);
        EXPECT_EQ(game.PendingAction(), c.action);
        EXPECT_EQ(table.actionVisible, c.action != HumanAction::None);
        if (table.actionVisible) {
            EXPECT_EQ(table.actionCaption, c.caption);
        }
        EXPECT_EQ(table.statusLine, c.status);
        EXPECT_TRUE(table.humanInput) << "the human is still to move";
        // Only marks changed: every card lies where it lay.
        for (int i = 0; i < kPileCount; ++i)
            EXPECT_EQ(CardsOf(Writable(game).piles[i]), CardsOf(before[i])) << "pile " << i;
        // The hand drawn with the hint's selection.
        const std::vector<Drawing> hands = DrawingsOf(0, drawMark);
        ASSERT_FALSE(hands.empty());
        EXPECT_EQ(hands.back().marks, MarksOf(Writable(game).piles[0]));
        // Taken back as any selection is: a click on a card of its rank.
        if (!c.selected.empty()) Click(c.selected.front());
        EXPECT_EQ(game.PendingAction(), HumanAction::None);
    }
}

// The advised cards are the human's choice from there: the button lays exactly them, and a click
// changes the selection as it would any other.
TEST_F(HintTest, TheButtonLaysTheAdvisedCardsAndAClickStillChangesThem) {
    ASSERT_NO_FATAL_FAILURE(HumanToMove(FivesOnAFour()));
    moves.advice = Move{MoveKind::Play, Bits({C(5, 0), C(5, 2)})};
    game.ShowHint();
    Click(C(5, 2));  // a rank is deselected as a whole
    EXPECT_EQ(Selected(), std::vector<Card>{});
    EXPECT_EQ(game.PendingAction(), HumanAction::None);
    game.ShowHint();
    ASSERT_EQ(game.PendingAction(), HumanAction::PlayCards);

    game.OnAction();

    ASSERT_TRUE(afterMove.has_value());
    const Pile& trick = afterMove->state.piles[kTablePile];
    EXPECT_EQ(CountCards(trick), 3);
    EXPECT_EQ(Sorted({trick.cards[1], trick.cards[2]}), (std::vector<Card>{C(5, 0), C(5, 2)}));
    const std::vector<Card> hand = CardsOf(afterMove->state.piles[0]);
    for (Card laid : {C(5, 0), C(5, 2)})
        EXPECT_EQ(std::count(hand.begin(), hand.end(), laid), 0);
    for (Card kept : {C(7, 1), C(13, 0)})
        EXPECT_EQ(std::count(hand.begin(), hand.end(), kept), 1);
}

TEST_F(HintTest, OutsideTheHumansMoveTheHintDoesNothing) {
    moves.advice = Move{MoveKind::PickUp, 0};
    game.ShowHint();  // before any deal
    ASSERT_NO_FATAL_FAILURE(HumanToMove(FivesOnAFour()));
    Writable(game).demoMode = true;
    game.NewGame();  // the demo takes seat 0 over (its loop is not entered here)
    const std::size_t statuses = table.statuses.size();
    game.ShowHint();
    EXPECT_EQ(moves.advised, 0);
    EXPECT_EQ(table.statuses.size(), statuses);
}

}  // namespace
}  // namespace kurpalotti::human
