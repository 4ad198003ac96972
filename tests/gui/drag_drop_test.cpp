// Cards dragged onto the trick: a hand's card plays with the cards already selected, the Deck's
// top card is tried; a refused card is never dragged and says why, a drop away from the trick
// or Esc during the drag plays nothing, and a click is still a click.
#include <QApplication>
#include <QLabel>
#include <algorithm>
#include <vector>

#include "game/move_history.h"
#include "support/cards.h"
#include "view/pile_picture.h"
#include "window_rig.h"

namespace kurpalotti::gui {
namespace {

using kurpalotti::testing::C;

class DragDrop : public WindowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_TRUE(WaitsForHuman(w()));
    }

    int SlotOf(Card card) { return HandSlotOf(state(), card); }
    static std::vector<Card> Sorted(std::vector<Card> cards) {
        std::sort(cards.begin(), cards.end());
        return cards;
    }
    bool IsSelected(Card card) { return state().piles[0].marks[SlotOf(card)] == kSelected; }
    QWidget* Hand() { return w().table()->picture(0); }
    // Where the middle of the trick's picture lies, in `from`'s own pixels.
    QPoint Trick(QWidget* from) {
        QWidget* trick = w().table()->picture(kTablePile);
        return from->mapFrom(w().table(), trick->geometry().center());
    }
    // Presses on `start` of `from` and moves the pointer in steps to `end`, the button held.
    void PressAndMove(QWidget* from, QPoint start, QPoint end) {
        QTest::mousePress(from, Qt::LeftButton, Qt::NoModifier, start);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(from, start + (end - start) * step / 4);
    }
    // The moves seat 0 made since the deal's moves were last looked at.
    std::vector<ShownMove> HumanMovesSince(std::size_t from) {
        std::vector<ShownMove> mine;
        const std::vector<ShownMove>& all = game().moves();
        for (std::size_t i = from; i < all.size(); ++i)
            if (all[i].seat == 0 && all[i].kind != MoveShown::Place) mine.push_back(all[i]);
        return mine;
    }
};

// Dragged from an unselected seven while the other seven is selected: both go, the lower first;
// the cards follow the pointer while they are dragged.
TEST_F(DragDrop, AHandCardDraggedOntoTheTrickPlaysItWithTheSelection) {
    Arrange(w(), {C(7), C(7, 1), C(9), C(12), C(13)}, {C(5, 3)});
    ClickCard(w(), SlotOf(C(7)));
    ASSERT_TRUE(IsSelected(C(7)));
    const std::size_t before = game().moves().size();
    PressAndMove(Hand(), CardPoint(state(), SlotOf(C(7, 1))), Trick(Hand()));
    ASSERT_TRUE(w().table()->dragged()->isVisible()) << "the cards follow the pointer";
    EXPECT_EQ(w().table()->dragged()->width(), 71 + 18) << "two cards, a quarter card apart";
    EXPECT_TRUE(IsSelected(C(7, 1))) << "the press selected the card it drags";
    QTest::mouseRelease(Hand(), Qt::LeftButton, Qt::NoModifier, Trick(Hand()));
    EXPECT_FALSE(w().table()->dragged()->isVisible());
    const std::vector<ShownMove> mine = HumanMovesSince(before);
    ASSERT_FALSE(mine.empty()) << "nothing was played";
    EXPECT_EQ(mine.front().kind, MoveShown::Play);
    EXPECT_EQ(Sorted(mine.front().cards), (std::vector<Card>{C(7), C(7, 1)}));
}

// A press on a card already selected keeps the selection when it becomes a drag: the whole of it
// is played. The same press let go without a drag takes the card back, as a click always has.
TEST_F(DragDrop, ASelectedCardDraggedTakesTheWholeSelectionAndAClickStillTakesItBack) {
    Arrange(w(), {C(7), C(7, 1), C(9), C(12), C(13)}, {C(5, 3)});
    ClickCard(w(), SlotOf(C(7)));
    ClickCard(w(), SlotOf(C(7, 1)));
    ClickCard(w(), SlotOf(C(7, 1)));  // a click: the sevens go back down together
    EXPECT_FALSE(IsSelected(C(7)));
    EXPECT_FALSE(IsSelected(C(7, 1)));
    EXPECT_FALSE(ActionShown(w()));

    ClickCard(w(), SlotOf(C(7)));
    ClickCard(w(), SlotOf(C(7, 1)));
    const std::size_t before = game().moves().size();
    PressAndMove(Hand(), CardPoint(state(), SlotOf(C(7))), Trick(Hand()));
    EXPECT_TRUE(IsSelected(C(7))) << "the press on a selected card waits for the release";
    EXPECT_TRUE(IsSelected(C(7, 1)));
    QTest::mouseRelease(Hand(), Qt::LeftButton, Qt::NoModifier, Trick(Hand()));
    const std::vector<ShownMove> mine = HumanMovesSince(before);
    ASSERT_FALSE(mine.empty()) << "nothing was played";
    EXPECT_EQ(Sorted(mine.front().cards), (std::vector<Card>{C(7), C(7, 1)}));
}

// A five may not follow a nine: the press says so as a click would, the card is not dragged and
// nothing is played when the button is let go over the trick.
TEST_F(DragDrop, ARefusedCardIsNeitherDraggedNorPlayedAndTheRefusalIsTold) {
    Arrange(w(), {C(5), C(10, 1), C(11), C(12), C(13)}, {C(9, 3)});
    const std::size_t before = game().moves().size();
    PressAndMove(Hand(), CardPoint(state(), SlotOf(C(5))), Trick(Hand()));
    EXPECT_EQ(w().statusLine()->text(), QStringLiteral("Valitse ysi tai isompi kortti."));
    EXPECT_FALSE(w().table()->dragged()->isVisible());
    QTest::mouseRelease(Hand(), Qt::LeftButton, Qt::NoModifier, Trick(Hand()));
    EXPECT_TRUE(HumanMovesSince(before).empty());
    EXPECT_EQ(CountCards(state().piles[0]), 5);
    EXPECT_FALSE(IsSelected(C(5)));
    EXPECT_TRUE(game().Idle());
    EXPECT_TRUE(Hand()->isEnabled()) << "still the human's turn";
}

// Let go away from the trick, or Esc while dragging, and nothing is played: the cards stand as
// the press left them and the game still waits for the human.
TEST_F(DragDrop, ADropAwayFromTheTrickOrEscDuringTheDragPlaysNothing) {
    Arrange(w(), {C(7), C(7, 1), C(9), C(12), C(13)}, {C(5, 3)});
    const std::size_t before = game().moves().size();
    const QPoint seven = CardPoint(state(), SlotOf(C(7)));
    const QPoint away = Hand()->mapFrom(w().table(), w().table()->picture(1)->geometry().center());
    PressAndMove(Hand(), seven, away);
    ASSERT_TRUE(w().table()->dragged()->isVisible());
    QTest::mouseRelease(Hand(), Qt::LeftButton, Qt::NoModifier, away);
    EXPECT_FALSE(w().table()->dragged()->isVisible());
    EXPECT_TRUE(HumanMovesSince(before).empty());
    EXPECT_TRUE(IsSelected(C(7))) << "the press selected it, as a click does";
    EXPECT_EQ(ActionCaption(w()), kPlayCard);

    PressAndMove(Hand(), CardPoint(state(), SlotOf(C(7, 1))), away);
    ASSERT_TRUE(w().table()->dragged()->isVisible());
    QTest::keyClick(Hand(), Qt::Key_Escape);
    EXPECT_FALSE(w().table()->dragged()->isVisible()) << "Esc called the drag off";
    QTest::mouseMove(Hand(), Trick(Hand()));
    QTest::mouseRelease(Hand(), Qt::LeftButton, Qt::NoModifier, Trick(Hand()));
    EXPECT_TRUE(HumanMovesSince(before).empty());
    EXPECT_FALSE(w().table()->dragged()->isVisible());
    EXPECT_EQ(CountCards(state().piles[0]), 5);
    EXPECT_TRUE(Hand()->isEnabled()) << "still the human's turn";
}

// The Deck's top card dragged onto the trick is tried, as the Deck and the button together do.
TEST_F(DragDrop, TheDecksTopCardDraggedOntoTheTrickIsTried) {
    Arrange(w(), {C(4), C(5, 1), C(6), C(8), C(9)}, {C(13, 3)});
    const Card top = TopCard(state().piles[kDeck]);
    const std::size_t before = game().moves().size();
    QWidget* deck = w().table()->picture(kDeck);
    PressAndMove(deck, QPoint(30, 40), Trick(deck));
    ASSERT_TRUE(w().table()->dragged()->isVisible());
    EXPECT_EQ(w().table()->dragged()->width(), 71) << "one card";
    QTest::mouseRelease(deck, Qt::LeftButton, Qt::NoModifier, Trick(deck));
    const std::vector<ShownMove> mine = HumanMovesSince(before);
    ASSERT_FALSE(mine.empty()) << "nothing was tried";
    EXPECT_TRUE(mine.front().kind == MoveShown::TryKept ||
                mine.front().kind == MoveShown::TryRefused);
    EXPECT_EQ(mine.front().cards, std::vector<Card>{top});
}

}  // namespace
}  // namespace kurpalotti::gui
