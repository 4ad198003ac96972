// The wall time of one deal in the real main window with the real pauses: the shuffled Deck
// shown, a pause, then twenty cards dealt one at a time with two pauses each. At Speed 5 the
// pauses add up to 300 + 20 × 2 × 50 = 2300 ms, at Speed 10 to 150 + 20 × 2 × 25 = 1150 ms; a
// deal should take no more than 3 % longer than its pauses.
//
//   deal_pause_bench [RUNS]      (default 7; offscreen unless QT_QPA_PLATFORM says otherwise)
//
// Per speed: the first deal of a fresh window (no card rendered yet), then the median, lowest
// and highest of RUNS deals in the window as the program makes it. To tell where time beyond
// the pauses goes, the same deals are also played in a window whose sleep is the same real sleep
// timed on either side (so the deal splits into time asleep and time awake), and in one whose
// pauses do not sleep at all (the drawing and event pumping on a busy CPU, nothing else).
// Each speed is measured with the cards gliding from pile to pile ("glide on", the default)
// and without ("glide off"); "cpu" is the median CPU time of the window's thread in a deal,
// which the glide's frames add to while the wall time stays that of the pauses.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "game/pacing.h"
#include "shell/main_window.h"
#include "support/game_access.h"

using kurpalotti::MainWindow;
using kurpalotti::testing::Writable;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// CPU time of the calling thread, in milliseconds.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Milliseconds that game().DealCards() takes at `speed`, cards gliding or not; `cpu` gets the
// window thread's CPU time in it.
double TimeDeal(MainWindow& window, int speed, std::uint32_t seed, bool glide = true,
                double* cpu = nullptr) {
    Writable(window.game()).frame.Speed = static_cast<std::int16_t>(speed);
    Writable(window.game()).frame.AnimatedCards = glide;
    window.game().Seed(seed);
    const double cpuStart = ThreadCpuMs();
    const auto start = Clock::now();
    kurpalotti::testing::DealCards(window.game());
    const double wall = Ms(Clock::now() - start);
    if (cpu) *cpu = ThreadCpuMs() - cpuStart;
    return wall;
}

// The pauses of one deal as the game computes them: the shuffled Deck, then two per card.
int PausesOfDeal(int speed) {
    using namespace kurpalotti;
    return PauseMilliseconds(kPausePlay, false, speed) +
           20 * 2 * PauseMilliseconds(kPauseCardStep, false, speed);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kurpalotti"));
    QApplication::setOrganizationName(QStringLiteral("Kurpalotti"));
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 8));

    // Settings of our own at Speed 10, so that start-up plays to the human's move quickly.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    // And a state folder of our own: every start deals a new game, never the player's saved one.
    qputenv("XDG_STATE_HOME", QFile::encodeName(settings.path() + QStringLiteral("/state")));
    QDir().mkpath(settings.path() + QStringLiteral("/Kurpalotti"));
    QFile conf(settings.path() + QStringLiteral("/Kurpalotti/Kurpalotti.conf"));
    if (!conf.open(QIODevice::WriteOnly) || conf.write("[Settings]\nSpeed=10\nDebug=False\n") < 0) {
        std::fprintf(stderr, "deal_pause_bench: cannot write %s\n", qPrintable(conf.fileName()));
        return 1;
    }
    conf.close();

    // Without a deck, start-up would stop at its error box.
    {
        kurpalotti::CardDrawer deck;
        std::int32_t w = 0, h = 0;
        if (!deck.Prepare(w, h)) {
            std::fprintf(stderr, "deal_pause_bench: the card deck cannot be read\n");
            return 1;
        }
    }

    // The window as the program makes it (real sleeps), started as the program starts it.
    MainWindow window;
    window.game().StartUp();
    // The same real sleep, timed: the sum of the times asleep.
    double asleep = 0;
    MainWindow::Options timedSleep;
    timedSleep.sleep = [&asleep](int ms) {
        const auto start = Clock::now();
        QThread::msleep(static_cast<unsigned>(ms));
        asleep += Ms(Clock::now() - start);
    };
    MainWindow timed(timedSleep);
    timed.game().StartUp();
    // Pauses that do not sleep.
    MainWindow::Options noSleep;
    noSleep.sleep = [](int) {};
    MainWindow unpaced(noSleep);
    unpaced.game().StartUp();

    std::printf("%-5s %-5s %6s %7s %7s %7s %7s %7s %-10s %6s | %9s %9s %8s\n", "speed", "glide",
                "pauses", "first", "median", "lowest", "highest", "over", "within 3%", "cpu",
                "oversleep", "awake", "no-sleep");
    bool allWithin = true;
    struct Row {
        int speed;
        bool glide;
    };
    for (const Row row : {Row{5, false}, Row{5, true}, Row{10, false}, Row{10, true}}) {
        const int speed = row.speed;
        const bool glide = row.glide;
        const int pauses = PausesOfDeal(speed);
        const int figure = speed == 5 ? 2300 : 1150;
        if (pauses != figure)
            std::printf("speed %d: the game's pauses add up to %d ms, not %d ms\n", speed, pauses,
                        figure);

        // A fresh window, nothing rendered yet: the first deal of a session.
        double first = 0;
        {
            MainWindow fresh;
            std::int32_t w = 0, h = 0;
            fresh.PrepareCards(w, h);  // the deck was read above
            Writable(fresh.game()).pileTitles = Writable(window.game()).pileTitles;
            fresh.show();
            QCoreApplication::processEvents();
            first = TimeDeal(fresh, speed, 1, glide);
        }

        std::vector<double> paced, cpu, oversleep, awake, bare;
        for (int r = 0; r < runs; ++r) {
            const std::uint32_t seed = 100 + static_cast<std::uint32_t>(r);
            double used = 0;
            paced.push_back(TimeDeal(window, speed, seed, glide, &used));
            cpu.push_back(used);
            if (glide) continue;  // the timed sleeps below draw no glide
            asleep = 0;
            const double total = TimeDeal(timed, speed, seed, false);
            oversleep.push_back(asleep - figure);
            awake.push_back(total - asleep);
            bare.push_back(TimeDeal(unpaced, speed, seed, false));
        }
        const double median = Median(paced);
        const bool within = median <= figure * 1.03;
        allWithin = allWithin && within;
        std::printf("%-5d %-5s %6d %7.1f %7.1f %7.1f %7.1f %+6.2f%% %-10s %6.1f | ", speed,
                    glide ? "on" : "off", figure, first, median,
                    *std::min_element(paced.begin(), paced.end()),
                    *std::max_element(paced.begin(), paced.end()),
                    100.0 * (median - figure) / figure, within ? "pass" : "FAIL", Median(cpu));
        if (glide)
            std::printf("%9s %9s %8s\n", "-", "-", "-");
        else
            std::printf("%9.1f %9.1f %8.1f\n", Median(oversleep), Median(awake), Median(bare));
    }
    std::printf(
        "ms. first: a fresh window's first deal; median, lowest, highest: %d deals; over: the "
        "median's excess over the pauses.\noversleep, awake: medians of the same deals with each "
        "sleep timed: time asleep beyond the pauses, time not asleep;\nno-sleep: median of the "
        "same deals with pauses that do not sleep (glide off only);\ncpu: median CPU time of the "
        "window's thread in a deal.\n",
        runs);
    return allWithin ? 0 : 3;
}
