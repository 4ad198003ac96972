#include "shell/single_instance.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "shell/termination.h"

namespace kurpalotti {

namespace {

constexpr char kRaise = 'r';
// The whole exchange of a later copy with the first, retries included: a first copy that has
// just started may not listen yet, and one that is stopped never will.
constexpr auto kReachTime = std::chrono::seconds(2);
// What a flood of connections may cost the window: so many taken per wake-up and per second
// (the rest wait, and their senders give up), and the front asked for at most so often.
constexpr int kAcceptsPerWakeUp = 16;
constexpr int kAcceptsPerSecond = 64;
constexpr auto kRaiseInterval = std::chrono::milliseconds(250);

// The socket's address; false when the path does not fit in one.
bool AddressOf(const QString& path, sockaddr_un& address) {
    const QByteArray bytes = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (bytes.isEmpty() || bytes.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}

// The folder of the file the path names, through a symbolic link to the file.
QString ResolvedFolder(const QString& settingsFile) {
    const QFileInfo file(settingsFile);
    const QString target = file.isSymLink() ? file.canonicalFilePath() : QString();
    return QFileInfo(target.isEmpty() ? settingsFile : target).absolutePath();
}

void Say(const QString& line) {
    std::fprintf(stderr, "Kurpalotti: %s\n", line.toLocal8Bit().constData());
}

}  // namespace

SingleInstance::SingleInstance(const QString& settingsFile, QObject* parent)
    : QObject(parent), folder_(ResolvedFolder(settingsFile)) {
    lock_ = files::FolderLock(QFile::encodeName(folder_).toStdString(), {});
    struct stat st {};
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty() || ::stat(QFile::encodeName(folder_).constData(), &st) != 0) return;
    socketPath_ = runtime + QStringLiteral("/kurpalotti-%1-%2.socket")
                                .arg(static_cast<qulonglong>(st.st_dev), 0, 16)
                                .arg(static_cast<qulonglong>(st.st_ino), 0, 16);
}

SingleInstance::~SingleInstance() {
    if (serverFd_ >= 0) {
        ::close(serverFd_);
        ::unlink(QFile::encodeName(socketPath_).constData());
    }
}

bool SingleInstance::TakeLock(std::chrono::milliseconds wait) {
    if (!lock_.held()) lock_ = files::FolderLock(QFile::encodeName(folder_).toStdString(), wait);
    return lock_.held();
}

void SingleInstance::Listen(std::function<void()> onRaise) {
    if (!lock_.held()) return;
    sockaddr_un address;
    if (!AddressOf(socketPath_, address)) {
        Say(socketPath_.isEmpty()
                ? QStringLiteral("no runtime folder for the socket that later starts call at; "
                                 "a later start will play without saving")
                : QStringLiteral("the runtime folder's path is too long for the socket %1; a "
                                 "later start will play without saving")
                      .arg(socketPath_));
        return;
    }
    onRaise_ = std::move(onRaise);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    // A socket left by a copy that was killed: the lock says nobody listens on it any more.
    // Anything else at the path is not ours to remove.
    struct stat st {};
    if (::lstat(address.sun_path, &st) == 0 && S_ISSOCK(st.st_mode)) ::unlink(address.sun_path);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 4) != 0) {
        const int error = errno;
        ::close(fd);
        Say(QStringLiteral("cannot listen at %1 (%2); a later start will play without saving")
                .arg(socketPath_, QString::fromLocal8Bit(std::strerror(error))));
        return;
    }
    serverFd_ = fd;
    listening_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(listening_, &QSocketNotifier::activated, this, &SingleInstance::Accept);
    resume_ = new QTimer(this);
    resume_->setSingleShot(true);
    connect(resume_, &QTimer::timeout, this, [this] { listening_->setEnabled(true); });
}

// A later copy only has to be heard: whatever it sends, it asks the same. A flood of
// connections is taken a few at a time, and beyond the second's share it waits for the next
// second, so that the window keeps answering.
void SingleInstance::Accept() {
    const auto now = std::chrono::steady_clock::now();
    if (now - second_ >= std::chrono::seconds(1)) {
        second_ = now;
        acceptedThisSecond_ = 0;
    }
    bool heard = false;
    for (int taken = 0; taken < kAcceptsPerWakeUp && acceptedThisSecond_ < kAcceptsPerSecond;
         ++taken) {
        const int peer = ::accept4(serverFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0) break;
        ::close(peer);
        ++acceptedThisSecond_;
        heard = true;
    }
    if (acceptedThisSecond_ >= kAcceptsPerSecond) {
        listening_->setEnabled(false);
        resume_->start(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(
                                            second_ + std::chrono::seconds(1) - now)
                                            .count()));
    }
    if (heard && onRaise_ && now - raised_ >= kRaiseInterval) {
        raised_ = now;
        onRaise_();
    }
}

bool SingleInstance::AskFirstToRaise() const {
    sockaddr_un address;
    if (!AddressOf(socketPath_, address)) return false;
    const auto deadline = std::chrono::steady_clock::now() + kReachTime;
    const auto left = [deadline] {
        return static_cast<int>(std::max<long long>(
            0, std::chrono::ceil<std::chrono::milliseconds>(deadline -
                                                           std::chrono::steady_clock::now())
                   .count()));
    };
    while (left() > 0) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        bool connected =
            ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        if (!connected && errno == EINPROGRESS) {
            pollfd writable{fd, POLLOUT, 0};
            int error = 0;
            socklen_t size = sizeof error;
            connected = ::poll(&writable, 1, left()) == 1 &&
                        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
        }
        if (connected) {
            // The connection is the request: the first copy may take it and close it before
            // the byte goes, and has heard all the same.
            [[maybe_unused]] const auto sent = ::send(fd, &kRaise, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            ::close(fd);
            return true;
        }
        ::close(fd);
        // Not listening yet, or its queue is full: try again while the time lasts, unless the
        // program is being ended.
        if (SleepUntilTerminated(std::chrono::steady_clock::now() +
                                 std::min(std::chrono::milliseconds(50),
                                          std::chrono::milliseconds(left()))))
            return false;
    }
    return false;
}

}  // namespace kurpalotti
