// The main window and its commands: its fixed size and place; the function keys at the human's
// move, in the middle of a computer's turn and while cards are dealt; the sound switch; the
// debug view's rules panel; the About box; the help window; the status bar's redraw of the table.
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QStatusBar>
#include <QTextBrowser>
#include <algorithm>
#include <cstdlib>

#include "shell/help_window.h"
#include "game/deal_log.h"
#include "window_rig.h"

namespace kurpalotti::gui {
namespace {

// A key pressed where the keyboard focus is, as a player presses it.
void PressKey(MainWindow& w, Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : static_cast<QWidget*>(&w), key);
}

class MenuCommands : public WindowTest {
protected:
    // The human's moves of a plain player, made through the window, until `done` (a burn lets
    // the human move again before any computer turn).
    void MoveUntil(const bool& done) {
        for (int moves = 0; !done && moves < 20; ++moves) {
            ASSERT_TRUE(WaitsForHuman(w()));
            ASSERT_NO_FATAL_FAILURE(MakeMove(w(), ChooseMove(state()), false));
        }
    }
    bool AllScoresZero() {
        return std::all_of(state().scores.begin(), state().scores.end(),
                           [](int s) { return s == 0; });
    }
    // Turns ended between log entry `from` and the first deal after it.
    long TurnsBeforeDeal(std::size_t from) {
        const auto deal = std::find(events.log.begin() + from, events.log.end(), "deal");
        return std::count(events.log.begin() + from, deal, "after turn");
    }
};

using MainWindow = WindowTest;

// A table of 569 by 485 pixels under the menu bar, the status bar its last 20 rows, in an
// ordinary window that opens at that size at the centre of the screen, and may grow.
TEST_F(MainWindow, OpensAtTheTablesSizeAtTheCentreOfTheScreen) {
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(w().windowTitle(), QStringLiteral("Kurpalotti"));
    const int top = w().menuBar()->height();
    EXPECT_EQ(w().minimumSize(), QSize(569, top + 485));
    EXPECT_GT(w().maximumWidth(), 569);
    EXPECT_EQ(w().windowType(), Qt::Window);
    EXPECT_EQ(w().size(), QSize(569, top + 485));
    EXPECT_EQ(QRect(w().table()->mapTo(&w(), QPoint(0, 0)), w().table()->size()),
              QRect(0, top, 569, 465));
    EXPECT_EQ(w().statusBar()->geometry(), QRect(0, top + 465, 569, 20));

    const QRect screen = w().screen()->availableGeometry();
    const QPoint off = w().frameGeometry().center() - screen.center();
    EXPECT_TRUE(std::abs(off.x()) <= 2 && std::abs(off.y()) <= 2)
        << "the window's frame lies at " << w().frameGeometry().x() << ", "
        << w().frameGeometry().y() << " on a screen of " << screen.width() << " x "
        << screen.height();
}

TEST_F(MenuCommands, NewGameKeyAtTheHumansMoveDealsAtOnceWithScoresZero) {
    ASSERT_NO_FATAL_FAILURE(Start());
    state().scores = {5, 7, 5, 0};
    const int deals = events.deals;
    PressKey(w(), Qt::Key_F2);
    EXPECT_EQ(events.deals, deals + 1);
    EXPECT_TRUE(AllScoresZero());
    EXPECT_TRUE(WaitsForHuman(w()));
}

// The command arrives through the table's event pumps in the middle of a computer seat's turn:
// it only asks for the new deal, that turn is played to its end, and the running loop deals once.
TEST_F(MenuCommands, NewGameKeyDuringAComputerTurnEndsThatTurnThenDealsOnce) {
    ASSERT_NO_FATAL_FAILURE(Start());
    state().scores = {3, 2, 1, 0};
    const int deals = events.deals;
    bool pressed = false, busyThen = false, pendingThen = false, zeroThen = false;
    int dealsThen = -1;
    std::size_t logThen = 0;
    bool armed = true;
    onSleep = [&](int) {
        if (!armed || state().currentSeat == 0) return;
        armed = false;
        EXPECT_FALSE(w().table()->picture(0)->isEnabled());
        QTimer::singleShot(0, [&] {
            logThen = events.log.size();
            PressKey(w(), Qt::Key_F2);
            pressed = true;
            busyThen = !game().Idle();
            dealsThen = events.deals;
            pendingThen = state().newDealPending;
            zeroThen = AllScoresZero();
        });
    };
    ASSERT_NO_FATAL_FAILURE(MoveUntil(pressed));
    onSleep = nullptr;

    ASSERT_TRUE(pressed) << "no computer turn came after the human's move";
    EXPECT_TRUE(busyThen);
    EXPECT_EQ(dealsThen, deals) << "the command dealt inside the turn";
    EXPECT_TRUE(pendingThen);
    EXPECT_TRUE(zeroThen);
    EXPECT_EQ(TurnsBeforeDeal(logThen), 1) << "the turn in progress was not ended before the deal";
    EXPECT_EQ(events.deals, deals + 1);
    EXPECT_TRUE(AllScoresZero());
    EXPECT_TRUE(WaitsForHuman(w()));
}

// While cards are dealt New Game, Settings and Demo are off, so their keys do nothing; the
// score key still works, holding the deal until its box is closed.
TEST_F(MenuCommands, DealingIgnoresNewGameSettingsAndDemoKeys) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const int deals = events.deals;
    bool checked = false, anyEnabled = true, pendingThen = true;
    int dealsThen = -1;
    onSleep = [&](int) {
        if (checked || CountCards(state().piles[kDeck]) != 52) return;
        checked = true;
        anyEnabled = w().menu().newGame->isEnabled() || w().menu().settings->isEnabled() ||
                     w().menu().demo->isEnabled();
        QTimer::singleShot(0, [&] {
            for (Qt::Key key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F5, Qt::Key_F4})
                QTest::keyClick(&w(), key);
            dealsThen = events.deals;
            pendingThen = state().newDealPending;
        });
    };
    PressKey(w(), Qt::Key_F2);
    onSleep = nullptr;

    ASSERT_TRUE(checked) << "no pause while the cards were dealt";
    EXPECT_FALSE(anyEnabled);
    EXPECT_EQ(dealsThen, deals);
    EXPECT_FALSE(pendingThen);
    EXPECT_EQ(events.deals, deals + 1);
    EXPECT_EQ(modals.dialogs, 0) << "the settings dialog opened";
    EXPECT_FALSE(w().menu().demo->isChecked());
    EXPECT_FALSE(state().demoMode);
    EXPECT_EQ(modals.CountTitled(QStringLiteral("Pistetilanne")), 1);
    for (QAction* item : {w().menu().newGame, w().menu().settings, w().menu().demo})
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    EXPECT_TRUE(WaitsForHuman(w()));
}

// F5 in a computer's turn starts the demo after that turn, without a second loop; seat 0 is then
// played like the others under the demo's own status text; F5 again ends it, and the game put
// aside comes back, with no deal dealt for it, and goes on to the human's move.
TEST_F(MenuCommands, DemoKeyDuringAComputerTurnAndAgainDuringTheDemo) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const int deals = events.deals;
    enum { Waiting, DemoAsked, DemoRuns, DemoOffAsked } phase = Waiting;
    bool demoAsked = false;
    int dealsAfterFirst = -1, dealsAfterSecond = -1, seat0Moves = 0;
    QString statusInDemo;
    bool handEnabledInDemo = true;
    std::size_t demoDealAt = 0;
    onSleep = [&](int) {
        if (sleeps.size() > 200000 && phase != DemoOffAsked) {
            ADD_FAILURE() << "seat 0 never moved in the demo";
            phase = DemoOffAsked;
            QTimer::singleShot(0, [&] { QTest::keyClick(&w(), Qt::Key_F5); });
            return;
        }
        if (phase == Waiting && state().currentSeat != 0) {
            phase = DemoAsked;
            demoAsked = true;
            QTimer::singleShot(0, [&] {
                PressKey(w(), Qt::Key_F5);
                dealsAfterFirst = events.deals;
            });
        } else if (phase == DemoAsked && events.deals == deals + 1) {
            phase = DemoRuns;
            demoDealAt = events.log.size();
        } else if (phase == DemoRuns) {
            seat0Moves = static_cast<int>(
                std::count(events.log.begin() + demoDealAt, events.log.end(), "play 0") +
                std::count(events.log.begin() + demoDealAt, events.log.end(), "pickup 0"));
            if (seat0Moves == 0) return;
            phase = DemoOffAsked;
            statusInDemo = w().statusLine()->text();
            handEnabledInDemo = w().table()->picture(0)->isEnabled();
            QTimer::singleShot(0, [&] {
                QTest::keyClick(&w(), Qt::Key_F5);
                dealsAfterSecond = events.deals;
            });
        }
    };
    ASSERT_NO_FATAL_FAILURE(MoveUntil(demoAsked));
    onSleep = nullptr;

    ASSERT_EQ(phase, DemoOffAsked);
    EXPECT_EQ(dealsAfterFirst, deals) << "the demo dealt inside the turn";
    EXPECT_GT(seat0Moves, 0);
    EXPECT_EQ(statusInDemo, QStringLiteral("Demo käynnissä..."));
    EXPECT_FALSE(handEnabledInDemo);
    EXPECT_EQ(events.deals, dealsAfterSecond);
    EXPECT_FALSE(w().menu().demo->isChecked());
    EXPECT_FALSE(state().demoMode);
    EXPECT_TRUE(AllScoresZero());
    EXPECT_TRUE(WaitsForHuman(w()));
}

// Undo is closed at the deal's start, opens once the human has moved and is to move again, and
// Ctrl+Z takes the move back, the computer seats' moves after it too, to the human's decision.
TEST_F(MenuCommands, UndoOpensAfterTheHumansMoveAndCtrlZTakesItBack) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(WaitsForHuman(w()));
    EXPECT_FALSE(w().menu().undo->isEnabled());
    EXPECT_EQ(w().menu().undo->shortcut(), QKeySequence(QKeySequence::Undo));
    const DealPosition before = state();
    ASSERT_NO_FATAL_FAILURE(MakeMove(w(), ChooseMove(state()), false));
    ASSERT_TRUE(WaitsForHuman(w()));
    EXPECT_TRUE(w().menu().undo->isEnabled());
    EXPECT_FALSE(SamePosition(state(), before));
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : static_cast<QWidget*>(&w()), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(SamePosition(state(), before));
    EXPECT_TRUE(WaitsForHuman(w()));
    EXPECT_FALSE(w().menu().undo->isEnabled()) << "nothing more to take back";
}

TEST_F(MenuCommands, SoundSwitchFlipsTheMarkAndTheSettingTogether) {
    struct Case {
        const char* stored;
        bool on;
    };
    for (const Case& c : {Case{"", true}, Case{"[Settings]\nSound=False\n", false}}) {
        SCOPED_TRACE(c.stored);
        SettingsFolder folder;
        folder.Store(c.stored);
        ASSERT_NO_FATAL_FAILURE(Start());
        QAction* sound = w().menu().sound;
        ASSERT_TRUE(sound->isCheckable());
        EXPECT_EQ(sound->isChecked(), c.on);
        EXPECT_EQ(state().frame.Sound, c.on);
        sound->trigger();
        EXPECT_EQ(sound->isChecked(), !c.on);
        EXPECT_EQ(state().frame.Sound, !c.on);
        sound->trigger();
        EXPECT_EQ(sound->isChecked(), c.on);
        EXPECT_EQ(state().frame.Sound, c.on);
        window.reset();
    }
}

// The debug view's panel shows the rules as loaded, and a click on a box sets all three rule
// values from the boxes.
TEST_F(MenuCommands, DebugPanelShowsTheLoadedRulesAndSetsThemFromItsBoxes) {
    struct Case {
        const char* stored;
        std::array<bool, 3> boxes;  // Kuvat, Vain 10, Juvelat
    };
    const Case cases[] = {
        {"[Settings]\nDebug=True\n", {true, false, true}},
        {"[Settings]\nDebug=-1\n[Rules]\nRoyalsCanOpen=False\nOnly10s=False\nDeucesWild=False\n",
         {false, false, false}},
        {"[Settings]\nDebug=true\n[Rules]\nRoyalsCanOpen=True\nOnly10s=True\nDeucesWild=False\n",
         {true, true, false}},
    };
    auto rules = [&] {
        return std::array<bool, 3>{state().rules.RoyalsCanOpen, state().rules.Only10s,
                                   state().rules.DeucesWild};
    };
    auto boxes = [&] {
        return std::array<bool, 3>{w().rulesBox(0)->isChecked(), w().rulesBox(1)->isChecked(),
                                   w().rulesBox(2)->isChecked()};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SettingsFolder folder;
        folder.Store(c.stored);
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_TRUE(w().rulesPanel()->isVisible());
        EXPECT_EQ(w().rulesPanel()->title(), QStringLiteral("Säännöt"));
        EXPECT_EQ(w().rulesBox(1)->text(), QStringLiteral("Vain 10"));
        EXPECT_EQ(boxes(), c.boxes);
        EXPECT_EQ(rules(), c.boxes);

        QTest::mouseClick(w().rulesBox(1), Qt::LeftButton);
        std::array<bool, 3> expected = c.boxes;
        expected[1] = !expected[1];
        EXPECT_EQ(rules(), expected);
        EXPECT_EQ(boxes(), expected);
        // Rules changed elsewhere reach the boxes at the status bar's redraw, and setting the
        // boxes one after another copies no half-set panel back into the rules.
        const std::array<bool, 3> changed = {!expected[0], !expected[1], !expected[2]};
        state().rules.RoyalsCanOpen = changed[0];
        state().rules.Only10s = changed[1];
        state().rules.DeucesWild = changed[2];
        QTest::mouseDClick(w().statusLine(), Qt::LeftButton);
        EXPECT_TRUE(w().rulesPanel()->isVisible());
        EXPECT_EQ(boxes(), changed);
        EXPECT_EQ(rules(), changed);
        window.reset();
    }
}

TEST_F(MenuCommands, WithoutDebugThePanelStaysHiddenAndItsBoxesChangeNothing) {
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_FALSE(w().rulesPanel()->isVisible());
    w().rulesBox(1)->click();
    w().rulesBox(2)->click();
    EXPECT_FALSE(state().rules.Only10s);
    EXPECT_TRUE(state().rules.DeucesWild);
    QTest::mouseDClick(w().statusLine(), Qt::LeftButton);
    EXPECT_FALSE(w().rulesPanel()->isVisible());
}

TEST_F(MenuCommands, StatusBarDoubleClickRedrawsTheTable) {
    ASSERT_NO_FATAL_FAILURE(Start());
    PilePicture* deck = w().table()->picture(kDeck);
    PilePicture* trash = w().table()->picture(kTrash);
    auto tooltip = [](const char* title, int n) {
        return QStringLiteral("%1: %2 %3").arg(title).arg(n).arg(n == 1 ? "kortti" : "korttia");
    };
    const int decked = CountCards(state().piles[kDeck]);
    const int trashed = CountCards(state().piles[kTrash]);
    ASSERT_EQ(deck->toolTip(), tooltip("Pakka", decked));
    ASSERT_EQ(trash->toolTip(), tooltip("Kaatopakka", trashed));
    const QImage image = deck->grab().toImage();

    // A card moved behind the window's back: the pictures still show the old table.
    MoveTop(state().piles[kDeck], state().piles[kTrash], 1);
    EXPECT_EQ(deck->toolTip(), tooltip("Pakka", decked));
    QTest::mouseDClick(w().statusLine(), Qt::LeftButton);
    EXPECT_EQ(deck->toolTip(), tooltip("Pakka", decked - 1));
    EXPECT_EQ(trash->toolTip(), tooltip("Kaatopakka", trashed + 1));

    MoveTop(state().piles[kTrash], state().piles[kDeck], 1);
    QTest::mouseDClick(w().statusLine(), Qt::LeftButton);
    EXPECT_EQ(deck->toolTip(), tooltip("Pakka", decked));
    EXPECT_EQ(trash->toolTip(), tooltip("Kaatopakka", trashed));
    EXPECT_EQ(deck->grab().toImage(), image);
    EXPECT_TRUE(WaitsForHuman(w()));
}

TEST_F(MenuCommands, AboutBoxShowsTheVersionAnEmptyLineAndTheLegalNotice) {
    ASSERT_NO_FATAL_FAILURE(Start());
    w().menu().about->trigger();
    ASSERT_EQ(modals.boxes.size(), 1u);
    const ModalAnswerer::Box& box = modals.boxes[0];
    EXPECT_EQ(box.title, QStringLiteral("Kurpalotti"));
    EXPECT_EQ(box.icon, QMessageBox::Information);
    const QString head = QStringLiteral("Versio 0.9.2\r\n\r\n");
    ASSERT_TRUE(box.text.startsWith(head)) << box.text.toStdString();
    const QString notice = box.text.mid(head.size());
    EXPECT_FALSE(notice.isEmpty());
    EXPECT_FALSE(notice.contains(u'\n') || notice.contains(u'\r')) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("2001"))) << notice.toStdString();
    EXPECT_TRUE(WaitsForHuman(w()));
}

// The help page stands beside the program in the build tree; these tests put it beside the
// test program, or make sure that none is there.
class HelpPage : public MenuCommands {
protected:
    QString besideProgram() const {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/help/kurpalotti.html");
    }
    void TearDown() override {
        MenuCommands::TearDown();
        if (!placed_) return;
        QFile::remove(besideProgram());
        QDir().rmdir(QFileInfo(besideProgram()).path());  // only when nothing else is in it
    }
    void Place() {
        QDir().mkpath(QFileInfo(besideProgram()).path());
        QFile::remove(besideProgram());
        ASSERT_TRUE(QFile::copy(QStringLiteral(KURPALOTTI_TEST_HELP_PAGE), besideProgram()));
        placed_ = true;
    }
    HelpWindow* Help() { return w().findChild<HelpWindow*>(); }

private:
    bool placed_ = false;
};

TEST_F(HelpPage, OpensAtItsTopicsWithoutHoldingTheGame) {
    ASSERT_NO_FATAL_FAILURE(Place());
    ASSERT_NO_FATAL_FAILURE(Start());
    PressKey(w(), Qt::Key_F1);
    HelpWindow* help = Help();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    EXPECT_FALSE(help->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QFileInfo(help->browser()->source().toLocalFile()).canonicalFilePath(),
              QFileInfo(besideProgram()).canonicalFilePath());
    EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("ohjeen aiheet")));

    // Read further down, then asked again: back at the list of topics.
    QScrollBar* bar = help->browser()->verticalScrollBar();
    const int topics = bar->value();
    ASSERT_GT(bar->maximum(), topics + 100);
    bar->setValue(bar->maximum());
    w().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    PressKey(w(), Qt::Key_F1);
    EXPECT_EQ(Help(), help) << "a second help window";
    EXPECT_EQ(bar->value(), topics);

    // The game went on waiting for the human all along.
    w().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(WaitsForHuman(w()));
    const int deals = events.deals;
    PressKey(w(), Qt::Key_F2);
    EXPECT_EQ(events.deals, deals + 1);
}

// The page's text keeps clear of the window's edges, and Esc closes the window; F1 opens it again
// at its topics.
TEST_F(HelpPage, HasAMarginAndEscClosesIt) {
    ASSERT_NO_FATAL_FAILURE(Place());
    ASSERT_NO_FATAL_FAILURE(Start());
    PressKey(w(), Qt::Key_F1);
    HelpWindow* help = Help();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    EXPECT_GE(help->browser()->document()->documentMargin(), 12.0);
    EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("ohjeen aiheet")))
        << "the page was loaded after the margin was set";
    QTest::keyClick(help->browser(), Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
    w().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(WaitsForHuman(w()));
    PressKey(w(), Qt::Key_F1);
    EXPECT_TRUE(help->isVisible());
    EXPECT_GE(help->browser()->document()->documentMargin(), 12.0);
}

TEST_F(HelpPage, SaysSoWhenThePageIsMissing) {
    if (!HelpWindow::FindHelpPage(QStringLiteral("kurpalotti.html")).isEmpty())
        GTEST_SKIP() << "a help page is installed at "
                     << HelpWindow::FindHelpPage(QStringLiteral("kurpalotti.html")).toStdString();
    ASSERT_NO_FATAL_FAILURE(Start());
    w().menu().helpTopics->trigger();
    HelpWindow* help = Help();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("Ohjetta ei löytynyt")));
    EXPECT_TRUE(WaitsForHuman(w()));
}

}  // namespace
}  // namespace kurpalotti::gui
