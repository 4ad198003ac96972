// The program itself, run as a player runs it: a home of its own (settings, state, runtime,
// cache), the offscreen platform, a signal at a chosen moment, and how it ended.
//
// Permission bits stop nothing for root. Run as root, the program is therefore started as the
// unprivileged user 65534 through setpriv, so that an unreadable or read-only file means to it
// what it means to a player.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <map>
#include <ostream>

namespace kurpalotti::program {

inline constexpr unsigned kUnprivileged = 65534;
inline const char* const kSetpriv = "/usr/bin/setpriv";

inline bool RunAsUnprivileged() {
    return ::geteuid() == 0 && QFileInfo::exists(QString::fromLatin1(kSetpriv));
}

// Whether a file's permission bits can keep the program out of it.
inline bool PermissionsCount() {
    return ::geteuid() != 0 || RunAsUnprivileged();
}

// The program's home: XDG_CONFIG_HOME, XDG_STATE_HOME, XDG_RUNTIME_DIR, XDG_CACHE_HOME and HOME,
// all in one temporary folder.
class Home {
public:
    Home() {
        QDir().mkpath(folder());
        QDir().mkpath(path("cache"));
        QDir().mkpath(path("home"));
        QDir().mkpath(path("runtime"));
        ::chmod(QFile::encodeName(path("runtime")).constData(), 0700);
    }
    // Lets the test's own user clear the folder again whatever a case made read-only.
    ~Home() {
        QDirIterator it(root_.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        ::chmod(QFile::encodeName(root_.path()).constData(), 0700);
        while (it.hasNext()) {
            const QString entry = it.next();
            ::chmod(QFile::encodeName(entry).constData(), QFileInfo(entry).isDir() ? 0700 : 0600);
        }
    }

    QString path(const char* name) const { return root_.path() + u'/' + QLatin1String(name); }
    QString config() const { return path("config"); }
    QString folder() const { return config() + QStringLiteral("/Kurpalotti"); }
    QString file() const { return folder() + QStringLiteral("/Kurpalotti.conf"); }
    // The saved game's and the statistics' folder.
    QString state() const { return path("state") + QStringLiteral("/Kurpalotti"); }

    void Write(const QByteArray& bytes, mode_t mode = 0644) const {
        QFile out(file());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(bytes), bytes.size());
        out.close();
        ::chmod(QFile::encodeName(file()).constData(), mode);
    }

    // Gives everything to the user the program runs as, permission bits untouched.
    void HandOver() const {
        if (!RunAsUnprivileged()) return;
        auto give = [](const QString& entry) {
            [[maybe_unused]] const int r =
                ::lchown(QFile::encodeName(entry).constData(), kUnprivileged, kUnprivileged);
        };
        give(root_.path());
        QDirIterator it(root_.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            give(it.next());
    }

private:
    QTemporaryDir root_;
};

// How a run ended.
struct Ending {
    bool started = false;
    bool finished = false;  // within the time allowed after the signal
    bool normalExit = false;
    int status = -1;
    qint64 msToExit = -1;  // from the signal to the end
    QByteArray errors;     // what the program wrote to stderr
};

inline std::ostream& operator<<(std::ostream& os, const Ending& e) {
    return os << "started " << e.started << ", finished " << e.finished << ", normal exit "
              << e.normalExit << ", status " << e.status << ", " << e.msToExit
              << " ms to exit; stderr:\n"
              << e.errors.toStdString();
}

// Output that only a crash, a failed check or an aborted program leaves.
inline bool LooksLikeACrash(const QByteArray& errors) {
    for (const char* mark : {"Segmentation", "Aborted", "core dumped", "Assertion", "ASSERT",
                             "terminate called", "runtime error", "Sanitizer", "Fatal", "FATAL"})
        if (errors.contains(mark)) return true;
    return false;
}

// How the program is started, beyond its home: under a tracer such as strace (which starts the
// program as its child, and the signal goes to the program), or as the test's own user even
// when that is root (a run with sudo -E).
struct Launch {
    QStringList wrapper;
    bool asTestUser = false;
};

// The first child of a process, or 0.
inline pid_t ChildOf(qint64 pid) {
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (!children.open(QIODevice::ReadOnly)) return 0;
    return static_cast<pid_t>(children.readAll().split(' ').value(0).toLongLong());
}

// Starts the program in `home` (with `extra` added to its environment), sends `signal` after
// `afterMs` milliseconds (or as soon as `ready` says so, if it does before) and waits for it to
// end, killing it if it has not ended 15 seconds later.
inline Ending RunProgram(const Home& home, int afterMs, int signal,
                         const std::map<QString, QString>& extra = {},
                         const std::function<bool()>& ready = {}, const Launch& launch = {}) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.config());
    env.insert(QStringLiteral("XDG_STATE_HOME"), home.path("state"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path("runtime"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.path("cache"));
    env.insert(QStringLiteral("HOME"), home.path("home"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    for (const auto& [key, value] : extra)
        env.insert(key, value);
    program.setProcessEnvironment(env);
    const QString binary = QStringLiteral(KURPALOTTI_PROGRAM);
    QStringList command;
    if (RunAsUnprivileged() && !launch.asTestUser) {
        // setpriv replaces itself with the program: the process id stays the program's.
        command = {QString::fromLatin1(kSetpriv), QStringLiteral("--reuid=%1").arg(kUnprivileged),
                   QStringLiteral("--regid=%1").arg(kUnprivileged),
                   QStringLiteral("--clear-groups"), QStringLiteral("--"), binary};
    } else {
        command = {binary};
    }
    command = launch.wrapper + command;
    program.setProgram(command.takeFirst());
    program.setArguments(command);

    Ending e;
    program.start();
    e.started = program.waitForStarted(10000);
    if (!e.started) return e;
    QElapsedTimer waited;
    waited.start();
    if (ready) {
        while (!ready() && waited.elapsed() < afterMs)
            QThread::msleep(20);
    } else {
        QThread::msleep(static_cast<unsigned long>(afterMs));
    }
    QElapsedTimer clock;
    clock.start();
    const pid_t pid = launch.wrapper.isEmpty() ? static_cast<pid_t>(program.processId())
                                               : ChildOf(program.processId());
    if (pid > 0) ::kill(pid, signal);
    e.finished = program.waitForFinished(15000);
    e.msToExit = clock.elapsed();
    if (!e.finished) {
        program.kill();
        program.waitForFinished(5000);
    }
    e.normalExit = program.exitStatus() == QProcess::NormalExit;
    e.status = program.exitCode();
    e.errors = program.readAllStandardError();
    return e;
}

// Status 0, nothing that looks like a crash, and within two seconds of the signal.
inline ::testing::AssertionResult EndedCleanly(const Ending& e) {
    if (e.started && e.finished && e.normalExit && e.status == 0 && !LooksLikeACrash(e.errors) &&
        e.msToExit < 2000)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << e;
}

}  // namespace kurpalotti::program
