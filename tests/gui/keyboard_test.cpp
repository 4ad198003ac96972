// The table by keyboard alone: Left and Right move a mark over the hand's cards, Space takes the
// marked card (or the Deck, or the trick) as a click would, Enter presses the button, Tab goes from
// the hand to the Deck, the trick and the button. The mark shows once a key has moved it, follows
// the table's scale, and goes when the mouse is used. The card keys work wherever the keyboard is.
#include <QApplication>
#include <QLabel>

#include "support/cards.h"
#include "view/pile_picture.h"
#include "window_rig.h"

namespace kurpalotti::gui {
namespace {

using kurpalotti::testing::C;

class Keyboard : public WindowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_TRUE(WaitsForHuman(w()));
    }
    void Key(Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    PilePicture* Picture(int index) { return w().table()->picture(index); }
    // The rectangle the hand's card in `slot` takes on its picture, in the table's pixels.
    QRect CardRect(int slot) {
        const int n = CountCards(state().piles[0]);
        const int step = FanStep(n);
        const int y = state().piles[0].marks[slot] == kSelected ? 0 : 16;
        return {slot * step, y, state().cardWidth, state().cardHeight};
    }
};

TEST_F(Keyboard, LeftRightAndSpaceTakeTheMarkedCardAsAClickWouldAndEnterPlays) {
    Arrange(w(), {C(5), C(7), C(7, 1), C(9), C(12)}, {C(6, 3)});
    w().FocusHand();
    EXPECT_TRUE(Picture(0)->focusMark().isNull()) << "no mark before a key moves it";
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    EXPECT_EQ(w().table()->focusedSlot(), 2);
    EXPECT_EQ(Picture(0)->focusMark(), CardRect(2));
    Key(Qt::Key_Space);
    EXPECT_EQ(state().piles[0].marks[2], kSelected);
    EXPECT_EQ(ActionCaption(w()), kPlayCard);
    EXPECT_EQ(Picture(0)->focusMark(), CardRect(2)) << "the mark rises with the card";
    // A five beside the chosen seven: refused as a click is, the refusal told.
    for (int i = 0; i < 5; ++i)
        Key(Qt::Key_Left);
    EXPECT_EQ(w().table()->focusedSlot(), 0) << "the mark stops at the hand's end";
    Key(Qt::Key_Space);
    EXPECT_NE(state().piles[0].marks[0], kSelected);
    EXPECT_EQ(w().statusLine()->text(), QStringLiteral("Valitse seiska."));
    Key(Qt::Key_Right);
    Key(Qt::Key_Space);  // the other seven joins
    EXPECT_EQ(ActionCaption(w()), kPlayCards);
    const int events = static_cast<int>(game().moves().size());
    PressReturn(w());
    ASSERT_GT(static_cast<int>(game().moves().size()), events);
    const ShownMove& mine = game().moves()[static_cast<std::size_t>(events)];
    EXPECT_EQ(mine.seat, 0);
    EXPECT_EQ(mine.cards.size(), 2u);
}

TEST_F(Keyboard, TabGoesToTheDeckTheTrickAndTheButtonAndTheCardKeysStillWork) {
    Arrange(w(), {C(5), C(7), C(7, 1), C(9), C(12)}, {C(6, 3)});
    w().FocusHand();
    Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Picture(kDeck));
    EXPECT_FALSE(Picture(kDeck)->focusMark().isNull()) << "Tab shows where the keyboard is";
    EXPECT_TRUE(Picture(0)->focusMark().isNull());
    Key(Qt::Key_Space);
    EXPECT_EQ(ActionCaption(w()), TextOf(w(), &Texts::tryFromDeck));
    Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Picture(kTablePile));
    Key(Qt::Key_Space);
    EXPECT_EQ(ActionCaption(w()), TextOf(w(), &Texts::pickUpTrick));
    Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w().table()->actionButton());
    // A card key typed while the trick has the keyboard selects the card as on the hand.
    Picture(kTablePile)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Picture(kTablePile), '2');
    EXPECT_EQ(state().piles[0].marks[1], kSelected);
    EXPECT_EQ(ActionCaption(w()), kPlayCard);
    // The mouse takes the mark away.
    ClickCard(w(), 3);
    EXPECT_TRUE(Picture(kTablePile)->focusMark().isNull());
    EXPECT_TRUE(Picture(0)->focusMark().isNull());
}

// A whole deal with the keys alone: the moves a plain player chooses, made by moving the mark
// and pressing Space and Enter, or Tab to the Deck or the trick.
TEST_F(Keyboard, AWholeDealIsPlayedWithTheKeysAlone) {
    const QString scoreBox = TextOf(w(), &Texts::scoreBoxCaption);
    int moves = 0;
    for (int turn = 0; modals.CountTitled(scoreBox) == 0; ++turn) {
        ASSERT_LT(turn, 300) << "the deal does not end";
        ASSERT_TRUE(WaitsForHuman(w())) << "turn " << turn;
        const Move move = ChooseMove(state());
        const std::size_t before = game().moves().size();
        if (!move.picks.empty()) {
            for (const int slot : move.picks) {
                while (w().table()->focusedSlot() < slot)
                    Key(Qt::Key_Right);
                while (w().table()->focusedSlot() > slot)
                    Key(Qt::Key_Left);
                Key(Qt::Key_Space);
                ASSERT_EQ(state().piles[0].marks[slot], kSelected) << "turn " << turn;
            }
        } else {
            Key(Qt::Key_Tab);
            if (move.pile == kTablePile) Key(Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), Picture(move.pile)) << "turn " << turn;
            Key(Qt::Key_Space);
        }
        PressReturn(w());
        ASSERT_TRUE(game().moves().size() > before || modals.CountTitled(scoreBox) > 0)
            << "turn " << turn << ": nothing was played";
        ++moves;
    }
    EXPECT_GE(moves, 2);
}

}  // namespace
}  // namespace kurpalotti::gui
