#include "shell/termination.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

#include "files/safe_file.h"

namespace kurpalotti {

namespace {

int pipeEnds[2] = {-1, -1};
volatile std::sig_atomic_t requested = 0;

// How long the orderly ending may take before the program is ended without it.
constexpr unsigned kSecondsToEnd = 2;

void WriteLine(const char* line, std::size_t length) {
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, line, length);
}

// Set by the window's thread, read by the handler: while the line is being replaced the handler
// writes the Finnish default instead.
constexpr char kDefaultOverdueLine[] = "Kurpalotti: asetuksia ei ehditty tallentaa ennen loppua.\n";
char overdueLine[257];
std::atomic<std::size_t> overdueLength{0};
static_assert(std::atomic<std::size_t>::is_always_lock_free);

void OnOverdue(int) {
    files::AbandonSaveInProgress();
    const std::size_t length = overdueLength.load();
    if (length > 0)
        WriteLine(overdueLine, length);
    else
        WriteLine(kDefaultOverdueLine, sizeof kDefaultOverdueLine - 1);
    ::_exit(1);
}

void OnSignal(int signal) {
    const int savedErrno = errno;
    if (requested) ::_exit(128 + signal);  // asked twice: no more waiting
    requested = 1;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(pipeEnds[0], &byte, 1);
    ::alarm(kSecondsToEnd);
    errno = savedErrno;
}

}  // namespace

void SetOverdueLine(std::string_view line) {
    overdueLength.store(0);
    const std::size_t length = std::min(line.size(), sizeof overdueLine - 2);
    std::memcpy(overdueLine, line.data(), length);
    overdueLine[length] = '\n';
    overdueLength.store(length + 1);
}

void CatchTerminationSignals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeEnds) != 0) return;
    struct sigaction overdue {};
    overdue.sa_handler = OnOverdue;
    sigemptyset(&overdue.sa_mask);
    sigaction(SIGALRM, &overdue, nullptr);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

bool TerminationRequested() {
    return requested != 0;
}

bool SleepUntilTerminated(std::chrono::steady_clock::time_point deadline) {
    if (pipeEnds[1] < 0) {
        std::this_thread::sleep_until(deadline);
        return false;
    }
    for (;;) {
        if (requested) return true;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd signalled{pipeEnds[1], POLLIN, 0};
        if (::poll(&signalled, 1, static_cast<int>(left.count())) > 0) return true;
    }
}

// The settings are loaded before the first events are processed, so an ending read here always
// saves what was loaded, never empty values over the stored ones.
TerminationWatch::TerminationWatch(std::function<void()> onTerminate, QObject* parent)
    : QObject(parent), onTerminate_(std::move(onTerminate)) {
    if (pipeEnds[1] < 0) return;
    notifier_ = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char byte;
        [[maybe_unused]] const auto read = ::read(pipeEnds[1], &byte, 1);
        notifier_->setEnabled(false);  // one ending is enough
        onTerminate_();
    });
}

}  // namespace kurpalotti
