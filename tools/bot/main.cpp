// kurpalotti-bot: one player of the network game, played by the program.
//   kurpalotti-bot --connect HOST:PORT --table NAME --code CODE --seats-open K --level LEVEL
//                  --deals N [--game-type G] [--name NAME]
// The first bot to name a table makes it, with K seats open to people and the others played by
// the host's computer seats at LEVEL; the next ones join it. Each plays its seat at LEVEL from
// what the seat sees until N deals have ended, then prints
//   {"seat": S, "deals": N, "scores": [a, b, c, d]}
// and exits 0; a refusal or a lost host ends it with status 1 and the reason on stderr.
#include <QCoreApplication>
#include <QUrl>
#include <cstdio>
#include <optional>
#include <string>

#include "ai/levels.h"
#include "common/whole_number.h"
#include "game/game_journal.h"
#include "net/bot_player.h"
#include "net/client.h"

namespace {

using kurpalotti::tools::WholeNumber;

int Usage(const std::string& why) {
    std::string levels;
    for (const kurpalotti::ai::LevelName& level : kurpalotti::ai::Levels())
        levels += std::string(levels.empty() ? "" : ", ") + std::string(level.name);
    std::fprintf(stderr,
                 "kurpalotti-bot: %s\n"
                 "usage: kurpalotti-bot --connect HOST:PORT --table NAME --code CODE"
                 " --seats-open K --level LEVEL --deals N [--game-type G] [--name NAME]\n"
                 "LEVEL: a number or one of %s\n",
                 why.c_str(), levels.c_str());
    return 2;
}

// A level by its number or its name, only a level that exists.
bool LevelNamed(const char* text, long& out) {
    const std::optional<int> stored = kurpalotti::ai::StoredLevelNamed(text);
    if (!stored || *stored < 0 || *stored > kurpalotti::kHighestLevel) return false;
    out = *stored;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    kurpalotti::net::JoinRequest join;
    join.name = "Bot";
    QString hostPort;
    long level = 0;
    long long deals = 0, open = 0, type = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage("no value after " + arg);
        const char* value = argv[++i];
        if (arg == "--connect")
            hostPort = value;
        else if (arg == "--table")
            join.table = value;
        else if (arg == "--code")
            join.code = value;
        else if (arg == "--name")
            join.name = value;
        else if (arg == "--seats-open" && WholeNumber(value, 1, 4, open))
            join.seatsOpen = int(open);
        else if (arg == "--level" && LevelNamed(value, level))
            join.level = int(level);
        else if (arg == "--deals" && WholeNumber(value, 1, 1'000'000, deals)) {
        } else if (arg == "--game-type" && WholeNumber(value, 0, 2, type))
            join.gameType = int(type);
        else
            return Usage("bad option " + arg + " " + value);
    }
    if (hostPort.isEmpty() || join.table.empty() || deals == 0 || open == 0)
        return Usage("--connect, --table, --seats-open and --deals are required");

    kurpalotti::net::Client client;
    kurpalotti::net::BotPlayer player(client, static_cast<int>(level));
    bool done = false;
    client.onDealEnd = [&](const std::array<int, 4>& scores) {
        if (client.DealsEnded() < deals) return;
        done = true;
        std::printf("{\"seat\": %d, \"deals\": %lld, \"scores\": [%d, %d, %d, %d]}\n", client.Seat(),
                    deals, scores[0], scores[1], scores[2], scores[3]);
        std::fflush(stdout);
        client.Close();
        QCoreApplication::exit(0);
    };
    client.onClosed = [&](const std::string& reason) {
        if (done) return;
        std::fprintf(stderr, "kurpalotti-bot: %s\n", reason.c_str());
        QCoreApplication::exit(1);
    };
    client.Connect(QUrl("ws://" + hostPort), join);
    return app.exec();
}
