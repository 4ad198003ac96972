// What the window tests share: the real main window with its pauses taken out, a settings folder
// of the test's own, the modal boxes answered as they open, a record of the game's events, and
// the human's hand worked by mouse and keyboard as a player would.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/game_observer.h"
#include "game/legality.h"
#include "piles/pile.h"
#include "shell/main_window.h"
#include "support/game_access.h"
#include "support/plain_player.h"
#include "support/search_budget.h"
#include "support/settings_folder.h"
#include "view/pile_picture.h"
#include "view/table_widget.h"

namespace kurpalotti::gui {

using kurpalotti::testing::Writable;

using kurpalotti::testing::ParseSettingsFile;
using kurpalotti::testing::SettingsFolder;

// The card of `rank` (1 ace .. 13 king); `suit` 0..3 tells the four cards of a rank apart.
constexpr Card C(int rank, int suit = 0) {
    return static_cast<Card>((rank - 1) * 4 + suit);
}

inline const QString kChooseCards = QStringLiteral("Valitse pelattavat kortit.");
inline const QString kPlayCard = QStringLiteral("Pelaa kortti tikkiin");
inline const QString kPlayCards = QStringLiteral("Pelaa kortit tikkiin");
inline const QString kTryFromDeck = QStringLiteral("Kokeile pakasta");
inline const QString kPickUpTrick = QStringLiteral("Nosta tikki");

// The strong seats' search: the program's own, smaller under the sanitizers.
inline ai::SearchSettings TestSearch() {
    ai::SearchSettings search = ai::AllCores();
    search.turnBudget = kurpalotti::testing::SearchBudget(search.turnBudget);
    return search;
}

// ---------------------------------------------------------------- the settings file

// The 19 keys of a first run, as a save writes them.
inline std::map<std::string, std::string> DefaultSettings() {
    return {{"Players/Name0", "Pelaaja 1"}, {"Players/AI0", "0"},
            {"Players/Name1", "Pelaaja 2"}, {"Players/AI1", "0"},
            {"Players/Name2", "Pelaaja 3"}, {"Players/AI2", "0"},
            {"Players/Name3", "Pelaaja 4"}, {"Players/AI3", "0"},
            {"Settings/CardBack", "54"},    {"Settings/Debug", "False"},
            {"Settings/Language", "0"},     {"Settings/Sound", "True"},
            {"Settings/Speed", "5"},        {"Settings/AnimatedCards", "True"},
            {"Rules/DeucesWild", "True"},
            {"Rules/GameType", "0"},        {"Rules/Only10s", "False"},
            {"Rules/RoyalsAfter", "7"},     {"Rules/RoyalsCanOpen", "True"}};
}

// ---------------------------------------------------------------- modal boxes

// Answers the modal windows the game opens, from a zero-delay timer that keeps looking for the
// active modal window. Message boxes are written down and closed with OK (a question with Yes)
// unless `onBox` takes them; any other modal window (the settings dialog) goes to `onDialog`,
// once, or is cancelled.
class ModalAnswerer {
public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };
    std::vector<Box> boxes;
    std::function<bool(QMessageBox*)> onBox;  // true: the test has dealt with the box
    std::function<void(QWidget*)> onDialog;
    int dialogs = 0;

    ModalAnswerer() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start();
    }

    int CountTitled(const QString& title) const {
        int n = 0;
        for (const Box& box : boxes)
            if (box.title == title) ++n;
        return n;
    }

private:
    void Look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        for (const QPointer<QWidget>& seen : handled_)
            if (seen == modal) return;
        handled_.emplace_back(modal);
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes.push_back({box->windowTitle(), box->text(), box->icon()});
            if (onBox && onBox(box)) return;
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                yes->click();
            return;
        }
        ++dialogs;
        if (onDialog)
            onDialog(modal);
        else if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();  // a dialog no test asked for never holds the game
    }

    QTimer timer_;
    std::vector<QPointer<QWidget>> handled_;
};

// ---------------------------------------------------------------- the game's events

// The game's events in order, as "deal", "turn 2", "play 1", "pickup 0", "after turn", "end".
// The human's own moves are not among them: only the moves the game makes itself.
struct GameEvents : GameObserver {
    int deals = 0;
    std::vector<std::string> log;

    void OnDeal(const DealPosition&) override {
        ++deals;
        log.push_back("deal");
    }
    void OnTurn(int seat) override { log.push_back("turn " + std::to_string(seat)); }
    void OnPlay(int seat, std::span<const Card>) override {
        log.push_back("play " + std::to_string(seat));
    }
    void OnPickup(int seat, int) override { log.push_back("pickup " + std::to_string(seat)); }
    void OnEnd(const std::array<int, 4>&, const std::array<int, 4>&,
               const std::array<int, 4>&) override {
        log.push_back("end");
    }
    void AfterTurn(const DealPosition&) override { log.push_back("after turn"); }
};

// ---------------------------------------------------------------- the human's hand

using kurpalotti::testing::ChooseMove;
using kurpalotti::testing::IsBurnRank;
using kurpalotti::testing::SlotsOfRank;
using Move = kurpalotti::testing::PlainMove;

inline int SelectedCount(const Pile& hand) {
    int n = 0;
    for (int i = 0; i < CountCards(hand); ++i)
        if (hand.marks[i] == kSelected) ++n;
    return n;
}

// The step of the human's fan for a 71-pixel card: a quarter card, an eighth from 19 cards on.
inline int FanStep(int cards) {
    return cards <= 18 ? 18 : 9;
}

// A point on the visible part of the card in `slot`, in the hand picture's pixels.
inline QPoint CardPoint(const GameState& state, int slot) {
    const int n = CountCards(state.piles[0]);
    const int step = FanStep(n);
    const int x = slot < n - 1 ? slot * step + step / 2 : (n - 1) * step + state.cardWidth / 2;
    return {x, 100};
}

// The hand's slot that holds `card`; a failure, and slot 0, when the hand lacks it.
inline int HandSlotOf(const GameState& state, Card card) {
    const Pile& hand = state.piles[0];
    for (int i = 0; i < CountCards(hand); ++i)
        if (hand.cards[i] == card) return i;
    ADD_FAILURE() << "card " << card << " is not in the hand";
    return 0;
}

// The key that names hand position slot + 1, for the first 36 slots.
inline char KeyFor(int slot, bool upper = false) {
    static constexpr char kKeys[] = "1234567890qwertyuiopasdfghjklzxcvbnm";
    const char key = kKeys[slot];
    return upper && key >= 'a' ? static_cast<char>(key - 'a' + 'A') : key;
}

inline void ClickCard(MainWindow& w, int slot) {
    QTest::mouseClick(w.table()->picture(0), Qt::LeftButton, Qt::NoModifier,
                      CardPoint(Writable(w.game()), slot));
}

inline void TypeOnHand(MainWindow& w, char key) {
    QTest::keyClick(w.table()->picture(0), key);
}

// A key as the player types it, wherever the focus is in the window.
inline void TypeKey(MainWindow& w, Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : static_cast<QWidget*>(&w), key);
    QCoreApplication::processEvents();
}

// Return, where the keyboard focus is, as a player presses it.
inline void PressReturn(MainWindow& w) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : static_cast<QWidget*>(&w), Qt::Key_Return);
}

inline void ClickAction(MainWindow& w) {
    QTest::mouseClick(w.table()->actionButton(), Qt::LeftButton);
}

inline bool ActionShown(MainWindow& w) {
    return w.table()->actionButton()->isVisible();
}

inline QString ActionCaption(MainWindow& w) {
    return ActionShown(w) ? w.table()->actionButton()->text() : QString();
}

// The table waits for the human: the prompt is up, the hand, the Deck and the TablePile take
// input, no move is pending and the keyboard goes to the hand.
// A text of the game's catalogue in the language in force, as the window shows it.
inline QString TextOf(MainWindow& w, Texts::Text Texts::*text) {
    const std::string_view t = w.game().texts().*text;
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

// The prompt at the human's turn: the rank that must open when the human opens the deal.
inline QString HumanPrompt(MainWindow& w) {
    const GameState& state = w.game().state();
    if (state.openingPhase && state.openingRank > 0)
        return QString::fromStdString(
            RefusalWords({&Texts::lowestCardOpens, state.openingRank}, state.frame.Language));
    return TextOf(w, &Texts::chooseCardsToPlay);
}

inline ::testing::AssertionResult WaitsForHuman(MainWindow& w) {
    TableWidget* t = w.table();
    if (w.statusLine()->text() != HumanPrompt(w))
        return ::testing::AssertionFailure()
               << "status line: " << w.statusLine()->text().toStdString();
    if (!t->picture(0)->isEnabled() || !t->picture(kDeck)->isEnabled() ||
        !t->picture(kTablePile)->isEnabled())
        return ::testing::AssertionFailure() << "the human's pictures are not all enabled";
    if (ActionShown(w))
        return ::testing::AssertionFailure()
               << "the action button is up: " << ActionCaption(w).toStdString();
    // The window's focus child: typing goes there as soon as the window is active again (a
    // message box that has just closed hands the activation back a moment later).
    if (w.focusWidget() != t->picture(0))
        return ::testing::AssertionFailure() << "the hand picture has no keyboard focus";
    if (!w.game().Idle()) return ::testing::AssertionFailure() << "the game is busy";
    return ::testing::AssertionSuccess();
}

// Makes `move` with the mouse (keys false) or the keyboard, checking each step on the table,
// and presses the action button with the mouse or Return. Hand positions past the 36th have no
// key, so those are clicked either way.
inline void MakeMove(MainWindow& w, const Move& move, bool keys) {
    const GameState& state = Writable(w.game());
    if (!move.picks.empty()) {
        for (std::size_t i = 0; i < move.picks.size(); ++i) {
            const int slot = move.picks[i];
            if (keys && slot < 36)
                TypeOnHand(w, KeyFor(slot, i % 2 == 1));
            else
                ClickCard(w, slot);
            ASSERT_EQ(state.piles[0].marks[slot], kSelected)
                << "slot " << slot << " of " << CountCards(state.piles[0]) << " cards";
            ASSERT_EQ(SelectedCount(state.piles[0]), static_cast<int>(i + 1));
            ASSERT_EQ(ActionCaption(w), TextOf(w, i == 0 ? &Texts::playCard : &Texts::playCards));
            ASSERT_EQ(w.statusLine()->text(), TextOf(w, &Texts::chooseCardsToPlay));
        }
    } else if (keys) {
        if (move.pile == kDeck)
            QTest::keyClick(w.table()->picture(0), Qt::Key_section);
        else
            QTest::keyClick(w.table()->picture(0), '+');
        ASSERT_EQ(ActionCaption(w),
                  TextOf(w, move.pile == kDeck ? &Texts::tryFromDeck : &Texts::pickUpTrick));
    } else {
        QTest::mouseClick(w.table()->picture(move.pile), Qt::LeftButton, Qt::NoModifier,
                          QPoint(20, 20));
        ASSERT_EQ(ActionCaption(w),
                  TextOf(w, move.pile == kDeck ? &Texts::tryFromDeck : &Texts::pickUpTrick));
    }
    if (keys)
        PressReturn(w);
    else
        ClickAction(w);
}

// ---------------------------------------------------------------- the table set up for a case

// Lays out a position: seat 0 holds `hand` (sorted), the TablePile `table` (bottom first), seats
// 1..3 five cards each and the Deck the rest, so that every card is still on the table once.
// The window is redrawn as the game would have drawn it.
inline void Arrange(MainWindow& w, const std::vector<Card>& hand, const std::vector<Card>& table,
                    bool openingPhase = false, Rank openingRank = 0) {
    GameState& state = Writable(w.game());
    ClearAllPiles(state.piles);
    std::vector<bool> used(kDeckSize, false);
    auto lay = [&](int pileIndex, Card card) {
        PutOnTop(state.piles[pileIndex], card);
        used[card] = true;
    };
    for (Card c : hand)
        lay(0, c);
    for (Card c : table)
        lay(kTablePile, c);
    int seat = 1;
    for (Card c = 0; c < kDeckSize; ++c) {
        if (used[c]) continue;
        while (seat < kSeats && CountCards(state.piles[seat]) == 5)
            ++seat;
        lay(seat < kSeats ? seat : kDeck, c);
    }
    for (int s = 0; s < kSeats; ++s)
        SortPile(state.piles[s]);
    state.openingPhase = openingPhase;
    state.openingRank = openingRank;
    w.UpdatePlayerLabels();
    w.RedrawAll();
    GameTestAccess::HumanToMove(w.game());  // the prompt the position gives
}

// ---------------------------------------------------------------- the fixture

// The real window, started as the program starts it, with every pause reported to `onSleep`
// instead of slept. Store settings before Start() to begin from a player's earlier run.
class WindowTest : public ::testing::Test {
protected:
    static constexpr std::uint32_t kSeed = 1905;
    SettingsFolder settings;
    ModalAnswerer modals;
    GameEvents events;
    std::vector<int> sleeps;
    std::function<void(int)> onSleep;
    ai::SearchSettings search = TestSearch();  // the strong seats' search
    QString qtFinnishFile = QtTexts::FinnishFile();
    std::unique_ptr<MainWindow> window;

    MainWindow& w() { return *window; }
    Game& game() { return window->game(); }
    GameState& state() { return Writable(window->game()); }

    void Start() {
        MainWindow::Options options;
        options.sleep = [this](int ms) {
            sleeps.push_back(ms);
            if (onSleep) onSleep(ms);
        };
        options.endProgram = [](int status) {
            std::fprintf(stderr, "the program ended with status %d\n", status);
            std::abort();
        };
        options.search = search;
        options.qtFinnishFile = qtFinnishFile;
        window = std::make_unique<MainWindow>(options);
        window->game().SetObserver(&events);
        window->game().Seed(kSeed);  // the same deals every run
        window->game().StartUp();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_EQ(state().cardWidth, 71) << "the fan's steps below are those of a 71-pixel card";
    }

    void TearDown() override {
        onSleep = nullptr;
        window.reset();
    }
};

}  // namespace kurpalotti::gui
