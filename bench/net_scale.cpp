// Many tables of the network game at once, each of four bots on the loopback address, against a
// kurpalotti-server of their own: how long a bot waits from sending its move to hearing the move
// made (the echo), and what the server's memory grows by per table.
//   net_scale SERVER_PROGRAM [TABLES=1000] [DEALS=2] [THINK_MS=0]
//   NET_SCALE_PREFIX=p1 net_scale port:PORT:PID TABLES DEALS THINK_MS
// The second form joins a server already running at PORT (process PID, for its memory and CPU),
// so that several processes of bots can play against one server; each names its tables with its
// own prefix.
// THINK_MS: how long a bot waits before it answers a prompt (0: at once, every table as fast as
// the machine goes; a person takes seconds).
// Prints the echo's median, 99th percentile and largest, the server's peak resident memory over
// its size before the tables, per table, and the server's CPU time.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "net/bot_player.h"
#include "net/client.h"

namespace {

using kurpalotti::net::BotMove;
using kurpalotti::net::Client;
using kurpalotti::net::JoinRequest;

// A /proc/PID/status figure in kB (VmRSS, VmHWM).
long StatusKb(qint64 pid, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    return -1;
}

// The process's user and system CPU time in seconds.
double CpuSeconds(qint64 pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(all.substr(all.rfind(')') + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i)
        fields >> skip;
    double user = 0, system = 0;
    fields >> user >> system;
    return (user + system) / 100.0;
}

struct Bot {
    Client client;
    QElapsedTimer sent;
    QString echo;  // the text of the seat's own move, while it is awaited
    bool done = false;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: net_scale SERVER_PROGRAM [TABLES] [DEALS]\n");
        return 2;
    }
    const int tables = argc > 2 ? std::atoi(argv[2]) : 1000;
    const int deals = argc > 3 ? std::atoi(argv[3]) : 2;
    const int thinkMs = argc > 4 ? std::atoi(argv[4]) : 0;

    // "port:N:PID": the bots of this process join a server already running (several processes of
    // bots against one server); otherwise the server is started here.
    QProcess server;
    QString port;
    qint64 pid = 0;
    const QString first = QString::fromLocal8Bit(argv[1]);
    const std::string prefix = std::getenv("NET_SCALE_PREFIX") ? std::getenv("NET_SCALE_PREFIX") : "t";
    if (first.startsWith("port:")) {
        port = first.section(':', 1, 1);
        pid = first.section(':', 2, 2).toLongLong();
    } else {
        server.start(argv[1], {"--listen", "127.0.0.1:0", "--deal-pause", "0"});
        if (!server.waitForReadyRead(10'000)) {
            std::fprintf(stderr, "net_scale: the server did not start\n");
            return 1;
        }
        const QString line = QString::fromUtf8(server.readLine()).trimmed();
        port = line.section(':', -1);
        pid = server.processId();
    }
    const long baseKb = StatusKb(pid, "VmRSS");

    std::vector<std::unique_ptr<Bot>> bots;
    std::vector<double> echoes;
    echoes.reserve(static_cast<std::size_t>(tables) * deals * 120);
    int finished = 0, failed = 0;
    const int total = tables * 4;
    for (int i = 0; i < total; ++i) {
        auto bot = std::make_unique<Bot>();
        Bot* b = bot.get();
        b->client.onPrompt = [b, thinkMs](std::int64_t prompt,
                                          const kurpalotti::ai::SeatView& view) {
            const kurpalotti::Move move = BotMove(view, b->client.Rules(), 0, prompt);
            // A precise timer: Qt lines coarse timers up on common boundaries, which would have
            // every bot of the process answer in the same instant, as no players do.
            QTimer::singleShot(thinkMs, Qt::PreciseTimer, [b, prompt, move, seat = view.seat] {
                b->echo = QString("\"seat\":%1,").arg(seat);
                b->sent.start();
                b->client.Send(prompt, move);
            });
        };
        b->client.onText = [b, &echoes](const QString& text) {
            if (b->echo.isEmpty() || !text.contains(b->echo)) return;
            if (!(text.contains("\"type\":\"play\"") || text.contains("\"type\":\"pass\"") ||
                  text.contains("\"type\":\"pickUp\"") || text.contains("\"type\":\"try\"")))
                return;
            echoes.push_back(static_cast<double>(b->sent.nsecsElapsed()) / 1e6);
            b->echo.clear();
        };
        b->client.onDealEnd = [b, deals, &finished](const std::array<int, 4>&) {
            if (b->done || b->client.DealsEnded() < deals) return;
            b->done = true;
            ++finished;
            b->client.Close();
        };
        b->client.onClosed = [b, &failed](const std::string& reason) {
            if (b->done) return;
            b->done = true;
            ++failed;
            std::fprintf(stderr, "net_scale: a bot ended: %s\n", reason.c_str());
        };
        bots.push_back(std::move(bot));
    }

    // The bots connect fifty at a time, so the listening socket's queue never overflows.
    QElapsedTimer wall;
    wall.start();
    int next = 0;
    QTimer connector;
    QObject::connect(&connector, &QTimer::timeout, [&] {
        for (int k = 0; k < 50 && next < total; ++k, ++next) {
            JoinRequest join;
            join.table = prefix + std::to_string(next / 4);
            join.code = "c";
            join.seatsOpen = 4;
            bots[next]->client.Connect(QUrl("ws://127.0.0.1:" + port), join);
        }
        if (next == total) connector.stop();
    });
    connector.start(20);
    long peakKb = 0;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        peakKb = std::max(peakKb, StatusKb(pid, "VmRSS"));
        if (finished + failed == total) app.quit();
    });
    sampler.start(100);
    app.exec();
    const double seconds = wall.elapsed() / 1000.0;
    peakKb = std::max(peakKb, StatusKb(pid, "VmHWM"));
    const double cpu = CpuSeconds(pid);
    if (server.state() != QProcess::NotRunning) {
        server.terminate();
        server.waitForFinished(5000);
    }

    std::sort(echoes.begin(), echoes.end());
    const auto at = [&](double q) {
        return echoes.empty() ? 0.0 : echoes[static_cast<std::size_t>(q * (echoes.size() - 1))];
    };
    std::printf("tables %d, bots %d, deals each %d, think %d ms, failed %d, wall %.1f s\n", tables,
                total, deals, thinkMs, failed, seconds);
    std::printf("moves echoed %zu: median %.2f ms, p99 %.2f ms, largest %.2f ms\n", echoes.size(),
                at(0.5), at(0.99), echoes.empty() ? 0.0 : echoes.back());
    std::printf("server memory: %ld kB before, %ld kB at the peak: %.1f kB per table\n", baseKb,
                peakKb, static_cast<double>(peakKb - baseKb) / tables);
    std::printf("server CPU: %.1f s; the bots' own process: %.1f s\n", cpu,
                CpuSeconds(QCoreApplication::applicationPid()));
    return failed == 0 ? 0 : 1;
}
