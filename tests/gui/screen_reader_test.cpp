// The table as a screen reader reads it and a blind player plays it: every card of the human's
// hand an element of its own, named in the player's language, with its selected state and the
// keyboard's focus; the trick's cards top first; the Deck and the computer seats by their counts
// and places; the status line, the latest move and the action button told as they change. A
// whole deal is played with the keys, each step read back only through Qt's accessibility
// interfaces and the events they send, in Finnish and in English.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <algorithm>
#include <set>

#include "text/move_caption.h"
#include "text/shown_name.h"
#include "view/pile_picture.h"
#include "window_rig.h"

namespace kurpalotti::gui {
namespace {

// One accessibility event as an assistive technology receives it, with the name it would read
// from the element at that moment.
struct HeardEvent {
    QAccessible::Event type;
    QObject* object;
    int child;
    QString name;
    QAccessibleInterface* element;  // the element the event is about
    QObject* parent;                // its parent's widget, for a card
    int index;                      // its place under its parent when the event was sent
};

std::vector<HeardEvent>* g_heard = nullptr;

void RecordEvent(QAccessibleEvent* event) {
    if (!g_heard) return;
    QAccessibleInterface* iface = event->accessibleInterface();
    QAccessibleInterface* parent = iface ? iface->parent() : nullptr;
    g_heard->push_back({event->type(), event->object(), event->child(),
                        iface ? iface->text(QAccessible::Name) : QString(), iface,
                        parent ? parent->object() : nullptr,
                        parent ? parent->indexOfChild(iface) : -1});
}

QAccessibleInterface* InterfaceOf(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

QStringList ChildNames(QAccessibleInterface* iface) {
    QStringList names;
    for (int i = 0; i < iface->childCount(); ++i)
        names << iface->child(i)->text(QAccessible::Name);
    return names;
}

// Every name and description of an element and all below it.
void AllTexts(QAccessibleInterface* iface, QStringList& into) {
    into << iface->text(QAccessible::Name) << iface->text(QAccessible::Description);
    for (int i = 0; i < iface->childCount(); ++i)
        if (QAccessibleInterface* child = iface->child(i)) AllTexts(child, into);
}

class ScreenReader : public WindowTest, public ::testing::WithParamInterface<int> {
protected:
    std::vector<HeardEvent> heard;

    void SetUp() override {
        settings.Store(("[Settings]\nLanguage=" + std::to_string(GetParam()) + "\n").c_str());
        g_heard = &heard;
        // As when a screen reader is running: the window sends its accessibility events, which
        // the handler takes in place of the platform's bridge.
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
        QAccessible::installUpdateHandler(RecordEvent);
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_TRUE(WaitsForHuman(w()));
    }
    void TearDown() override {
        QAccessible::installUpdateHandler(nullptr);
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
        g_heard = nullptr;
        WindowTest::TearDown();
    }

    std::int16_t language() { return static_cast<std::int16_t>(GetParam()); }
    PilePicture* Picture(int index) { return w().table()->picture(index); }
    QString Name(Card card) { return QString::fromStdString(CardName(card, language())); }
    void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    QString Count(const QString& title, int n) {
        return title + QStringLiteral(": %1 ").arg(n) +
               TextOf(w(), n == 1 ? &Texts::cardSingular : &Texts::cardPlural);
    }
    // The names heard from `object` since event `from`.
    QStringList NamesHeard(QObject* object, std::size_t from) {
        QStringList names;
        for (std::size_t i = from; i < heard.size(); ++i)
            if (heard[i].object == object && heard[i].type == QAccessible::NameChanged &&
                heard[i].child < 0)
                names << heard[i].name;
        return names;
    }

    // The whole table read through the accessibility interfaces against the piles it shows.
    void ReadTable() {
        const GameState& s = state();
        QAccessibleInterface* hand = InterfaceOf(Picture(0));
        ASSERT_EQ(hand->role(), QAccessible::List);
        const Pile& cards = s.piles[0];
        ASSERT_EQ(hand->childCount(), CountCards(cards));
        for (int i = 0; i < CountCards(cards); ++i) {
            QAccessibleInterface* card = hand->child(i);
            EXPECT_EQ(card->role(), QAccessible::ListItem);
            EXPECT_EQ(card->text(QAccessible::Name), Name(cards.cards[i]));
            EXPECT_EQ(card->state().selected, cards.marks[i] == kSelected) << i;
            EXPECT_TRUE(card->state().selectable);
            EXPECT_EQ(hand->indexOfChild(card), i);
            EXPECT_EQ(card->parent(), hand);
        }
        QAccessibleInterface* trick = InterfaceOf(Picture(kTablePile));
        const Pile& onTable = s.piles[kTablePile];
        QStringList topFirst;
        for (int i = CountCards(onTable) - 1; i >= 0; --i)
            topFirst << Name(onTable.cards[i]);
        EXPECT_EQ(ChildNames(trick), topFirst);
        EXPECT_EQ(InterfaceOf(Picture(kDeck))->text(QAccessible::Name),
                  Count(TextOf(w(), &Texts::deckTitle), CountCards(s.piles[kDeck])));
        for (int seat = 1; seat < kSeats; ++seat) {
            QAccessibleInterface* seatPicture = InterfaceOf(Picture(seat));
            const QString title = QString::fromStdString(s.pileTitles[seat]);
            const int n = CountCards(s.piles[seat]);
            const QString expected =
                n > 0 || s.places[seat] == 0
                    ? Count(title, n)
                    : title + QStringLiteral(": ") +
                          QString::fromUtf8(
                              w().game().texts().placeHeadings[s.places[seat] - 1].data());
            EXPECT_EQ(seatPicture->text(QAccessible::Name), expected);
            EXPECT_EQ(seatPicture->childCount(), 0) << "a computer seat's cards are not named";
        }
        // No card still in the Deck is named anywhere on the table.
        QStringList everything;
        AllTexts(InterfaceOf(w().table()), everything);
        everything << w().statusLine()->accessibleName();
        for (int i = 0; i < CountCards(s.piles[kDeck]); ++i)
            for (const QString& text : everything)
                EXPECT_FALSE(text.contains(Name(s.piles[kDeck].cards[i])))
                    << "the Deck's " << Name(s.piles[kDeck].cards[i]).toStdString()
                    << " is named in \"" << text.toStdString() << "\"";
    }

    // Moves the keyboard over the hand until it is on the card named `name`, reading the focus
    // through the hand's focus child and the focus events sent.
    void FocusCard(const QString& name) {
        QAccessibleInterface* hand = InterfaceOf(Picture(0));
        for (int step = 0; step < 80; ++step) {
            QAccessibleInterface* focused = hand->focusChild();
            ASSERT_NE(focused, nullptr);
            if (focused->text(QAccessible::Name) == name) {
                EXPECT_TRUE(focused->state().focused);
                return;
            }
            const int at = hand->indexOfChild(focused);
            int target = -1;
            for (int i = 0; i < hand->childCount(); ++i)
                if (hand->child(i)->text(QAccessible::Name) == name) target = i;
            ASSERT_GE(target, 0) << name.toStdString() << " is not in the hand";
            const std::size_t from = heard.size();
            Key(target > at ? Qt::Key_Right : Qt::Key_Left);
            // The reader heard the new card take the focus.
            bool told = false;
            for (std::size_t i = from; i < heard.size(); ++i)
                told |= heard[i].type == QAccessible::Focus && heard[i].object == Picture(0) &&
                        heard[i].child == at + (target > at ? 1 : -1);
            ASSERT_TRUE(told) << "no focus event for the next card";
        }
        FAIL() << "the keyboard never reached " << name.toStdString();
    }
};

TEST_P(ScreenReader, AWholeDealIsReadAndPlayedThroughTheAccessibilityInterfaces) {
    const QString scoreBox = TextOf(w(), &Texts::scoreBoxCaption);
    QAccessibleInterface* hand = InterfaceOf(Picture(0));
    QAccessibleInterface* button = InterfaceOf(w().table()->actionButton());
    QLabel* caption = w().table()->caption();
    std::set<int> seatsHeard;  // computer seats whose moves the latest-move line told
    // A reader's own copy of the hand, kept only from the cards' events: cards that left are
    // taken out, cards that came put in at their places.
    std::vector<QAccessibleInterface*> copy;
    for (int i = 0; i < hand->childCount(); ++i)
        copy.push_back(hand->child(i));
    std::size_t applied = heard.size();
    int moves = 0;
    int statusChanges = 0;
    for (int turn = 0; modals.CountTitled(scoreBox) == 0; ++turn) {
        ASSERT_LT(turn, 300) << "the deal does not end";
        ASSERT_TRUE(WaitsForHuman(w())) << "turn " << turn;
        ASSERT_NO_FATAL_FAILURE(ReadTable()) << "turn " << turn;
        for (; applied < heard.size(); ++applied) {
            const HeardEvent& e = heard[applied];
            if (e.parent != Picture(0)) continue;
            if (e.type == QAccessible::ObjectDestroyed)
                std::erase(copy, e.element);
            else if (e.type == QAccessible::ObjectCreated)
                copy.insert(copy.begin() + std::clamp(e.index, 0, static_cast<int>(copy.size())),
                            e.element);
        }
        QStringList copied;
        for (QAccessibleInterface* card : copy)
            copied << card->text(QAccessible::Name);
        EXPECT_EQ(copied, ChildNames(hand)) << "the reader's copy of the hand, turn " << turn;
        EXPECT_EQ(InterfaceOf(w().statusLine())->text(QAccessible::Name), HumanPrompt(w()));

        const Move move = ChooseMove(state());
        const std::size_t before = heard.size();
        QStringList picked;
        if (!move.picks.empty()) {
            for (const int slot : move.picks) {
                const QString name = hand->child(slot)->text(QAccessible::Name);
                ASSERT_NO_FATAL_FAILURE(FocusCard(name)) << "turn " << turn;
                const std::size_t pressed = heard.size();
                Key(Qt::Key_Space);
                EXPECT_TRUE(hand->child(slot)->state().selected) << "turn " << turn;
                // The card's own element told its new state.
                bool told = false;
                for (std::size_t i = pressed; i < heard.size(); ++i)
                    told |= heard[i].type == QAccessible::StateChanged && heard[i].name == name;
                EXPECT_TRUE(told) << "the selection was not told, turn " << turn;
                picked << name;
            }
            // The button says what it does and which cards it lays.
            EXPECT_EQ(button->text(QAccessible::Name),
                      TextOf(w(), picked.size() == 1 ? &Texts::playCard : &Texts::playCards));
            if (picked.size() == 1)
                EXPECT_EQ(button->text(QAccessible::Description), picked.front());
            else
                EXPECT_TRUE(button->text(QAccessible::Description)
                                .startsWith(QString::fromUtf8(
                                    w().game().texts().countWords[picked.size() - 2].data())))
                    << button->text(QAccessible::Description).toStdString();
        } else {
            Key(Qt::Key_Tab);
            if (move.pile == kTablePile) Key(Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), Picture(move.pile)) << "turn " << turn;
            Key(Qt::Key_Space);
            EXPECT_EQ(button->text(QAccessible::Name),
                      TextOf(w(), move.pile == kDeck ? &Texts::tryFromDeck : &Texts::pickUpTrick));
        }
        EXPECT_FALSE(button->state().invisible);
        const std::size_t movesBefore = game().moves().size();
        PressReturn(w());
        ASSERT_TRUE(game().moves().size() > movesBefore || modals.CountTitled(scoreBox) > 0)
            << "turn " << turn << ": nothing was played";
        ++moves;

        // What the player heard of the move and of the computer seats' turns after it.
        const QStringList told = NamesHeard(caption, before);
        if (!picked.empty()) {
            const QString own = QString::fromStdString(ShownName(state().pileTitles[0])) +
                                QStringLiteral(": ");
            bool heardOwn = false;
            for (const QString& line : told)
                heardOwn |= line.startsWith(own) && line.contains(picked.front().section(' ', 0, 0));
            EXPECT_TRUE(heardOwn) << "turn " << turn << ", heard: "
                                  << told.join(QStringLiteral(" | ")).toStdString();
        }
        for (const QString& line : told)
            for (int seat = 1; seat < kSeats; ++seat)
                if (line.startsWith(QString::fromStdString(ShownName(state().pileTitles[seat]))))
                    seatsHeard.insert(seat);
        statusChanges += NamesHeard(w().statusLine(), before).size();
    }
    EXPECT_GE(moves, 2);
    EXPECT_EQ(seatsHeard, (std::set<int>{1, 2, 3})) << "every computer seat's moves were told";
    EXPECT_GE(statusChanges, moves) << "the status line's turns were told";
}

TEST_P(ScreenReader, ACardIsSelectedAndTheDeckTriedByTheReadersOwnActions) {
    QAccessibleInterface* hand = InterfaceOf(Picture(0));
    const Move move = ChooseMove(state());
    if (move.picks.empty()) GTEST_SKIP() << "the deal's first hand has nothing to play";
    QAccessibleInterface* card = hand->child(move.picks.front());
    ASSERT_NE(card->actionInterface(), nullptr);
    EXPECT_TRUE(card->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::toggleAction()));
    card->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(card->state().selected);
    EXPECT_EQ(state().piles[0].marks[move.picks.front()], kSelected);
    card->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(card->state().selected);
    // The trick's cards can be read, not pressed; the Deck is pressed as a click on it.
    QAccessibleInterface* deck = InterfaceOf(Picture(kDeck));
    EXPECT_EQ(deck->role(), QAccessible::Button);
    if (!state().openingPhase && CountCards(state().piles[kDeck]) > 0) {
        deck->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(ActionCaption(w()), TextOf(w(), &Texts::tryFromDeck));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenReader, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Finnish" : "English"; });

}  // namespace
}  // namespace kurpalotti::gui
