// The host against players that go wrong: every kind of bad message closes that player's
// connection with its reason while the table plays on; wrong codes are refused, and more and
// more slowly; a player who drops gets the seat back within the deal; a player who does not
// answer has the computer move for them.
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QWebSocket>

#include "net_rig.h"

namespace kurpalotti::net {
namespace {

using testing::Host;
using testing::JoinOf;
using testing::Player;
using testing::QuickSettings;
using testing::RunUntil;

// A card of another hand: one the seat neither holds nor sees anywhere.
Card CardNotHeld(const ai::SeatView& view) {
    for (Card card = 0; card < kDeckSize; ++card)
        if (!((view.hand >> card) & 1)) return card;
    return 0;
}

struct BadCase {
    const char* name;
    std::function<void(Player&, std::int64_t, const ai::SeatView&)> act;
    const char* reason;
};

TEST(BadMessageTest, EachClosesOnlyThatConnectionAndTheTablePlaysOn) {
    const auto raw = [](const QString& text) {
        return [text](Player& p, std::int64_t, const ai::SeatView&) { p.client.SendRaw(text); };
    };
    const BadCase cases[] = {
        {"not JSON", raw("{\"v\":1,"), "not JSON"},
        {"unknown version", raw(R"({"v":9,"type":"move","prompt":1,"kind":"try"})"),
         "unknown version"},
        {"unknown type", raw(R"({"v":1,"type":"chat","text":"hei"})"), "unknown message type"},
        {"oversized",
         raw(QString(R"({"v":1,"type":"move","prompt":1,"kind":"try","x":"%1"})")
                 .arg(QString(70'000, 'x'))),
         "larger than 64 kB"},
        {"binary",
         [](Player& p, std::int64_t, const ai::SeatView&) { p.client.SendBinary("\x01\x02"); },
         "binary message"},
        {"out of turn",
         [](Player& p, std::int64_t prompt, const ai::SeatView& view) {
             p.client.Send(prompt + 1000, BotMove(view, p.client.Rules(), 0, 1));
         },
         "not the seat's turn"},
        {"for another seat",
         [](Player& p, std::int64_t prompt, const ai::SeatView&) {
             p.client.SendRaw(
                 QString(R"({"v":1,"type":"move","prompt":%1,"kind":"pickUp","seat":%2})")
                     .arg(prompt)
                     .arg((p.client.Seat() + 1) % kSeats));
         },
         "another seat"},
        {"a card not held",
         [](Player& p, std::int64_t prompt, const ai::SeatView& view) {
             p.client.Send(prompt, {MoveKind::Play, std::uint64_t{1} << CardNotHeld(view)});
         },
         "move not allowed"},
        {"a card out of range",
         [](Player& p, std::int64_t prompt, const ai::SeatView&) {
             p.client.SendRaw(
                 QString(R"({"v":1,"type":"move","prompt":%1,"kind":"play","cards":[99]})")
                     .arg(prompt));
         },
         "cards"},
        {"a second join",
         [](Player& p, std::int64_t, const ai::SeatView&) {
             p.client.SendRaw(QString::fromUtf8(Encode(JoinOf("t", 2, 0))));
         },
         "already seated"},
        {"too frequent",
         [](Player& p, std::int64_t prompt, const ai::SeatView& view) {
             const Move move = BotMove(view, p.client.Rules(), 0, 1);
             for (int i = 0; i < 12; ++i)
                 p.client.Send(prompt, move);  // the first is the answer, the rest come late
         },
         "too frequent"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Host host;
        Player good, bad;
        bool acted = false;
        bad.answer = [&](Player& p, std::int64_t prompt, const ai::SeatView& view) {
            if (acted) return p.client.Send(prompt, BotMove(view, p.client.Rules(), 0, 1));
            acted = true;
            c.act(p, prompt, view);
        };
        good.client.Connect(host.Url(), JoinOf("t", 2, 0));
        bad.client.Connect(host.Url(), JoinOf("t", 2, 0));
        ASSERT_TRUE(RunUntil([&] { return bad.over; })) << "the bad player was not closed";
        EXPECT_NE(bad.closed.find(c.reason), std::string::npos) << bad.closed;
        const std::size_t endsThen = good.ends.size();
        ASSERT_TRUE(RunUntil([&] { return good.ends.size() > endsThen || good.over; }));
        EXPECT_FALSE(good.over) << good.closed;
        EXPECT_EQ(host.server.Tables(), 1);
        EXPECT_EQ(host.server.Connections(), 1);
    }
}

TEST(BadMessageTest, AMoveBeforeTheJoinIsRefused) {
    Host host;
    QWebSocket socket;
    QString reason;
    bool closed = false;
    QObject::connect(&socket, &QWebSocket::connected, [&] {
        socket.sendTextMessage(R"({"v":1,"type":"move","prompt":1,"kind":"try"})");
    });
    QObject::connect(&socket, &QWebSocket::disconnected, [&] {
        reason = socket.closeReason();
        closed = true;
    });
    socket.open(host.Url());
    ASSERT_TRUE(RunUntil([&] { return closed; }));
    EXPECT_EQ(reason, "not seated");
    EXPECT_EQ(host.server.Connections(), 0);
}

TEST(WrongCodeTest, IsRefusedAndRepeatedWrongCodesAreAnsweredLater) {
    Host host;
    Player owner;
    owner.client.Connect(host.Url(), JoinOf("t", 2, 0));
    ASSERT_TRUE(RunUntil([&] { return owner.client.Seat() >= 0; }));
    std::vector<qint64> waits;
    for (int attempt = 0; attempt < 6; ++attempt) {
        Player guesser;
        JoinRequest join = JoinOf("t", 2, 0);
        join.code = "guess" + std::to_string(attempt);
        QElapsedTimer clock;
        clock.start();
        guesser.client.Connect(host.Url(), join);
        ASSERT_TRUE(RunUntil([&] { return guesser.over; }));
        waits.push_back(clock.elapsed());
        EXPECT_NE(guesser.closed.find("wrong code"), std::string::npos) << guesser.closed;
        EXPECT_EQ(guesser.client.Seat(), -1);
    }
    // Three wrong codes are free; then 100 ms, doubling.
    EXPECT_GE(waits[4], 200);
    EXPECT_GE(waits[5], 400);
    // The owner's seat and the table are untouched.
    EXPECT_FALSE(owner.over);
    EXPECT_EQ(host.server.Tables(), 1);
}

// Guesses sent at once from one address are answered one after another.
TEST(WrongCodeTest, GuessesAtOnceWaitTheirTurn) {
    Host host;
    Player owner;
    owner.client.Connect(host.Url(), JoinOf("t", 2, 0));
    ASSERT_TRUE(RunUntil([&] { return owner.client.Seat() >= 0; }));
    for (int attempt = 0; attempt < 3; ++attempt) {  // the free ones
        Player guesser;
        JoinRequest join = JoinOf("t", 2, 0);
        join.code = "guess";
        guesser.client.Connect(host.Url(), join);
        ASSERT_TRUE(RunUntil([&] { return guesser.over; }));
    }
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<Player>> guessers;
    for (int attempt = 0; attempt < 4; ++attempt) {
        guessers.push_back(std::make_unique<Player>());
        JoinRequest join = JoinOf("t", 2, 0);
        join.code = "guess";
        guessers.back()->client.Connect(host.Url(), join);
    }
    ASSERT_TRUE(RunUntil([&] {
        for (auto& g : guessers)
            if (!g->over) return false;
        return true;
    }));
    // 100 ms each (the wait grows as the wrong codes are counted, at each answer), one after
    // another: at least 0.4 s in all, where waits side by side would take 0.1 s.
    EXPECT_GE(clock.elapsed(), 400);
    for (auto& g : guessers)
        EXPECT_NE(g->closed.find("wrong code"), std::string::npos) << g->closed;
}

// A text frame as a client sends it: masked, with a 16-bit length at most.
QByteArray MaskedTextFrame(const QByteArray& payload) {
    QByteArray frame;
    frame.append(char(0x81));
    if (payload.size() < 126) {
        frame.append(char(0x80 | payload.size()));
    } else {
        frame.append(char(0x80 | 126));
        frame.append(char(payload.size() >> 8));
        frame.append(char(payload.size() & 0xff));
    }
    const char mask[4] = {0x12, 0x34, 0x56, 0x78};
    frame.append(mask, 4);
    for (qsizetype i = 0; i < payload.size(); ++i)
        frame.append(char(payload[i] ^ mask[i % 4]));
    return frame;
}

// A player that joins and then reads nothing more is closed once its unsent messages pile up;
// the table plays on.
TEST(StalledReaderTest, IsClosedWhenItsMessagesPileUp) {
    ServerSettings settings = QuickSettings();
    settings.table.moveMillis = 30;
    settings.mostUnsentBytes = 16 * 1024;
    settings.sendBufferBytes = 4096;
    Host host(settings);
    QTcpSocket stalled;
    stalled.setReadBufferSize(1);  // what the system holds for it is all it ever takes in
    stalled.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 2048);
    bool sent = false;
    QObject::connect(&stalled, &QTcpSocket::connected, [&] {
        stalled.write(
            "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
            "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
            "Sec-WebSocket-Version: 13\r\n\r\n");
    });
    // The join once the host has begun to answer the handshake; nothing is read, ever.
    QObject::connect(&stalled, &QTcpSocket::readyRead, [&] {
        if (sent) return;
        stalled.write(MaskedTextFrame(Encode(JoinOf("t", 2, 0))));
        sent = true;
    });
    stalled.connectToHost(QHostAddress::LocalHost, host.server.Port());
    Player good;
    good.client.Connect(host.Url(), JoinOf("t", 2, 0));
    ASSERT_TRUE(RunUntil([&] { return sent && host.server.Connections() == 2; }));
    ASSERT_TRUE(RunUntil([&] { return host.server.Connections() == 1 || good.over; }, 60'000))
        << "the player that reads nothing was not closed";
    const std::size_t endsThen = good.ends.size();
    ASSERT_GE(good.prompts.size(), 1u) << "play had not begun";
    ASSERT_TRUE(RunUntil([&] { return good.ends.size() > endsThen || good.over; }));
    EXPECT_FALSE(good.over) << good.closed;
}

TEST(DropTest, APlayerWhoDropsGetsTheSeatBackWithinTheDeal) {
    ServerSettings settings = QuickSettings();
    settings.table.turnPauseMillis = 10;  // the deal lasts long enough to come back within it
    Host host(settings);
    std::map<std::int64_t, std::pair<int, ai::SeatView>> hostViews;
    host.server.onTableMade = [&](const std::string&, HostTable& table) {
        table.onPrompt = [&](int seat, std::int64_t prompt, const ai::SeatView& view) {
            hostViews[prompt] = {seat, view};
        };
    };
    Player leaving, staying, back;
    int promptsBeforeLeaving = 0;
    leaving.answer = [&](Player& p, std::int64_t prompt, const ai::SeatView& view) {
        if (++promptsBeforeLeaving < 2)
            return p.client.Send(prompt, BotMove(view, p.client.Rules(), 0, 1));
        p.client.Close();  // gone at its decision
    };
    leaving.client.Connect(host.Url(), JoinOf("t", 2, 0));
    staying.client.Connect(host.Url(), JoinOf("t", 2, 0));
    ASSERT_TRUE(RunUntil([&] { return leaving.over; }));
    ASSERT_TRUE(leaving.ends.empty()) << "the deal ended before the player left";
    const int seat = leaving.client.Seat();

    // A wrong token does not take the seat.
    Player thief;
    JoinRequest steal = JoinOf("t", 2, 0);
    steal.seat = seat;
    steal.token = "0000000000000000";
    thief.client.Connect(host.Url(), steal);

    JoinRequest rejoin = JoinOf("t", 2, 0);
    rejoin.seat = seat;
    rejoin.token = leaving.client.Token();
    back.client.Connect(host.Url(), rejoin);
    ASSERT_TRUE(RunUntil([&] { return thief.over && (!back.ends.empty() || back.over); }));
    EXPECT_NE(thief.closed.find("seat not free"), std::string::npos) << thief.closed;
    ASSERT_FALSE(back.over) << back.closed;
    EXPECT_EQ(back.client.Seat(), seat);
    // Back within the first deal: asked to move in it, seeing what the host sees of the seat.
    bool snapshot = false;
    for (const QString& text : back.texts)
        snapshot = snapshot || text.contains(R"("type":"snapshot")");
    EXPECT_TRUE(snapshot);
    ASSERT_FALSE(back.prompts.empty()) << "not asked to move again within the deal";
    for (const auto& [prompt, view] : back.prompts) {
        ASSERT_TRUE(hostViews.count(prompt));
        EXPECT_EQ(hostViews[prompt].first, seat);
        EXPECT_EQ(view.hand, hostViews[prompt].second.hand);
        EXPECT_EQ(view.counts, hostViews[prompt].second.counts);
        EXPECT_EQ(view.topRank, hostViews[prompt].second.topRank);
    }
    ASSERT_TRUE(RunUntil([&] { return !staying.ends.empty(); }));
    EXPECT_EQ(back.ends.front(), staying.ends.front());
}

TEST(MoveTimerTest, APlayerWhoDoesNotAnswerHasTheComputerMoveOnce) {
    ServerSettings settings = QuickSettings();
    settings.table.moveMillis = 120;
    Host host(settings);
    Player silent;
    silent.answer = [](Player&, std::int64_t, const ai::SeatView&) {};
    QElapsedTimer clock;
    clock.start();
    silent.client.Connect(host.Url(), JoinOf("t", 1, 0));
    ASSERT_TRUE(RunUntil([&] { return !silent.ends.empty() || silent.over; }, 60'000));
    ASSERT_FALSE(silent.over) << silent.closed;
    const qint64 elapsed = clock.elapsed();
    // Asked again after each move made for it: still the player's seat. The next deal may have
    // begun with a prompt not yet due.
    int firstDealPrompts = 0;
    for (const QString& text : silent.texts) {
        const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
        if (o.value("type") == "prompt" && o.value("deal").toInt() == 1) ++firstDealPrompts;
    }
    ASSERT_GE(firstDealPrompts, 2);
    EXPECT_GE(elapsed, 120 * firstDealPrompts);
    // An answer to a prompt already moved for is ignored, and the player stays.
    silent.client.Send(silent.prompts.front().first, {MoveKind::PickUp, 0});
    RunUntil([] { return false; }, 300);
    EXPECT_FALSE(silent.over) << silent.closed;
}

}  // namespace
}  // namespace kurpalotti::net
