// One game at a time on one settings file: a second start of the program asks the running game
// to come to the front and ends with status 0, touching nothing; a socket left behind by a game
// that was killed does not stop the next start.
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <cstring>

#include "shell/single_instance.h"
#include "table_rig.h"

namespace kurpalotti::robust {
namespace {

QStringList Entries(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next();
    return entries;
}

// Starts the program on the settings folder in use, offscreen, in this process's runtime folder.
void StartProgram(QProcess& program) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setProgram(QStringLiteral(KURPALOTTI_PROGRAM));
    program.start();
}

// Waits for the program to end while this process goes on serving its own events.
bool Ends(QProcess& program, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (program.state() != QProcess::NotRunning && clock.elapsed() < ms)
        QTest::qWait(10);
    return program.state() == QProcess::NotRunning;
}

TEST(SingleInstance, ASecondStartRaisesTheFirstAndChangesNothing) {
    Watchdog watchdog(30);
    SettingsFolder settings;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settings.file()).path()));
    {
        QFile file(settings.file());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Players]\nName0=Ensimm\xc3\xa4inen\n");
    }
    const QString folder = QFileInfo(settings.file()).path();
    const QByteArray before = testing::FileBytesOf(settings.file());

    SingleInstance first(settings.file());
    ASSERT_TRUE(first.first());
    int raised = 0;
    first.Listen([&raised] { ++raised; });

    QProcess second;
    StartProgram(second);
    ASSERT_TRUE(Ends(second, 10000)) << "the second copy did not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    QTest::qWait(50);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(testing::FileBytesOf(settings.file()), before);
    EXPECT_EQ(Entries(folder), QStringList{settings.file()});
}

TEST(SingleInstance, AStaleSocketOfAKilledGameDoesNotStopTheNextStart) {
    Watchdog watchdog(30);
    SettingsFolder settings;
    QString socketPath;
    {
        SingleInstance probe(settings.file());  // the lock is free again when it goes
        ASSERT_TRUE(probe.first());
        socketPath = probe.socketPath();
    }
    // What a killed game leaves: a socket nobody listens on.
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath);
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(stale);

    QProcess game;
    StartProgram(game);
    EXPECT_FALSE(Ends(game, 1500)) << "the game took the stale socket for a running game";
    // It listens now: a later start is sent to it.
    SingleInstance later(settings.file());
    EXPECT_FALSE(later.first());
    EXPECT_TRUE(later.AskFirstToRaise());
    ::kill(static_cast<pid_t>(game.processId()), SIGTERM);
    ASSERT_TRUE(Ends(game, 5000));
    EXPECT_EQ(game.exitCode(), 0);
}

}  // namespace
}  // namespace kurpalotti::robust
