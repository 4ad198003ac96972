// The program's end from anywhere in the game: the exit command or the close box at the human's
// move, in the middle of a computer's turn, while cards are dealt, behind an open score box.
// Each case runs the real window in a child process with the program's own end, and looks at how
// the child ended and at the settings file it left behind.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <thread>

#include "support/game_access.h"
#include "window_rig.h"

namespace kurpalotti::gui {
namespace {

// How a child ends when the game did not end it: the command returned, or the game never got
// to the human's move.
constexpr int kReturned = 7;
constexpr int kNotStarted = 8;

// What a case's child works with.
struct Child {
    MainWindow& w;
    ModalAnswerer& modals;
    std::function<void()>& onPause;  // at every pause of the game

    GameState& state() { return Writable(w.game()); }
    // The human's moves of a plain player, through the game's own input handlers, until the
    // game ends the program (a burn lets the human move again before any computer turn).
    void MoveOn() {
        for (int moves = 0; moves < 20; ++moves) {
            const Move move = ChooseMove(state());
            for (int slot : move.picks)
                w.game().OnPileClicked(0, slot);
            if (move.picks.empty()) w.game().OnPileClicked(move.pile, 0);
            w.game().OnAction();
        }
    }
    void StartUp() {
        w.game().Seed(4711);  // the same deals every run
        w.game().StartUp();
        if (!w.game().Idle() || !w.table()->picture(0)->isEnabled()) std::_Exit(kNotStarted);
    }
};

struct ExitCase {
    const char* name;
    const char* stored;  // the settings file before the run
    std::function<void(Child&)> run;
    std::map<std::string, std::string> saved;    // keys that differ from a first run's at the end
    ai::SearchSettings search = TestSearch();  // the strong seats' search
};

void PrintTo(const ExitCase& c, std::ostream* os) {
    *os << c.name;
}

const ExitCase kCases[] = {
    {"ExitCommandInTheMiddleOfAComputerTurn",
     "[Players]\nName1=Ville\n[Rules]\nRoyalsAfter=9\n",
     [](Child& c) {
         c.StartUp();
         c.w.menu().sound->trigger();
         int computerPauses = 0;
         c.onPause = [&] {
             if (c.state().currentSeat == 0 || ++computerPauses < 3) return;
             c.w.menu().exit->trigger();
             std::_Exit(kReturned);
         };
         c.MoveOn();
     },
     {{"Players/Name1", "Ville"}, {"Rules/RoyalsAfter", "9"}, {"Settings/Sound", "False"}}},

    {"CloseBoxWhileCardsAreDealt",
     "[Settings]\nDebug=True\n",
     [](Child& c) {
         c.StartUp();
         c.w.rulesBox(1)->click();  // "Vain 10" on the debug view's panel
         c.onPause = [&] {
             if (c.w.menu().newGame->isEnabled()) return;
             c.w.close();
             std::_Exit(kReturned);
         };
         c.w.menu().newGame->trigger();
     },
     {{"Settings/Debug", "True"}, {"Rules/Only10s", "True"}}},

    {"ExitCommandBehindTheScoreBox",
     "[Settings]\nSpeed=7\n",
     [](Child& c) {
         c.StartUp();
         c.w.menu().sound->trigger();
         c.modals.onBox = [&](QMessageBox* box) {
             if (box->windowTitle() != QStringLiteral("Pistetilanne")) return false;
             c.w.menu().exit->trigger();
             std::_Exit(kReturned);
         };
         c.w.menu().demo->trigger();  // the demo plays the deal to its end
     },
     {{"Settings/Speed", "7"}, {"Settings/Sound", "False"}}},

    {"ExitCommandWhileAStrongSeatThinks",
     "",
     [](Child& c) {
         c.StartUp();
         c.state().frame.AI[1] = 1;  // from here on: seat 1 thinks without end
         static long thoughts = 0;
         c.onPause = [&] {
             ai::StrongMoves& strong = c.w.strongMoves();
             if (c.state().currentSeat != 1 || strong.Thoughts() != thoughts) {
                 thoughts = strong.Thoughts();
                 return;
             }
             const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
             while (!strong.Thinking() && strong.Thoughts() == thoughts &&
                    std::chrono::steady_clock::now() < end)
                 std::this_thread::sleep_for(std::chrono::microseconds(100));
             if (!strong.Thinking()) return;  // a move made at once
             c.w.menu().exit->trigger();
             std::_Exit(kReturned);
         };
         c.MoveOn();
     },
     {{"Players/AI1", "1"}},
     [] {
         ai::SearchSettings endless = ai::AllCores();
         endless.turnBudget = 1'000'000'000'000;
         endless.maxDeals = 1'000'000'000;
         endless.pruneMargin = 0;
         return endless;
     }()},

    // The window's size and full screen are written with the settings at the end.
    {"CloseBoxInFullScreen",
     "",
     [](Child& c) {
         c.StartUp();
         c.w.resize(760, 640);
         QCoreApplication::processEvents();
         c.w.menu().fullScreen->trigger();
         QCoreApplication::processEvents();
         if (!c.w.isFullScreen()) std::_Exit(kNotStarted);
         c.w.close();
     },
     {{"Window/Width", "760"},
      {"Window/Height", "640"},
      {"Window/Maximized", "False"},
      {"Window/FullScreen", "True"}}},

    {"CloseBoxAtTheHumansMove",
     "[Settings]\nSound=False\n",
     [](Child& c) {
         c.StartUp();
         c.w.menu().sound->trigger();
         c.w.close();
     },
     {}},
};

[[noreturn]] void RunChild(const QString& folder, const ExitCase& c) {
    const QByteArray runtime = QFile::encodeName(folder + QStringLiteral("/runtime"));
    ::mkdir(runtime.constData(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "gui_exit_test";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
    qputenv("XDG_STATE_HOME", QFile::encodeName(folder + QStringLiteral("/state")));

    ModalAnswerer modals;
    std::function<void()> onPause;
    MainWindow::Options options;  // the program's own end of the program
    options.sleep = [&](int) {
        if (onPause) onPause();
    };
    options.search = c.search;
    MainWindow w(options);
    Child child{w, modals, onPause};
    c.run(child);
    std::_Exit(kReturned);
}

class ExitAtAnyMoment : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitAtAnyMoment, EndsAtOnceWithStatusZeroAndEverySettingSaved) {
    const ExitCase& c = GetParam();
    SettingsFolder folder;
    folder.Store(c.stored);
    std::fflush(nullptr);  // the child's end flushes what it inherited
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) RunChild(folder.path(), c);

    using namespace std::chrono;
    const auto deadline = steady_clock::now() + seconds(30);
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && steady_clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(10));
    if (ended == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "the program was still running after 30 seconds";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    ASSERT_NE(WEXITSTATUS(status), kNotStarted) << "the game did not reach the human's move";
    ASSERT_NE(WEXITSTATUS(status), kReturned) << "the program went on after it was ended";
    ASSERT_EQ(WEXITSTATUS(status), 0);

    std::map<std::string, std::string> expected = DefaultSettings();
    for (const auto& [key, value] : c.saved)
        expected[key] = value;
    EXPECT_EQ(folder.Stored(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExitAtAnyMoment, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ExitCase>& info) {
                             return std::string(info.param.name);
                         });

// The exit command with a save that cannot be made (a folder stands in the settings file's place):
// a message box says so, naming the file and the reason, before the program ends with status 0.
// The child writes the box's text to a file beside the settings folder for the test to read.
TEST(ExitWithAFailedSave, TellsItInABoxBeforeEnding) {
    SettingsFolder folder;
    ASSERT_TRUE(QDir().mkpath(folder.file()));
    const QString note = folder.path() + QStringLiteral("/box.txt");
    static QString noteFile;
    noteFile = note;
    const ExitCase c{"ExitWithAFailedSave",
                     "",
                     [](Child& child) {
                         child.StartUp();
                         child.modals.onBox = [](QMessageBox* box) {
                             QFile out(noteFile);
                             if (out.open(QIODevice::WriteOnly)) out.write(box->text().toUtf8());
                             return false;  // closed with OK as usual
                         };
                         child.w.menu().exit->trigger();
                     },
                     {}};
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) RunChild(folder.path(), c);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    QFile in(note);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "no message box before the end";
    EXPECT_EQ(QString::fromUtf8(in.readAll()),
              QStringLiteral("Asetuksia ei voitu tallentaa tiedostoon %1. Tiedoston paikalla on "
                             "jotain muuta kuin tiedosto.")
                  .arg(folder.file()));
    EXPECT_TRUE(QFileInfo(folder.file()).isDir());
}

}  // namespace
}  // namespace kurpalotti::gui
