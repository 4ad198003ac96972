// Strong seats and the hint in the window: the hint by key and by the menu with the mouse; a
// strong seat's thinking stopped at once by a new game, the demo or the settings dialog in the
// middle of it; and the same moves from the same seed however the thinking is timed.
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <chrono>
#include <thread>

#include "ai/candidate_moves.h"
#include "shell/settings_dialog.h"
#include "window_rig.h"

namespace kurpalotti::gui {
namespace {

using Clock = std::chrono::steady_clock;

// Every move the game makes, with its cards, and the places.
struct Moves : GameObserver {
    std::vector<std::string> log;
    std::function<void()> onDeal;
    void OnDeal(const DealPosition&) override {
        log.push_back("deal");
        if (onDeal) onDeal();
    }
    void OnPlay(int seat, std::span<const Card> landed) override {
        std::string line = "play " + std::to_string(seat);
        for (Card c : landed)
            line += " " + std::to_string(c);
        log.push_back(line);
    }
    void OnPickup(int seat, int cards) override {
        log.push_back("pickup " + std::to_string(seat) + " " + std::to_string(cards));
    }
    void OnTry(int seat, Card card, bool kept) override {
        log.push_back("try " + std::to_string(seat) + " " + std::to_string(card) +
                      (kept ? " kept" : ""));
    }
    void OnPass(int seat) override { log.push_back("pass " + std::to_string(seat)); }
    void OnPlace(int seat, int place) override {
        log.push_back("place " + std::to_string(seat) + " " + std::to_string(place));
    }
};

void PressKey(MainWindow& w, Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : static_cast<QWidget*>(&w), key);
}

// A search that only a stop ends.
ai::SearchSettings Endless() {
    ai::SearchSettings search = ai::AllCores();
    search.turnBudget = 1'000'000'000'000;
    search.maxDeals = 1'000'000'000;
    search.pruneMargin = 0;
    return search;
}

class StrongSeatsTest : public WindowTest {
protected:
    // Waits, inside a pause of seat `seat`'s turn, until its strong player is thinking; false
    // when the decision was made at once (a single move open) and so is not being thought about.
    bool ThinkingFor(int seat, long thoughtsBefore) {
        if (state().currentSeat != seat) return false;
        ai::StrongMoves& strong = w().strongMoves();
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (!strong.Thinking() && strong.Thoughts() == thoughtsBefore && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        return strong.Thinking();
    }
    bool StopsThinking() {
        const auto end = Clock::now() + std::chrono::seconds(1);
        while (w().strongMoves().Thinking() && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        return !w().strongMoves().Thinking();
    }
    // The human's moves of a plain player until `done`.
    void MoveUntil(const bool& done, int most = 30) {
        for (int moves = 0; !done && moves < most; ++moves) {
            ASSERT_TRUE(WaitsForHuman(w()));
            ASSERT_NO_FATAL_FAILURE(MakeMove(w(), ChooseMove(state()), false));
        }
    }
};

// On a four, the human holds two fives and the Deck is empty: laying both wins the deal's first
// place outright, and that is the hint.
void TwoFivesToWin(MainWindow& w) {
    GameState& state = Writable(w.game());
    ClearAllPiles(state.piles);
    std::vector<Card> rest;
    for (Card c = 0; c < kDeckSize; ++c)
        if (c != C(5, 0) && c != C(5, 2) && c != C(4, 1)) rest.push_back(c);
    auto put = [&](int pile, const std::vector<Card>& cards) {
        state.piles[pile] = PileHolding(cards);
    };
    put(0, {C(5, 0), C(5, 2)});
    put(kTablePile, {C(4, 1)});
    for (int seat = 1; seat < kSeats; ++seat)
        put(seat, std::vector<Card>(rest.begin() + 5 * (seat - 1), rest.begin() + 5 * seat));
    put(kTrash, std::vector<Card>(rest.begin() + 15, rest.end()));
    state.openingPhase = false;
    state.openingRank = 0;
    // The seats know only what they are shown: the position set here, as a deal resumed there.
    w.strongMoves().OnDeal(state);
    w.UpdatePlayerLabels();
    w.RedrawAll();
}

TEST_F(StrongSeatsTest, TheHintByKeyOrByTheMenuSelectsTheCardsAndTheButtonLaysThem) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Moves moves;
    game().SetObserver(&moves);
    bool hintOnInComputerTurns = false;
    onSleep = [&](int) {
        if (state().currentSeat != 0 || state().demoMode)
            hintOnInComputerTurns |= w().menu().hint->isEnabled();
    };
    for (bool keys : {true, false}) {
        SCOPED_TRACE(keys ? "F6 and Return" : "the menu and the button with the mouse");
        ASSERT_TRUE(WaitsForHuman(w()));
        TwoFivesToWin(w());
        ASSERT_TRUE(w().menu().hint->isEnabled());
        EXPECT_EQ(w().menu().hint->text(), QStringLiteral("&Vihje"));
        EXPECT_EQ(w().menu().hint->shortcut(), QKeySequence(Qt::Key_F6));
        if (keys) {
            PressKey(w(), Qt::Key_F6);
        } else {
            QMenuBar* bar = w().menuBar();
            QAction* gameMenu = bar->actions().front();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(gameMenu).center());
            QMenu* menu = gameMenu->menu();
            ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
            QTest::mouseClick(menu, Qt::LeftButton, {},
                              menu->actionGeometry(w().menu().hint).center());
        }
        const Pile& hand = state().piles[0];
        EXPECT_EQ(SelectedCount(hand), 2);
        EXPECT_EQ(ActionCaption(w()), kPlayCards);
        EXPECT_EQ(w().statusLine()->text(), kChooseCards);
        EXPECT_EQ(CountCards(state().piles[kTablePile]), 1) << "the hint moved a card";

        moves.log.clear();
        if (keys)
            PressReturn(w());
        else
            ClickAction(w());
        EXPECT_NE(std::find(moves.log.begin(), moves.log.end(), "place 0 1"), moves.log.end())
            << "the fives did not win the first place";
        EXPECT_TRUE(WaitsForHuman(w()));
    }
    EXPECT_FALSE(hintOnInComputerTurns);
}

// Seat 1 thinks without end; at its turn's pause a command arrives. The turn ends at once with
// the classic strategy's move, the thinking stops, and the game goes on.
TEST_F(StrongSeatsTest, ANewGameTheDemoOrTheDialogStopTheThinkingAtOnce) {
    struct Case {
        const char* name;
        std::function<void()> command;
        bool newDeal;
    };
    const Case cases[] = {
        {"new game", [this] { PressKey(w(), Qt::Key_F2); }, true},
        {"demo", [this] { PressKey(w(), Qt::Key_F5); }, true},
        {"the dialog makes the seat classic",
         [this] {
             modals.onDialog = [](QWidget* modal) {
                 auto* dialog = qobject_cast<SettingsDialog*>(modal);
                 ASSERT_TRUE(dialog);
                 dialog->levelList(1)->setCurrentIndex(1);  // Helppo, Tavallinen, Vahva
                 dialog->accept();
             };
             PressKey(w(), Qt::Key_F3);
             modals.onDialog = nullptr;
         },
         false},
    };
    search = Endless();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Start());
        Moves moves;
        game().SetObserver(&moves);
        state().frame.AI[1] = 1;
        bool sent = false, demoStopped = false;
        std::string expected;
        Clock::time_point sentAt;
        long thoughts = 0;
        onSleep = [&](int ms) {
            if (sent || ms != 200 || !ThinkingFor(1, thoughts)) {
                thoughts = w().strongMoves().Thoughts();
                return;
            }
            // The classic strategy's move here.
            const Pile& hand = state().piles[1];
            const kurpalotti::Move classic = ClassicMove(
                state().rules, ai::CardsIn(hand), RankOf(TopCard(state().piles[kTablePile])));
            expected = classic.kind == MoveKind::PickUp ? "pickup 1" : "play 1";
            moves.log.clear();
            sent = true;
            sentAt = Clock::now();
            c.command();
        };
        // Once the command has been seen, no seat thinks without end any more.
        moves.onDeal = [&] {
            if (!sent) return;
            state().frame.AI[1] = 0;
            if (c.newDeal && state().demoMode && !demoStopped) {
                demoStopped = true;
                QTimer::singleShot(0, [&] { QTest::keyClick(&w(), Qt::Key_F5); });
            }
        };
        ASSERT_NO_FATAL_FAILURE(MoveUntil(sent));
        ASSERT_TRUE(sent) << "seat 1 never thought about a move";
        onSleep = nullptr;

        EXPECT_TRUE(StopsThinking());
        ASSERT_FALSE(moves.log.empty());
        EXPECT_EQ(moves.log[0].substr(0, expected.size()), expected);
        EXPECT_EQ(std::count(moves.log.begin(), moves.log.end(), "deal") > 0, c.newDeal);
        EXPECT_LT(Clock::now() - sentAt, std::chrono::seconds(3)) << "the game waited";
        EXPECT_EQ(state().frame.AI[1], 0);
        EXPECT_TRUE(WaitsForHuman(w()));
        game().SetObserver(&events);
        window.reset();
    }
}

// Seats 1..3 strong; the human plays a plain player's moves. The computer's moves are the same
// with one thread or two, asked for at once or thought out long before, or stopped and thought
// again at every turn.
TEST_F(StrongSeatsTest, TheSameSeedGivesTheSameMovesHoweverTheThinkingIsTimed) {
    struct Timing {
        const char* name;
        int threads;
        std::function<void()> atTurnPause;
    };
    const Timing timings[] = {
        {"one thread, asked at once", 1, nullptr},
        {"two threads, thought out during the pause", 2,
         [this] {
             const auto end = Clock::now() + std::chrono::seconds(5);
             std::this_thread::sleep_for(std::chrono::milliseconds(1));
             while (w().strongMoves().Thinking() && Clock::now() < end)
                 std::this_thread::sleep_for(std::chrono::microseconds(200));
         }},
        {"two threads, stopped at every turn", 2, [this] { w().strongMoves().Cancel(); }},
    };
    std::vector<std::string> first;
    for (const Timing& timing : timings) {
        SCOPED_TRACE(timing.name);
        // A folder for each start, so that none resumes the game the one before left.
        SettingsFolder folder;
        folder.Store("[Players]\nAI1=1\nAI2=1\nAI3=1\n");
        search = ai::AllCores();
        search.threads = timing.threads;
        search.turnBudget = kurpalotti::testing::SearchBudget(3000);
        ASSERT_NO_FATAL_FAILURE(Start());
        Moves moves;
        game().SetObserver(&moves);
        onSleep = [&](int ms) {
            if (ms == 200 && state().currentSeat != 0 && timing.atTurnPause) timing.atTurnPause();
        };
        const bool never = false;
        ASSERT_NO_FATAL_FAILURE(MoveUntil(never, 12));
        onSleep = nullptr;
        EXPECT_GT(w().strongMoves().Thoughts(), 10);
        if (first.empty())
            first = moves.log;
        else
            EXPECT_EQ(moves.log, first);
        game().SetObserver(&events);
        window.reset();
    }
}

}  // namespace
}  // namespace kurpalotti::gui
