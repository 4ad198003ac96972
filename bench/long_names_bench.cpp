// What players' names of ten megabytes each cost: the table opened, the score box and the
// settings dialog, each timed with the four default names and with four names of 10 MB, in the
// real main window offscreen with its pauses taken out. A long name is kept whole in the game and
// in the file but shown in part, so the three should open within 200 ms of their usual time.
//
//   long_names_bench [RUNS]      (default 5)
//
// "Table" runs from making the window (which reads the settings file) to the human's first
// move; "score box" from the menu command until the box is on screen; "dialog" from making the
// settings dialog until it is shown. Medians of RUNS, in milliseconds.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "settings/qt_settings_store.h"
#include "shell/main_window.h"
#include "shell/settings_dialog.h"
#include "support/game_access.h"

using kurpalotti::MainWindow;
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

struct Times {
    std::vector<double> table, scoreBox, dialog;
};

// One run in a settings folder holding `names`.
void Run(const QString& folder, Times& times) {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
    qputenv("XDG_STATE_HOME", QFile::encodeName(folder + QStringLiteral("/state")));
    MainWindow::Options options;
    options.sleep = [](int) {};
    options.endProgram = [](int) {};
    auto start = Clock::now();
    auto window = std::make_unique<MainWindow>(options);
    window->game().StartUp();
    times.table.push_back(Ms(Clock::now() - start));

    // The score box: timed until it shows, then closed.
    Clock::time_point shown;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (shown == Clock::time_point{}) shown = Clock::now();
            box->button(QMessageBox::Ok)->click();
        }
    });
    closer.start();
    start = Clock::now();
    window->game().ShowScores();
    times.scoreBox.push_back(Ms(shown - start));
    closer.stop();

    kurpalotti::QtSettingsStore store;
    start = Clock::now();
    {
        kurpalotti::SettingsDialog dialog(window->game(), *window, window->cards(), window.get());
        dialog.show();
        QApplication::processEvents();
        times.dialog.push_back(Ms(Clock::now() - start));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 8));

    QTemporaryDir plain, huge;
    QDir().mkpath(huge.path() + QStringLiteral("/Kurpalotti"));
    {
        QFile file(huge.path() + QStringLiteral("/Kurpalotti/Kurpalotti.conf"));
        if (!file.open(QIODevice::WriteOnly)) return 1;
        file.write("[Players]\n");
        const QByteArray name(10 << 20, 'n');
        for (int seat = 0; seat < 4; ++seat)
            file.write("Name" + QByteArray::number(seat) + "=" + name + QByteArray::number(seat) +
                       "\n");
    }
    Times usual, long10;
    for (int i = 0; i < runs; ++i) {
        Run(plain.path(), usual);
        Run(huge.path(), long10);
    }
    std::printf("%-12s %12s %16s %10s\n", "", "default names", "four 10 MB names", "difference");
    const auto row = [](const char* what, const std::vector<double>& a,
                        const std::vector<double>& b) {
        std::printf("%-12s %10.1f ms %13.1f ms %7.1f ms\n", what, Median(a), Median(b),
                    Median(b) - Median(a));
    };
    row("table", usual.table, long10.table);
    row("score box", usual.scoreBox, long10.scoreBox);
    row("dialog", usual.dialog, long10.dialog);
    return 0;
}
