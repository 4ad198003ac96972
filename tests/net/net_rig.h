// A host on the loopback address and players connected to it, all in the test's own event loop:
// the test runs the loop until what it waits for has happened, or a deadline passes.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QUrl>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/bot_player.h"
#include "net/client.h"
#include "net/server.h"

namespace kurpalotti::net::testing {

// Runs the event loop until `done` holds or `millis` have passed; whether it holds.
inline bool RunUntil(const std::function<bool()>& done, int millis = 20'000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > millis) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Settings that play fast: computer seats that think little, deals one after another.
inline ServerSettings QuickSettings() {
    ServerSettings settings;
    settings.seed = 12345;
    settings.table.thinkTurns = 1'500;
    settings.table.dealPauseMillis = 0;
    settings.table.moveMillis = 20'000;
    return settings;
}

// A host listening on a free loopback port.
struct Host {
    explicit Host(const ServerSettings& settings = QuickSettings()) : server(settings) {
        QString error;
        EXPECT_TRUE(server.Listen(QHostAddress::LocalHost, 0, &error)) << error.toStdString();
    }
    QUrl Url() const { return QUrl(QString("ws://127.0.0.1:%1").arg(server.Port())); }
    Server server;
};

// A player that records everything it is sent and answers prompts as `answer` says (by
// default as a bot of level 0 would).
struct Player {
    Client client;
    std::vector<QString> texts;
    std::vector<std::pair<std::int64_t, ai::SeatView>> prompts;
    std::vector<std::array<int, kSeats>> ends;  // the scores after each deal
    std::string closed;                         // the reason, once the connection is over
    bool over = false;
    std::function<void(Player&, std::int64_t prompt, const ai::SeatView& view)> answer;

    Player() {
        client.onText = [this](const QString& text) { texts.push_back(text); };
        client.onPrompt = [this](std::int64_t prompt, const ai::SeatView& view) {
            prompts.emplace_back(prompt, view);
            if (answer) return answer(*this, prompt, view);
            client.Send(prompt, BotMove(view, client.Rules(), 0, prompt));
        };
        client.onDealEnd = [this](const std::array<int, kSeats>& scores) {
            ends.push_back(scores);
        };
        client.onClosed = [this](const std::string& reason) {
            closed = reason;
            over = true;
        };
    }
};

inline JoinRequest JoinOf(const std::string& table, int seatsOpen, int gameType, int level = 0) {
    JoinRequest join;
    join.table = table;
    join.code = "secret";
    join.name = "Pelaaja";
    join.seatsOpen = seatsOpen;
    join.gameType = gameType;
    join.level = level;
    return join;
}

}  // namespace kurpalotti::net::testing
