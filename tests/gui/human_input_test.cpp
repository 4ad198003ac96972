// The human's input through the window: which card a press on the fan hits, which card a key
// names, the opening rule and the burn cards as the status line and the hand show them, the
// refused card's flash on the screen, the Deck and the TablePile taking over the action button,
// and what the window ignores.
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <algorithm>
#include <cctype>

#include "window_rig.h"

namespace kurpalotti::gui {
namespace {

class HumanInput : public WindowTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start()); }

    int SlotOf(Card card) { return HandSlotOf(state(), card); }
    std::vector<int> Selected() {
        std::vector<int> selected;
        const Pile& hand = state().piles[0];
        for (int i = 0; i < CountCards(hand); ++i)
            if (hand.marks[i] == kSelected) selected.push_back(i);
        return selected;
    }
    void ClickPile(int index, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(w().table()->picture(index), button, Qt::NoModifier, QPoint(20, 20));
    }
};

TEST_F(HumanInput, OpeningTakesOnlyTheLowestRank) {
    Arrange(w(), {C(1, 2), C(3), C(5), C(5, 1), C(13)}, {}, true, 3);
    // The prompt says at once which rank opens.
    EXPECT_EQ(w().statusLine()->text(),
              QStringLiteral("Pienin kortti aloittaa. Valitse kolmonen."));

    // A five: refused with the opening text, marked as refused for the pause, then as it was.
    std::vector<CardMark> flashMarks;
    const int five = SlotOf(C(5));
    onSleep = [&](int) { flashMarks.push_back(state().piles[0].marks[five]); };
    ClickCard(w(), five);
    onSleep = nullptr;
    EXPECT_EQ(w().statusLine()->text(),
              QStringLiteral("Pienin kortti aloittaa. Valitse kolmonen."));
    EXPECT_EQ(flashMarks, std::vector<CardMark>{kRefused});
    EXPECT_TRUE(Selected().empty());
    EXPECT_FALSE(ActionShown(w()));

    // The Deck cannot be tried in the opening, and the empty TablePile cannot be taken.
    ClickPile(kDeck);
    QTest::keyClick(w().table()->picture(0), Qt::Key_section);
    ClickPile(kTablePile);
    EXPECT_FALSE(ActionShown(w()));

    // The three, by its key: selected, and the button offers to play it.
    const int three = SlotOf(C(3));
    TypeOnHand(w(), KeyFor(three));
    EXPECT_EQ(Selected(), std::vector<int>{three});
    EXPECT_EQ(w().statusLine()->text(), kChooseCards);
    EXPECT_EQ(ActionCaption(w()), kPlayCard);

    // Return plays it onto the empty trick, and the opening is over.
    bool landed = false;
    onSleep = [&](int) { landed = landed || TopCard(state().piles[kTablePile]) == C(3); };
    PressReturn(w());
    EXPECT_TRUE(landed);
    EXPECT_FALSE(state().openingPhase);
}

// What the player sees: the hand as the window last put it on the screen, not as the picture
// would paint itself if asked now.
TEST_F(HumanInput, RefusedCardShowsHighlightedOnTheScreenDuringItsPause) {
    Arrange(w(), {C(1, 2), C(3), C(5), C(5, 1), C(13)}, {}, true, 3);
    QWidget* hand = w().table()->picture(0);
    auto onScreen = [&] {
        const QPoint at = hand->mapTo(&w(), QPoint(0, 0));
        return w()
            .screen()
            ->grabWindow(w().winId(), at.x(), at.y(), hand->width(), hand->height())
            .toImage();
    };
    QApplication::processEvents();
    const QImage before = onScreen();
    ASSERT_FALSE(before.isNull());

    QImage during;
    onSleep = [&](int) { during = onScreen(); };
    ClickCard(w(), SlotOf(C(5)));
    onSleep = nullptr;
    ASSERT_FALSE(during.isNull()) << "no pause for the refused card";
    EXPECT_FALSE(during == before)
        << "the refused card was never shown highlighted: the screen kept "
           "the old hand for the whole pause";
    QApplication::processEvents();
    EXPECT_TRUE(onScreen() == before);

    // The screen does follow the hand once it is painted: a selected three shows raised.
    TypeOnHand(w(), KeyFor(SlotOf(C(3))));
    QApplication::processEvents();
    EXPECT_FALSE(onScreen() == before);
}

TEST_F(HumanInput, BurnCardsGoOneAtATimeAndABurnLetsTheHumanMoveAgain) {
    Arrange(w(), {C(1, 2), C(5), C(6), C(10), C(10, 1)}, {C(4, 3)});
    const QString oneBurnCard = QStringLiteral("Et voi pelata kuin yhden kaatokortin kerrallaan.");

    const int ten = SlotOf(C(10));
    TypeOnHand(w(), KeyFor(ten));
    ASSERT_EQ(Selected(), std::vector<int>{ten});
    // Neither the other ten, nor an ace (also a burn card), nor a five may join it.
    for (Card other : {C(10, 1), C(1, 2), C(5)}) {
        SCOPED_TRACE(other);
        w().statusLine()->clear();
        ClickCard(w(), SlotOf(other));
        EXPECT_EQ(w().statusLine()->text(), oneBurnCard);
        EXPECT_EQ(Selected(), std::vector<int>{ten});
        EXPECT_EQ(ActionCaption(w()), kPlayCard);
    }
    // A click on the selected ten takes it back.
    ClickCard(w(), ten);
    EXPECT_TRUE(Selected().empty());
    EXPECT_FALSE(ActionShown(w()));
    EXPECT_EQ(w().statusLine()->text(), kChooseCards);

    // Played, the ten burns the trick while the Trash shows, and the human moves again at once.
    ClickCard(w(), ten);
    bool trashShown = false;
    onSleep = [&](int) { trashShown = trashShown || w().table()->picture(kTrash)->isVisible(); };
    const std::size_t logBefore = events.log.size();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(trashShown);
    EXPECT_FALSE(w().table()->picture(kTrash)->isVisible());
    EXPECT_EQ(CountCards(state().piles[kTrash]), 2);
    EXPECT_EQ(CountCards(state().piles[kTablePile]), 0);
    EXPECT_EQ(std::count(events.log.begin() + logBefore, events.log.end(), "after turn"), 1)
        << "the turn went on after the burn";
    EXPECT_TRUE(WaitsForHuman(w()));
}

// The key left of 1 as X11 reports it on any layout, printing `text`.
void KeyLeftOfOne(QWidget* target, Qt::Key key, const QString& text,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, /*nativeScanCode=*/49,
                    /*nativeVirtualKey=*/0, /*nativeModifiers=*/0, text);
    QApplication::sendEvent(target, &press);
}

// The action button as the Deck and the TablePile take it over, one step after another.
TEST_F(HumanInput, DeckAndTablePileToggleTheActionButton) {
    Arrange(w(), {C(5), C(5, 1), C(8), C(9), C(13)}, {C(4, 3)});
    auto* hand = w().table()->picture(0);
    struct Step {
        const char* what;
        std::function<void()> act;
        QString caption;  // empty: the button is hidden
        int selected;
    };
    const Step steps[] = {
        {"right button on a five",
         [&] { QTest::mouseClick(hand, Qt::RightButton, {}, CardPoint(state(), 0)); },
         {},
         0},
        {"right button on the Deck", [&] { ClickPile(kDeck, Qt::RightButton); }, {}, 0},
        {"middle button on the TablePile", [&] { ClickPile(kTablePile, Qt::MiddleButton); }, {}, 0},
        {"first five", [&] { ClickCard(w(), 0); }, kPlayCard, 1},
        {"second five", [&] { TypeOnHand(w(), '2'); }, kPlayCards, 2},
        {"Deck clears the selection", [&] { ClickPile(kDeck); }, kTryFromDeck, 0},
        {"section sign withdraws", [&] { QTest::keyClick(hand, Qt::Key_section); }, {}, 0},
        {"plus sign", [&] { QTest::keyClick(hand, '+'); }, kPickUpTrick, 0},
        {"TablePile withdraws", [&] { ClickPile(kTablePile); }, {}, 0},
        {"Return with no move pending", [&] { PressReturn(w()); }, {}, 0},
        {"TablePile", [&] { ClickPile(kTablePile); }, kPickUpTrick, 0},
        {"Deck takes over", [&] { ClickPile(kDeck); }, kTryFromDeck, 0},
        {"grave accent withdraws", [&] { QTest::keyClick(hand, '`'); }, {}, 0},
        {"the key left of 1 as a dead key",
         [&] { KeyLeftOfOne(hand, Qt::Key_Dead_Circumflex, {}); }, kTryFromDeck, 0},
        {"the same key as ½ with Shift does nothing",
         [&] { KeyLeftOfOne(hand, Qt::Key_onehalf, QStringLiteral("½"), Qt::ShiftModifier); },
         kTryFromDeck, 0},
        {"a card takes over", [&] { TypeOnHand(w(), '4'); }, kPlayCard, 1},
        {"plus sign takes over", [&] { QTest::keyClick(hand, '+'); }, kPickUpTrick, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(ActionCaption(w()), step.caption);
        EXPECT_EQ(static_cast<int>(Selected().size()), step.selected);
    }

    EXPECT_EQ(CountCards(state().piles[0]), 5);
    EXPECT_EQ(CountCards(state().piles[kTablePile]), 1);

    // Return takes the trick into the hand.
    bool taken = false;
    onSleep = [&](int) {
        const Pile& h = state().piles[0];
        taken = taken ||
                (CountCards(h) == 6 && HasRank(h, 4) && CountCards(state().piles[kTablePile]) == 0);
    };
    PressReturn(w());
    EXPECT_TRUE(taken);
}

// Where a press lands on the fan: each card but the last owns the strip the next one leaves
// free, the last its whole face; from 19 cards on the fan closes to half the step.
TEST_F(HumanInput, PressHitsTheCardUnderThePointer) {
    struct Case {
        int cards, x, slot;
    };
    const Case cases[] = {
        {5, 0, 0},     {5, 17, 0},  {5, 18, 1},    {5, 72, 4},    {5, 142, 4},
        {18, 17, 0},   {18, 18, 1}, {18, 305, 16}, {18, 306, 17}, {18, 376, 17},
        {19, 0, 0},    {19, 8, 0},  {19, 9, 1},    {19, 161, 17}, {19, 162, 18},
        {19, 232, 18}, {40, 8, 0},  {40, 350, 38}, {40, 351, 39}, {40, 421, 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cards << " cards, x " << c.x);
        std::vector<Card> hand;
        for (Card card = 0; static_cast<int>(hand.size()) < c.cards; ++card)
            hand.push_back(card);
        Arrange(w(), hand, {});
        auto* picture = w().table()->picture(0);
        ASSERT_EQ(picture->width(), (c.cards - 1) * FanStep(c.cards) + 71);
        QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(c.x, 100));
        EXPECT_EQ(Selected(), std::vector<int>{c.slot});
        // A second press on the same card takes it back.
        QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(c.x, 100));
        EXPECT_TRUE(Selected().empty());
        EXPECT_FALSE(ActionShown(w()));
    }
}

// The digit row and the three letter rows name hand positions from the left, in either case;
// other keys, and positions past the hand, change nothing.
TEST_F(HumanInput, KeysNameHandPositions) {
    struct Case {
        int cards;
        const char* key;  // the key's text
        int slot;         // -1: nothing happens
    };
    const Case cases[] = {
        {19, "1", 0},  {19, "9", 8},  {19, "0", 9},  {19, "q", 10}, {19, "Q", 10},
        {19, "o", 18}, {19, "O", 18}, {19, "p", -1}, {19, "ä", -1}, {19, ",", -1},
        {19, " ", 0},  // Space takes the card the keyboard's mark is on, the first at the start
        {6, "6", 5},   {6, "7", -1},  {40, "p", 19}, {40, "P", 19},
        {40, "a", 20}, {40, "l", 28}, {40, "z", 29}, {40, "m", 35}, {40, "M", 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cards << " cards, key " << c.key);
        std::vector<Card> hand;
        for (Card card = 0; static_cast<int>(hand.size()) < c.cards; ++card)
            hand.push_back(card);
        Arrange(w(), hand, {});
        const QString text = QString::fromUtf8(c.key);
        const char32_t ch = text.toUcs4().front();
        Qt::Key key = Qt::Key_unknown;
        if (ch < 128 && std::isalnum(static_cast<int>(ch)))
            key = static_cast<Qt::Key>(QChar(ch).toUpper().unicode());
        else if (ch == U'ä')
            key = Qt::Key_Adiaeresis;
        else if (ch == U',')
            key = Qt::Key_Comma;
        else if (ch == U' ')
            key = Qt::Key_Space;
        const Qt::KeyboardModifiers shift =
            ch < 128 && std::isupper(static_cast<int>(ch)) ? Qt::ShiftModifier : Qt::NoModifier;
        auto press = [&] {
            QTest::sendKeyEvent(QTest::Click, w().table()->picture(0), key, text, shift);
        };
        press();
        EXPECT_EQ(Selected(), c.slot < 0 ? std::vector<int>{} : std::vector<int>{c.slot});
        EXPECT_EQ(ActionCaption(w()), c.slot < 0 ? QString() : kPlayCard);
        if (c.slot >= 0) {
            press();  // the same key takes the card back
            EXPECT_TRUE(Selected().empty());
            EXPECT_FALSE(ActionShown(w()));
        }
    }
}

}  // namespace
}  // namespace kurpalotti::gui
