// Whether strong seats keep the table's pace: whole deals in the real main window with the real
// pauses, the computer at every seat (seat 0 classic, seats 1..3 strong, as the demo plays
// them). For every turn the wall time and the pauses it asked for are taken; what a turn takes
// beyond its pauses is the drawing, and for a strong seat any wait for its decision after the
// turn's pause. The figure: how much longer a strong seat's turn is than a classic seat's, for
// the same pauses, as a share of the classic seat's mean turn.
//
//   strong_turn_bench [DEALS] [SPEED...]     (default 3 deals at Speed 5 and 10; offscreen)
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "shell/main_window.h"
#include "support/game_access.h"

using kurpalotti::MainWindow;
using kurpalotti::testing::Writable;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Turns {
    std::vector<double> wall, paused;
    void Add(double w, double p) {
        wall.push_back(w);
        paused.push_back(p);
    }
    double Mean(const std::vector<double>& v) const {
        double sum = 0;
        for (double x : v)
            sum += x;
        return v.empty() ? 0 : sum / static_cast<double>(v.size());
    }
    double Over() const { return Mean(wall) - Mean(paused); }
    double Worst() const {
        double worst = 0;
        for (std::size_t i = 0; i < wall.size(); ++i)
            worst = std::max(worst, wall[i] - paused[i]);
        return worst;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const int deals = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::vector<int> speeds;
    for (int i = 2; i < argc; ++i)
        speeds.push_back(std::atoi(argv[i]));
    if (speeds.empty()) speeds = {5, 10};

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kurpalotti"));
    QApplication::setOrganizationName(QStringLiteral("Kurpalotti"));
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    QDir().mkpath(settings.path() + QStringLiteral("/Kurpalotti"));
    QFile conf(settings.path() + QStringLiteral("/Kurpalotti/Kurpalotti.conf"));
    if (!conf.open(QIODevice::WriteOnly) ||
        conf.write("[Players]\nAI1=1\nAI2=1\nAI3=1\n[Settings]\nSpeed=10\n") < 0) {
        std::fprintf(stderr, "strong_turn_bench: cannot write %s\n", qPrintable(conf.fileName()));
        return 1;
    }
    conf.close();

    // The program's own sleep, which keeps pauses that follow one another to the clock, with
    // the pauses asked for added up.
    double asked = 0;
    MainWindow::Options options;
    options.sleep = [&asked, deadline = Clock::time_point{}](int ms) mutable {
        asked += ms;
        const auto now = Clock::now();
        const auto length = std::chrono::milliseconds(ms);
        if (now - deadline > length) deadline = now;
        deadline += length;
        std::this_thread::sleep_until(deadline);
    };
    MainWindow window(options);
    window.game().Seed(2026);
    window.game().StartUp();  // to the human's first move
    kurpalotti::GameState& state = Writable(window.game());
    state.demoMode = true;  // from here on the computer plays every seat

    std::printf("%-5s %6s %9s %9s %9s %9s %9s %9s %8s\n", "speed", "turns", "classic", "strong",
                "c.over", "s.over", "s.worst", "extra", "extra%");
    for (int speed : speeds) {
        state.frame.Speed = static_cast<std::int16_t>(speed);
        Turns classic, strong;
        for (int d = 0; d < deals; ++d) {
            kurpalotti::testing::ResetDeal(window.game());
            kurpalotti::testing::DealCards(window.game());
            kurpalotti::testing::FindOpener(window.game());
            for (;;) {
                asked = 0;
                const auto start = Clock::now();
                const bool moved = kurpalotti::testing::PlayTurn(window.game());
                const double wall = Ms(Clock::now() - start);
                if (!moved) break;
                (state.frame.AI[state.currentSeat] == 1 ? strong : classic).Add(wall, asked);
            }
        }
        // A strong turn takes its own pauses plus what a classic turn takes beyond them, and
        // any wait beyond that is the strong player's.
        const double extra = strong.Over() - classic.Over();
        const double classicTurn = classic.Mean(classic.wall);
        std::printf("%-5d %6zu %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %+7.2f%%\n", speed,
                    classic.wall.size() + strong.wall.size(), classicTurn, strong.Mean(strong.wall),
                    classic.Over(), strong.Over(), strong.Worst(), extra,
                    100.0 * extra / classicTurn);
    }
    std::printf(
        "ms. classic, strong: mean wall time of a turn of seat 0 (classic) and of seats 1..3 "
        "(strong); c.over, s.over: mean time beyond the turn's own pauses; s.worst: the most a "
        "strong turn took beyond its pauses; extra: s.over - c.over, the mean wait for a strong "
        "decision; extra%%: extra as a share of the mean classic turn.\n");
    return 0;
}
