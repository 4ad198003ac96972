// kurpalotti-server: hosts tables of the network game with no window, until SIGTERM or SIGINT.
//   kurpalotti-server --listen HOST:PORT [--move-seconds S] [--think TURNS] [--turn-pause MS]
//                     [--deal-pause MS] [--seed N]
// Prints "listening on HOST:PORT" once it listens (PORT 0 takes a free port and prints it).
#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QHostAddress>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <string>

#include "common/whole_number.h"
#include "net/server.h"

namespace {

using kurpalotti::tools::WholeNumber;

int signalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
}

int Usage(const char* why) {
    std::fprintf(stderr,
                 "kurpalotti-server: %s\n"
                 "usage: kurpalotti-server --listen HOST:PORT [--move-seconds S] [--think TURNS]"
                 " [--turn-pause MS] [--deal-pause MS] [--seed N]\n",
                 why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt's plain Unix event loop: GLib's keeps socket notifiers in lists it searches at every
    // write, which with thousands of connections cost the server some 40 % more CPU.
    qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    kurpalotti::net::ServerSettings settings;
    QString host;
    long long port = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage(("no value after " + arg).c_str());
        const char* value = argv[++i];
        long long n = 0;
        if (arg == "--listen") {
            const std::string text = value;
            const auto colon = text.rfind(':');
            if (colon == std::string::npos || !WholeNumber(text.c_str() + colon + 1, 0, 65535, port))
                return Usage("--listen takes HOST:PORT");
            host = QString::fromStdString(text.substr(0, colon));
        } else if (arg == "--move-seconds" && WholeNumber(value, 1, 86400, n)) {
            settings.table.moveMillis = static_cast<int>(n * 1000);
        } else if (arg == "--think" && WholeNumber(value, 1, 100'000'000, n)) {
            settings.table.thinkTurns = n;
        } else if (arg == "--turn-pause" && WholeNumber(value, 0, 60'000, n)) {
            settings.table.turnPauseMillis = static_cast<int>(n);
        } else if (arg == "--deal-pause" && WholeNumber(value, 0, 600'000, n)) {
            settings.table.dealPauseMillis = static_cast<int>(n);
        } else if (arg == "--seed" && WholeNumber(value, 1, 0xffffffffL, n)) {
            settings.seed = static_cast<std::uint32_t>(n);
        } else {
            return Usage(("bad option " + arg + " " + value).c_str());
        }
    }
    if (port < 0) return Usage("--listen is required");
    const QHostAddress address(host);
    if (address.isNull()) return Usage("the host must be an IP address");

    // A signal only writes a byte; the event loop reads it and ends the program in order.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) {
        std::perror("kurpalotti-server: socketpair");
        return 1;
    }
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app,
                     [] { QCoreApplication::quit(); });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    kurpalotti::net::Server server(settings);
    QString error;
    if (!server.Listen(address, static_cast<quint16>(port), &error)) {
        std::fprintf(stderr, "kurpalotti-server: cannot listen at %s:%lld: %s\n", qPrintable(host),
                     port, qPrintable(error));
        return 1;
    }
    std::printf("listening on %s:%u\n", qPrintable(host), static_cast<unsigned>(server.Port()));
    std::fflush(stdout);
    app.exec();
    server.Close();
    return 0;
}
