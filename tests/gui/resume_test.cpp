// The game resumed after the program's end. Each run is a child process with the real window and
// the program's own end: one plays by mouse and ends the program at some moment, the next starts
// on the files it left; a third plays the same game without stopping, as the reference. At every
// move of the human each child writes down the table as the player sees it (status line, labels,
// every pile's picture) and the game behind it; the parent compares.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QBuffer>
#include <QImage>
#include <QFont>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <thread>

#include "game/invariants.h"
#include "same_picture.h"
#include "support/game_access.h"
#include "window_rig.h"

namespace kurpalotti::gui {
namespace {

constexpr std::uint32_t kSeed = 2718;
constexpr int kDidNotEnd = 7;  // the child's script ran out without the program ending

// The table as the player sees it, and the game behind it, as text.
QByteArray Seen(MainWindow& w) {
    const GameState& state = Writable(w.game());
    QByteArray text = "status: " + w.statusLine()->text().toUtf8() + "\n";
    for (int seat = 0; seat < kSeats; ++seat) {
        QLabel* label = w.table()->label(seat);
        text += "label " + QByteArray::number(seat) + ": " + label->text().toUtf8() +
                (label->isHidden() ? " (hidden)\n" : "\n");
    }
    // Each picture whole, as PNG: SameTable below compares them pixel by pixel.
    for (int pile = 0; pile < kPileCount; ++pile) {
        QWidget* picture = w.table()->picture(pile);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture->grab().save(&buffer, "PNG");
        text += "picture " + QByteArray::number(pile) + (picture->isEnabled() ? "" : " (disabled)") +
                ": " + png.toBase64() + "\n";
    }
    text += "scores:";
    for (int score : state.scores)
        text += " " + QByteArray::number(score);
    text += "\n" + QByteArray::fromStdString(DescribeTable(state));
    text += "waits for the human: " + QByteArray(WaitsForHuman(w) ? "yes" : "no") + "\n";
    return text;
}

// Whether two tables as Seen wrote them are the same: every line alike, the pictures pixel by
// pixel as SamePicture allows.
::testing::AssertionResult SameTable(const QByteArray& a, const QByteArray& b) {
    const QList<QByteArray> linesA = a.split('\n'), linesB = b.split('\n');
    // The text without the pictures' bytes, for the message.
    auto readable = [](const QList<QByteArray>& lines) {
        QByteArray text;
        for (const QByteArray& line : lines)
            text += (line.startsWith("picture ") ? line.left(line.indexOf(':') + 1) + " ..."
                                                 : line) +
                    "\n";
        return text.toStdString();
    };
    auto differ = [&](const std::string& what) {
        return ::testing::AssertionFailure()
               << what << "\n--- one:\n" << readable(linesA) << "--- other:\n" << readable(linesB);
    };
    if (linesA.size() != linesB.size()) return differ("the tables have different lines");
    for (qsizetype i = 0; i < linesA.size(); ++i) {
        const QByteArray& la = linesA[i];
        const QByteArray& lb = linesB[i];
        if (!la.startsWith("picture ") || !lb.startsWith("picture ")) {
            if (la != lb) return differ("line " + std::to_string(i) + " differs");
            continue;
        }
        const qsizetype colonA = la.indexOf(':'), colonB = lb.indexOf(':');
        const QByteArray name = la.left(colonA);
        if (name != lb.left(colonB)) return differ(name.toStdString() + " differs in its state");
        const QImage ia = QImage::fromData(QByteArray::fromBase64(la.mid(colonA + 2)), "PNG");
        const QImage ib = QImage::fromData(QByteArray::fromBase64(lb.mid(colonB + 2)), "PNG");
        if (const ::testing::AssertionResult same = SamePicture(ia, ib); !same)
            return differ(name.toStdString() + ": " + same.message());
    }
    return ::testing::AssertionSuccess();
}

// What a child works with, and where it writes what it saw.
struct Child {
    MainWindow& w;
    ModalAnswerer& modals;
    std::function<void()>& onPause;
    QString seenFile;
    int dealEnds = 0;

    GameState& state() { return Writable(w.game()); }
    void Note() {
        QFile out(seenFile);
        if (out.open(QIODevice::Append)) out.write(Seen(w) + "====\n");
    }
    void Start(std::uint32_t seed = kSeed) {
        w.game().Seed(seed);
        w.game().StartUp();
        Note();
    }
    // Moves of the plain player by mouse, the table written down at each move of the human.
    void Play(int moves) {
        for (int i = 0; i < moves; ++i) {
            MakeMove(w, ChooseMove(state()), false);
            Note();
        }
    }
};

using Script = std::function<void(Child&)>;

[[noreturn]] void RunChild(const QString& folder, const QString& seenFile, const Script& script) {
    const QByteArray runtime = QFile::encodeName(folder + QStringLiteral("/runtime"));
    ::mkdir(runtime.constData(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "gui_resume_test";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
    qputenv("XDG_STATE_HOME", QFile::encodeName(folder + QStringLiteral("/state")));

    ModalAnswerer modals;
    std::function<void()> onPause;
    MainWindow::Options options;  // the program's own end of the program
    options.sleep = [&](int) {
        if (onPause) onPause();
    };
    MainWindow w(options);
    Child child{w, modals, onPause, seenFile};
    script(child);
    std::_Exit(kDidNotEnd);
}

// Runs the script in a child on the folder's settings and state; what it saw, one entry for
// each move of the human.
std::vector<QByteArray> RunScript(const QString& folder, const Script& script,
                                  int expectedStatus = 0) {
    static int runs = 0;
    const QString seenFile = folder + QStringLiteral("/seen%1.txt").arg(++runs);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) RunChild(folder, seenFile, script);
    EXPECT_GT(pid, 0);
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + seconds(60);
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && steady_clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(10));
    if (ended == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ADD_FAILURE() << "the child was still running after 60 seconds";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == expectedStatus)
        << "the child ended with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status));
    QFile in(seenFile);
    if (!in.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = in.readAll();
    std::vector<QByteArray> seen;
    for (qsizetype from = 0, at; (at = all.indexOf("====\n", from)) >= 0; from = at + 5)
        seen.push_back(all.mid(from, at - from));
    return seen;
}

// The comparison lets a glyph's shading pass and nothing more: a pixel a few levels apart is
// the same table, one a mark or a card apart is not, nor is any other line changed.
TEST(SameTable, AllowsShadingAndNothingElse) {
    auto table = [](int shade, const char* status) {
        QImage image(12, 10, QImage::Format_RGB32);
        image.fill(QColor(0, 128, 0));
        image.setPixel(3, 4, qRgb(200, shade, 90));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return QByteArray("status: ") + status + "\npicture 0: " + png.toBase64() +
               "\nseat 0: 1 5 28\n";
    };
    EXPECT_TRUE(SameTable(table(100, "x"), table(100, "x")));
    EXPECT_TRUE(SameTable(table(100, "x"), table(104, "x")));
    EXPECT_FALSE(SameTable(table(100, "x"), table(140, "x")));
    EXPECT_FALSE(SameTable(table(100, "x"), table(100, "y")));
    EXPECT_FALSE(SameTable(table(100, "x"), table(100, "x") + "places 0 0 1 0\n"));
    QByteArray disabled = table(100, "x");
    disabled.replace("picture 0:", "picture 0 (disabled):");
    EXPECT_FALSE(SameTable(table(100, "x"), disabled));
}

// A score box closed with OK counts as a deal's end in the child.
void CountDealEnds(Child& c) {
    c.modals.onBox = [&c](QMessageBox* box) {
        if (box->windowTitle() == QStringLiteral("Pistetilanne")) ++c.dealEnds;
        return false;
    };
}

TEST(ResumeAfterExit, TheSameTableAndScoresAndTheSameGameGoingOnWithMousePlayOnBothSides) {
    constexpr int kBefore = 12, kAfter = 60;
    SettingsFolder stopped, reference;
    const std::vector<QByteArray> before = RunScript(stopped.path(), [](Child& c) {
        c.Start();
        c.Play(kBefore);
        c.w.menu().exit->trigger();
    });
    ASSERT_EQ(before.size(), static_cast<std::size_t>(kBefore + 1));
    EXPECT_TRUE(before.back().contains("waits for the human: yes")) << before.back().toStdString();

    // The next start, seeded otherwise: only the files can give it the same game.
    const std::vector<QByteArray> after = RunScript(stopped.path(), [](Child& c) {
        CountDealEnds(c);
        c.Start(kSeed + 1);
        c.Play(kAfter);
        if (c.dealEnds == 0) std::_Exit(kDidNotEnd + 1);  // no new deal shuffled: too short
        c.w.close();
    });
    const std::vector<QByteArray> uninterrupted = RunScript(reference.path(), [](Child& c) {
        c.Start();
        c.Play(kBefore + kAfter);
        c.w.close();
    });
    ASSERT_EQ(after.size(), static_cast<std::size_t>(kAfter + 1));
    ASSERT_EQ(uninterrupted.size(), static_cast<std::size_t>(kBefore + kAfter + 1));
    for (int i = 0; i <= kBefore; ++i)
        EXPECT_TRUE(SameTable(before[i], uninterrupted[i])) << "at move " << i << " before the end";
    for (int i = 0; i <= kAfter; ++i)
        ASSERT_TRUE(SameTable(after[i], uninterrupted[kBefore + i]))
            << (i == 0 ? "on resuming" : "after move " + std::to_string(i) + " since resuming");
}

// An end at some moment of the game, and where the next start must find it: the reference's
// table at the human's move that many moves after the last one the stopped game saw; -1 for a
// new game.
struct ExitCase {
    const char* name;
    Script stop;
    int movesOn;
};

void PrintTo(const ExitCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr int kMovesFirst = 8;

const ExitCase kExits[] = {
    {"HumanToMove",
     [](Child& c) {
         c.Play(kMovesFirst);
         c.w.menu().exit->trigger();
     },
     0},
    // The human's move was made before the computer seats' turns: the next start goes on from
    // it, the computer seats finishing their turns, to the human's next move.
    {"ComputerTurn",
     [](Child& c) {
         c.Play(kMovesFirst);
         int computerPauses = 0;
         c.onPause = [&] {
             if (c.state().currentSeat != 0 && ++computerPauses == 5) c.w.menu().exit->trigger();
         };
         c.Play(1);
     },
     1},
    {"DealingTheNextDeal",
     [](Child& c) {
         c.Play(kMovesFirst);
         c.onPause = [&] {
             if (c.w.game().Idle() || c.w.menu().newGame->isEnabled()) return;
             if (CountCards(c.state().piles[kDeck]) < 40) c.w.close();
         };
         c.Play(100);
     },
     1},
    {"BehindTheScoreBox",
     [](Child& c) {
         c.Play(kMovesFirst);
         c.modals.onBox = [&](QMessageBox* box) {
             if (box->windowTitle() != QStringLiteral("Pistetilanne")) return false;
             c.w.menu().exit->trigger();
             return true;
         };
         c.Play(100);
     },
     1},
    {"InTheSettingsDialog",
     [](Child& c) {
         c.Play(kMovesFirst);
         c.modals.onDialog = [&](QWidget*) { c.w.game().ShutDown(EndCause::Signal); };
         c.w.menu().settings->trigger();
     },
     0},
    {"DealingANewGame",
     [](Child& c) {
         c.Play(kMovesFirst);
         c.onPause = [&] {
             if (!c.w.menu().newGame->isEnabled()) c.w.close();
         };
         c.w.menu().newGame->trigger();
     },
     -1},
};

class ExitAtAnyMoment : public ::testing::TestWithParam<ExitCase> {};

// The game that never stops, the same for every case: played once.
const std::vector<QByteArray>& Reference() {
    static const std::vector<QByteArray> seen = [] {
        SettingsFolder folder;
        return RunScript(folder.path(), [](Child& child) {
            child.Start();
            child.Play(150);
            std::_Exit(0);
        });
    }();
    return seen;
}

// Whatever the moment, the next start shows a game the stopped one was in at a move of the
// human (or, after a deal's end, the next deal as the game would have dealt it), or a new game:
// never parts of two.
TEST_P(ExitAtAnyMoment, TheNextStartResumesAWholeGameOrBeginsANewOne) {
    const ExitCase& c = GetParam();
    SettingsFolder stopped;
    const std::vector<QByteArray> seen = RunScript(stopped.path(), [&c](Child& child) {
        child.Start();
        c.stop(child);
    });
    ASSERT_GE(seen.size(), static_cast<std::size_t>(kMovesFirst + 1));
    const std::vector<QByteArray> next = RunScript(stopped.path(), [](Child& child) {
        child.Start(kSeed);  // a new game would be dealt as the first one was
        std::_Exit(0);
    });
    ASSERT_EQ(next.size(), 1u);
    const std::vector<QByteArray>& uninterrupted = Reference();
    const std::size_t expected = c.movesOn < 0 ? 0 : seen.size() - 1 + c.movesOn;
    ASSERT_LT(expected, uninterrupted.size());
    EXPECT_TRUE(SameTable(next[0], uninterrupted[expected]));
    EXPECT_TRUE(next[0].contains("waits for the human: yes"));
}

INSTANTIATE_TEST_SUITE_P(Moments, ExitAtAnyMoment, ::testing::ValuesIn(kExits),
                         [](const ::testing::TestParamInfo<ExitCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kurpalotti::gui
