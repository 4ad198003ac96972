// What the window's hardening tests share: the real main window with its pauses taken out and
// its end recorded instead of carried out, a settings folder of the test's own, message boxes
// closed as soon as they open, a watchdog that fails a case that hangs, and the human's move
// made through the game's own handlers.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/game.h"
#include "piles/pile.h"
#include "shell/main_window.h"
#include "support/game_access.h"
#include "support/settings_folder.h"
#include "support/watchdog.h"

namespace kurpalotti::robust {

using kurpalotti::testing::Writable;

using kurpalotti::testing::SettingsFolder;
using kurpalotti::testing::Watchdog;

// Closes every message box as soon as it is the active modal window, from a zero-delay timer
// that fires again and again, and writes down each box's title and text.
class BoxCloser {
public:
    struct Box {
        QString title;
        QString text;
        Qt::TextFormat format;
    };
    std::vector<Box> boxes;

    BoxCloser() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start();
    }

private:
    void Look() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == last_) return;
        last_ = box;
        boxes.push_back({box->windowTitle(), box->text(), box->textFormat()});
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    }

    QTimer timer_;
    QPointer<QMessageBox> last_;
};

// Thrown where the program would end, so that a test sees the end without ending itself.
struct ProgramEnded {};

// The real window as the program makes it, with every pause reported to `onPause` instead of
// slept, and the program's end counted instead of carried out: only the exit at a case's end
// should reach it.
class TableTest : public ::testing::Test {
protected:
    SettingsFolder settings;
    BoxCloser closer;
    std::function<void()> onPause;
    std::unique_ptr<MainWindow> window;
    int endings = 0;

    Game& game() { return window->game(); }
    GameState& state() { return Writable(window->game()); }

    // Makes the window without starting the game, for an observer that needs the window.
    void Make(GameObserver* observer) {
        MainWindow::Options options;
        options.sleep = [this](int) {
            if (onPause) onPause();
        };
        options.endProgram = [this](int) {
            ++endings;
            throw ProgramEnded{};
        };
        window = std::make_unique<MainWindow>(options);
        if (observer) window->game().SetObserver(observer);
    }

    void Start(GameObserver* observer) {
        Make(observer);
        window->game().Seed(20011);  // the same deals every run
        window->game().StartUp();
    }

    void TearDown() override {
        onPause = nullptr;
        if (window) window->game().SetObserver(nullptr);
        window.reset();
    }
};

// The human's move of a plain player through the game's own handlers: the first card of the
// hand that may go, else a try from the Deck, else the trick picked up.
inline ::testing::AssertionResult MoveOnce(Game& game) {
    if (!game.Idle()) return ::testing::AssertionFailure() << "the game is busy";
    const Pile& hand = Writable(game).piles[0];
    for (int slot = 0; slot < CountCards(hand) && game.PendingAction() == HumanAction::None; ++slot)
        game.OnPileClicked(0, slot);
    if (game.PendingAction() == HumanAction::None) game.OnPileClicked(kDeck, 0);
    if (game.PendingAction() == HumanAction::None) game.OnPileClicked(kTablePile, 0);
    if (game.PendingAction() == HumanAction::None)
        return ::testing::AssertionFailure() << "the human has no move";
    game.OnAction();
    return ::testing::AssertionSuccess();
}

}  // namespace kurpalotti::robust

namespace kurpalotti::testing {
inline QByteArray FileBytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace kurpalotti::testing

namespace kurpalotti::robust {

// Two texts that must be equal byte for byte; a mismatch names the lengths and the first
// differing byte rather than printing names of a hundred thousand characters.
inline ::testing::AssertionResult SameBytes(const std::string& got, const std::string& expected) {
    if (got == expected) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at])
        ++at;
    auto around = [at](const std::string& s) {
        const std::size_t from = at < 20 ? 0 : at - 20;
        return s.substr(from, 60);
    };
    return ::testing::AssertionFailure()
           << "got " << got.size() << " bytes, expected " << expected.size()
           << "; first difference at byte " << at << ": got \"" << around(got) << "\", expected \""
           << around(expected) << "\"";
}

}  // namespace kurpalotti::robust
