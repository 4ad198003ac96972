// A player's end of the network game: a WebSocket connection to a host, the join, and the
// deal as the seat sees it, kept from the host's messages in a SeatKnowledge (ai/seat_knowledge.h)
// exactly as the host's computer seats keep theirs. At each prompt the client hands out the
// seat's view (ai/seat_view.h), from which a bot or the window decides; the answer goes back
// with Send. Every message from the host is read by the protocol's decoder and checked before it
// is used: a host that sends something else loses the connection.
#pragma once

#include <QString>
#include <QUrl>
#include <QWebSocket>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "ai/seat_knowledge.h"
#include "ai/seat_view.h"
#include "game/remote_seat.h"
#include "net/protocol.h"

namespace kurpalotti::net {

class Client {
public:
    Client();
    // Closes the connection without telling anyone: the callbacks may belong to objects already
    // gone.
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Connects to `url` (ws://host:port) and sends the join once the connection stands.
    void Connect(const QUrl& url, const JoinRequest& join);
    // The answer to the prompt.
    void Send(std::int64_t prompt, const Move& move);
    // Bytes as they are, for tests of the host's checks.
    void SendRaw(const QString& text);
    void SendBinary(const QByteArray& bytes);
    void Close();

    int Seat() const { return seat_; }
    const std::string& Token() const { return token_; }
    const RuleSettings& Rules() const { return rules_; }
    const ai::SeatKnowledge& Knowledge() const { return knowledge_; }
    const std::array<int, kSeats>& Scores() const { return scores_; }
    std::int64_t DealsEnded() const { return dealsEnded_; }
    bool Connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }

    // Every message as it came, before it is read (tests record them).
    std::function<void(const QString& text)> onText;
    // Seated: the seat and whether play has begun.
    std::function<void(int seat)> onSeated;
    // The seat is asked to move; the view is what it sees.
    std::function<void(std::int64_t prompt, const ai::SeatView& view)> onPrompt;
    // A deal has ended; the scores are the game's after it.
    std::function<void(const std::array<int, kSeats>& scores)> onDealEnd;
    // Every message about the table, as a table shown from the seat takes it (game/remote_seat.h):
    // the seats counted from the player's own, 0 at the bottom. A Seated report names the
    // player's seat at the host in `seat`.
    std::function<void(const RemoteReport& report)> onReport;
    // The connection is over: refused, closed by the host with its reason, or lost.
    std::function<void(const std::string& reason)> onClosed;

private:
    void Received(const QString& text);
    void Apply(const ServerMessage& message);
    void End(const std::string& reason);
    void Tell(const ServerMessage& message);

    QWebSocket socket_;
    JoinRequest join_;
    int seat_ = -1;
    std::string token_;
    RuleSettings rules_;
    ai::SeatKnowledge knowledge_;
    std::array<int, kSeats> scores_{};
    std::int64_t dealsEnded_ = 0;
    bool ended_ = false;
};

}  // namespace kurpalotti::net
