// The one-copy guard against what defeated it: a settings folder reached through a link, a copy
// in another session, a first copy that is stopped, a flood of connections, and a socket that
// cannot be made. A later copy that cannot reach the first plays without saving and says so.
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

#include "shell/single_instance.h"
#include "table_rig.h"

namespace kurpalotti::robust {
namespace {

// The line a copy that plays without saving writes on stderr, in Finnish (the default).
constexpr char kPlaysWithoutSaving[] = "Toinen Kurpalotti saattaa k\xc3\xa4ytt\xc3\xa4\xc3\xa4";
constexpr char kNoListening[] = "a later start will play without saving";

// The game, offscreen, on the settings folder in use, with `extra` in its environment.
void StartGame(QProcess& game, const std::map<QString, QString>& extra = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const auto& [key, value] : extra)
        env.insert(key, value);
    game.setProcessEnvironment(env);
    game.setProgram(QStringLiteral(KURPALOTTI_PROGRAM));
    game.start();
    game.waitForStarted(5000);
}

// Collects the game's stderr until it holds `line` or `ms` have passed; with `serve` this
// process goes on serving its own events meanwhile (a first copy of its own listens in it).
bool SaysWithin(QProcess& game, QByteArray& said, const char* line, int ms, bool serve) {
    QElapsedTimer clock;
    clock.start();
    while (!said.contains(line) && clock.elapsed() < ms && game.state() != QProcess::NotRunning) {
        if (serve)
            QTest::qWait(20);
        else
            game.waitForReadyRead(20);
        said += game.readAllStandardError();
    }
    said += game.readAllStandardError();
    return said.contains(line);
}

// Ends the game with SIGTERM, as a logout does; its exit status, or -1.
int Terminate(QProcess& game) {
    ::kill(static_cast<pid_t>(game.processId()), SIGTERM);
    if (!game.waitForFinished(8000)) {
        game.kill();
        game.waitForFinished(2000);
        return -1;
    }
    return game.exitStatus() == QProcess::NormalExit ? game.exitCode() : -1;
}

bool EndsWithin(QProcess& game, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (game.state() != QProcess::NotRunning && clock.elapsed() < ms)
        QTest::qWait(10);
    return game.state() == QProcess::NotRunning;
}

QStringList FilesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

void PutSettings(const SettingsFolder& settings, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(settings.file()).path());
    QFile file(settings.file());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The settings folder reached through a link is the same folder: the copy started on the link
// asks the first to come to the front and ends.
TEST(InstanceGuard, ACopyThroughALinkedFolderIsSentToTheFirst) {
    Watchdog watchdog(40);
    SettingsFolder settings;
    PutSettings(settings, "[Players]\nName0=Linkki\n");
    const QString root = QFileInfo(QFileInfo(settings.file()).path()).path();
    QTemporaryDir elsewhere;
    const QString link = elsewhere.path() + QStringLiteral("/config-link");
    ASSERT_TRUE(QFile::link(root, link));

    SingleInstance first(settings.file());
    ASSERT_TRUE(first.first());
    int raised = 0;
    first.Listen([&raised] { ++raised; });
    QProcess second;
    StartGame(second, {{QStringLiteral("XDG_CONFIG_HOME"), link}});
    ASSERT_TRUE(EndsWithin(second, 10000)) << "the copy on the link played as a first copy";
    EXPECT_EQ(second.exitCode(), 0);
    QTest::qWait(50);
    EXPECT_EQ(raised, 1);
}

// A copy with another runtime folder (another session) cannot reach the first: it plays, says
// that it does not save, and leaves the settings, the saved game and the statistics alone.
TEST(InstanceGuard, ACopyInAnotherSessionPlaysWithoutSaving) {
    Watchdog watchdog(40);
    SettingsFolder settings;
    const QByteArray stored = "[Players]\nName0=Ensimm\xc3\xa4inen\n[Settings]\nSpeed=10\n";
    PutSettings(settings, stored);
    const QString state = QFileInfo(QFileInfo(settings.file()).path()).path() + "/state";

    SingleInstance first(settings.file());
    ASSERT_TRUE(first.first());
    first.Listen([] {});
    QTemporaryDir otherRuntime;
    QProcess second;
    StartGame(second, {{QStringLiteral("XDG_RUNTIME_DIR"), otherRuntime.path()}});
    QByteArray said;
    EXPECT_TRUE(SaysWithin(second, said, kPlaysWithoutSaving, 10000, true)) << said.toStdString();
    QTest::qWait(500);  // the game deals and plays meanwhile
    EXPECT_EQ(Terminate(second), 0) << said.toStdString();
    EXPECT_EQ(testing::FileBytesOf(settings.file()), stored);
    EXPECT_EQ(FilesUnder(state), QStringList()) << "the saved game or statistics were written";
}

// A first copy that is stopped (SIGSTOP) takes no connection; once its queue is full, a later
// start gives up after two seconds and plays without saving, instead of waiting for ever.
TEST(InstanceGuard, AStoppedFirstCopyHoldsALaterStartUpForSecondsOnly) {
    Watchdog watchdog(40);
    SettingsFolder settings;
    PutSettings(settings, "[Players]\nName0=Pys\xc3\xa4ytetty\n");
    SingleInstance first(settings.file());
    ASSERT_TRUE(first.first());
    first.Listen([] {});
    // This process serves no events from here on, as a stopped one would not: fill its queue.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(first.socketPath());
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    std::vector<int> waiting;
    for (int i = 0; i < 64; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            break;
        }
        waiting.push_back(fd);
    }
    ASSERT_LT(waiting.size(), 64u) << "the queue never filled";

    QProcess later;
    QElapsedTimer clock;
    clock.start();
    StartGame(later);
    QByteArray said;
    EXPECT_TRUE(SaysWithin(later, said, kPlaysWithoutSaving, 12000, false))
        << "still waiting after " << clock.elapsed() << " ms: " << said.toStdString();
    EXPECT_LT(clock.elapsed(), 8000);
    EXPECT_EQ(Terminate(later), 0) << said.toStdString();
    for (const int fd : waiting)
        ::close(fd);
}

// A hundred thousand connections cost the first copy's window little: they are taken a few at a
// time, and the front is asked for a few times a second at most.
TEST(InstanceGuard, AFloodOfConnectionsKeepsTheWindowAnswering) {
    Watchdog watchdog(40);
    SettingsFolder settings;
    SingleInstance first(settings.file());
    ASSERT_TRUE(first.first());
    int raised = 0;
    first.Listen([&raised] { ++raised; });
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(first.socketPath());
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));

    std::atomic<bool> stop{false};
    std::atomic<long> connected{0};
    std::thread flood([&] {
        while (!stop) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
                ++connected;
            ::close(fd);
        }
    });
    QElapsedTimer clock, sinceTick;
    clock.start();
    sinceTick.start();
    qint64 longestGap = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
    });
    tick.start(5);
    QTest::qWait(2000);
    stop = true;
    flood.join();
    const double seconds = static_cast<double>(clock.elapsed()) / 1000;
    EXPECT_GT(connected.load(), 50) << "the flood never reached the socket";
    EXPECT_LE(raised, static_cast<int>(seconds * 4) + 2) << connected.load() << " connections";
    EXPECT_LT(longestGap, 250) << "the event loop stood still";
}

// A folder squatting at the socket's path, or a runtime folder whose path is too long for a
// socket: the game says so on stderr and starts as usual, and saves as usual.
TEST(InstanceGuard, ASocketThatCannotBeMadeIsToldAndTheGameStarts) {
    Watchdog watchdog(60);
    QTemporaryDir runtimes;
    const QString longRuntime =
        runtimes.path() + u'/' + QString(120 - static_cast<int>(runtimes.path().size()), u'r');
    const QString squatted = runtimes.path() + QStringLiteral("/squatted");
    for (const QString& runtime : {squatted, longRuntime}) {
        SCOPED_TRACE(runtime.toStdString());
        ASSERT_TRUE(QDir().mkpath(runtime));
        ::chmod(QFile::encodeName(runtime).constData(), 0700);
        SettingsFolder settings;
        if (runtime == squatted) {
            const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
            QString socketPath;
            {
                const SingleInstance probe(settings.file());
                socketPath = probe.socketPath();
            }
            qputenv("XDG_RUNTIME_DIR", before);
            ASSERT_TRUE(QDir().mkpath(socketPath));
        }
        QProcess game;
        StartGame(game, {{QStringLiteral("XDG_RUNTIME_DIR"), runtime}});
        QByteArray said;
        EXPECT_TRUE(SaysWithin(game, said, kNoListening, 10000, false)) << said.toStdString();
        EXPECT_FALSE(said.contains(kPlaysWithoutSaving)) << said.toStdString();
        QTest::qWait(300);
        EXPECT_EQ(game.state(), QProcess::Running) << said.toStdString();
        EXPECT_EQ(Terminate(game), 0);
        EXPECT_TRUE(QFileInfo::exists(settings.file())) << "the game did not save";
    }
}

}  // namespace
}  // namespace kurpalotti::robust
