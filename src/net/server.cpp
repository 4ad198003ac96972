/*
 * Keeps the host's connections and tables and moves messages between them. Accept gives each
 * WebSocket a Peer, Received decodes its text and passes it to Join or Act, and a HostTable sends
 * through the callback made in Join, which looks up the seat's socket. A socket counts as
 * connected while it is in peers_; Gone takes it out, frees its seat and starts the table's idle
 * timer when nobody is left. Expel and Refuse destroy the Peer, so a caller must return without
 * touching it again.
 */
#include "net/server.h"

#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <random>
#include <utility>

namespace kurpalotti::net {

struct Server::Peer {
    std::string table;  // empty until seated
    int seat = -1;
    bool joining = false;  // a join held back after wrong codes
    double strays = 0;     // the allowance of messages that answer no prompt
    std::chrono::steady_clock::time_point strayTime = std::chrono::steady_clock::now();
    QTimer joinTimer;
};

// sockets is indexed by seat and owns nothing; null means that no player is connected there.
struct Server::Table {
    std::unique_ptr<HostTable> host;
    std::array<QWebSocket*, kSeats> sockets{};
    QTimer idle;
};

namespace {

std::uint32_t SeedFrom(std::uint32_t seed) {
    if (seed != 0) return seed;
    std::random_device device;
    return device();
}

}  // namespace

Server::Server(const ServerSettings& settings)
    : settings_(settings),
      server_(QStringLiteral("kurpalotti-server"), QWebSocketServer::NonSecureMode),
      nextSeed_(SeedFrom(settings.seed)) {
    QObject::connect(&server_, &QWebSocketServer::newConnection, [this] { Accept(); });
    // Connections are taken here first so that the socket options are set before server_ does the
    // handshake; once that is done, server_ signals and Accept runs.
    QObject::connect(&listener_, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* socket = listener_.nextPendingConnection()) {
            // Each event is a small message of its own: without this a seat's messages wait
            // for the peer's delayed acknowledgement, some 40 ms a turn.
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            if (settings_.sendBufferBytes > 0)
                socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption,
                                        settings_.sendBufferBytes);
            server_.handleConnection(socket);
        }
    });
}

Server::~Server() {
    Close();
}

bool Server::Listen(const QHostAddress& address, quint16 port, QString* error) {
    if (listener_.listen(address, port)) return true;
    if (error) *error = listener_.errorString();
    return false;
}

quint16 Server::Port() const {
    return listener_.serverPort();
}

void Server::Close() {
    listener_.close();
    std::vector<QWebSocket*> sockets;
    for (auto& [socket, peer] : peers_)
        sockets.push_back(socket);
    // Everyone is told before the connections end: the host has left.
    const QString closing =
        QString::fromUtf8(EncodeServer("closing", QJsonObject{{"reason", "host left"}}));
    for (QWebSocket* socket : sockets) {
        // QObject's disconnect cuts the signals, not the connection. Without it the abort below
        // would emit disconnected and run Gone, which erases from peers_ and tells the table of a
        // dropped player.
        socket->disconnect();
        if (socket->state() == QAbstractSocket::ConnectedState) {
            socket->sendTextMessage(closing);
            // abort throws away what is still unsent, so the notice is pushed out first.
            socket->flush();
        }
        socket->abort();
        socket->deleteLater();
    }
    peers_.clear();
    tables_.clear();
}

HostTable* Server::TableNamed(const std::string& name) {
    auto it = tables_.find(name);
    return it == tables_.end() ? nullptr : it->second->host.get();
}

void Server::Accept() {
    while (QWebSocket* socket = server_.nextPendingConnection()) {
        // Qt refuses far larger messages itself; the decoder refuses anything over 64 kB.
        socket->setMaxAllowedIncomingMessageSize(2 * kMostMessageBytes);
        socket->setMaxAllowedIncomingFrameSize(2 * kMostMessageBytes);
        auto peer = std::make_unique<Peer>();
        peer->strays = settings_.strayBurst;
        peer->joinTimer.setSingleShot(true);
        QObject::connect(&peer->joinTimer, &QTimer::timeout, socket, [this, socket] {
            auto it = peers_.find(socket);
            if (it != peers_.end() && it->second->seat < 0) Expel(socket, "no join in time");
        });
        peer->joinTimer.start(settings_.joinMillis);
        peers_[socket] = std::move(peer);
        QObject::connect(socket, &QWebSocket::textMessageReceived, socket,
                         [this, socket](const QString& text) { Received(socket, text); });
        QObject::connect(socket, &QWebSocket::binaryMessageReceived, socket,
                         [this, socket](const QByteArray&) { Expel(socket, "binary message"); });
        QObject::connect(socket, &QWebSocket::disconnected, socket,
                         [this, socket] { Gone(socket); });
    }
}

void Server::Received(QWebSocket* socket, const QString& text) {
    auto it = peers_.find(socket);
    if (it == peers_.end()) return;  // expelled; its last frames are not read
    Peer& peer = *it->second;
    if (peer.joining) return Expel(socket, "message while the join waits");
    const QByteArray bytes = text.toUtf8();
    auto decoded = DecodeClient(std::string_view(bytes.constData(), bytes.size()));
    if (auto* refused = std::get_if<Refused>(&decoded)) return Expel(socket, refused->reason);
    auto& message = std::get<ClientMessage>(decoded);
    if (auto* move = std::get_if<MoveRequest>(&message)) return Act(peer, socket, *move);
    if (peer.seat >= 0) return Expel(socket, "already seated");
    const JoinRequest join = std::get<JoinRequest>(message);
    // Asking also books a turn in the address's queue, so it is done once per join; the timer
    // below calls Join directly and does not wait again.
    const int delay = JoinDelayMillis(socket->peerAddress());
    if (delay == 0) return Join(socket, join);
    peer.joining = true;
    // The socket as context cancels the call if it is deleted first; the lookup covers one that is
    // gone from peers_ but not yet deleted.
    QTimer::singleShot(delay, socket, [this, socket, join] {
        auto found = peers_.find(socket);
        if (found == peers_.end()) return;
        found->second->joining = false;
        Join(socket, join);
    });
}

int Server::JoinDelayMillis(const QHostAddress& address) {
    auto it = wrongCodes_.find(address.toString());
    if (it == wrongCodes_.end()) return 0;
    WrongCodes& wrong = it->second;
    const auto now = std::chrono::steady_clock::now();
    // An address is forgotten after a minute without a wrong code, but not while answers are still
    // queued for it.
    if (now - wrong.last > std::chrono::minutes(1) && now > wrong.nextAnswer) {
        wrongCodes_.erase(it);
        return 0;
    }
    const int over = wrong.count - settings_.freeWrongCodes;
    if (over < 0) return 0;
    // With freeWrongCodes 3, the third wrong code makes the step 100 ms, the fourth 200, the fifth
    // 400, and from the ninth it stays at 5000. Capping the shift at 6 keeps it from overflowing
    // as the count grows.
    const auto step = std::chrono::milliseconds(std::min(5000, 100 << std::min(over, 6)));
    // Steps add up behind the last booked answer: two joins at the same moment with a step of 100
    // ms wait 100 and 200 ms. A join with the right code waits as well.
    wrong.nextAnswer = std::max(now, wrong.nextAnswer) + step;
    return static_cast<int>(
        std::chrono::ceil<std::chrono::milliseconds>(wrong.nextAnswer - now).count());
}

void Server::Join(QWebSocket* socket, const JoinRequest& join) {
    Peer& peer = *peers_.at(socket);
    auto it = tables_.find(join.table);
    // Checked before the seat, so a player claiming one back needs the code as well as the token.
    if (it != tables_.end() && it->second->host->Code() != join.code) {
        WrongCodes& wrong = wrongCodes_[socket->peerAddress().toString()];
        ++wrong.count;
        wrong.last = std::chrono::steady_clock::now();
        return Refuse(socket, "wrong code");
    }
    if (it == tables_.end()) {
        if (join.seat >= 0) return Refuse(socket, "no such table");
        if (!settings_.onlyTable.empty() && join.table != settings_.onlyTable)
            return Refuse(socket, "no such table");
        auto table = std::make_unique<Table>();
        // The callback keeps this pointer; it stays right when the unique_ptr moves into tables_,
        // as the Table itself does not move.
        Table* raw = table.get();
        const std::string name = join.table;
        table->host = std::make_unique<HostTable>(
            join, settings_.table, nextSeed_++, [this, raw](int seat, const QByteArray& message) {
                QWebSocket* to = raw->sockets[seat];
                if (!to) return;
                if (to->bytesToWrite() <= settings_.mostUnsentBytes) {
                    to->sendTextMessage(QString::fromUtf8(message));
                    return;
                }
                // It reads nothing: it goes once the deal's step is over, not in the middle of it.
                if (to->property("stalled").toBool()) return;
                // Marks the socket so that one closing is queued, however many messages follow;
                // those are dropped.
                to->setProperty("stalled", true);
                QTimer::singleShot(0, to, [this, to] { Expel(to, "not reading"); });
            });
        table->idle.setSingleShot(true);
        QObject::connect(&table->idle, &QTimer::timeout, [this, name] {
            // Not inside the table's own timer: the table goes once the signal has returned.
            QTimer::singleShot(0, &server_, [this, name] {
                auto found = tables_.find(name);
                if (found == tables_.end()) return;
                for (QWebSocket* socket : found->second->sockets)
                    if (socket) return;  // somebody came back
                tables_.erase(found);
            });
        });
        it = tables_.emplace(name, std::move(table)).first;
        if (onTableMade) onTableMade(name, *it->second->host);
    }
    Table& table = *it->second;
    int seat = join.seat;
    if (seat >= 0) {
        if (!table.host->Reclaim(seat, join.token)) return Refuse(socket, "seat not free");
    } else {
        seat = table.host->Seat(join.name);
        if (seat < 0) return Refuse(socket, "table full");
    }
    table.idle.stop();
    // Set before Welcome, because the callback drops messages for a seat without a socket.
    table.sockets[seat] = socket;
    peer.table = join.table;
    peer.seat = seat;
    peer.joinTimer.stop();
    table.host->Welcome(seat);
}

void Server::Act(Peer& peer, QWebSocket* socket, const MoveRequest& move) {
    if (peer.seat < 0) return Expel(socket, "not seated");
    if (move.seat >= 0 && move.seat != peer.seat) return Expel(socket, "acts for another seat");
    // A seated peer's table is there, since the idle handler keeps a table that still has a
    // socket.
    HostTable& host = *tables_.at(peer.table)->host;
    switch (host.Decide(peer.seat, move)) {
        case HostTable::Answer::Made:
            return;
        case HostTable::Answer::NotAsked:
            return Expel(socket, "not the seat's turn");
        case HostTable::Answer::Illegal:
            return Expel(socket, "move not allowed");
        case HostTable::Answer::Late:
            break;
    }
    // An answer that came too late is no fault, but a stream of them is.
    const auto now = std::chrono::steady_clock::now();
    // The allowance refills with time up to strayBurst, and each late answer costs 1. With a burst
    // of 8 and 2 a second, eight at once pass, a ninth closes the connection, and a second's pause
    // earns two more.
    peer.strays = std::min<double>(
        settings_.strayBurst,
        peer.strays +
            settings_.strayPerSecond * std::chrono::duration<double>(now - peer.strayTime).count());
    peer.strayTime = now;
    if (--peer.strays < 0) Expel(socket, "too frequent");
}

void Server::Refuse(QWebSocket* socket, const std::string& reason) {
    QJsonObject body{{"reason", QString::fromStdString(reason)}};
    // The player gets two messages with the same reason: refused here, then closing from Expel.
    socket->sendTextMessage(QString::fromUtf8(EncodeServer("refused", body)));
    Expel(socket, reason);
}

void Server::Expel(QWebSocket* socket, const std::string& reason) {
    auto it = peers_.find(socket);
    if (it == peers_.end()) return;
    QJsonObject body{{"reason", QString::fromStdString(reason)}};
    socket->sendTextMessage(QString::fromUtf8(EncodeServer("closing", body)));
    // Comes before close, so that the disconnected signal that follows finds no peer and the seat
    // is not dropped twice. The socket is still there to close, as deleteLater waits for the event
    // loop.
    Gone(socket);
    socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QString::fromStdString(reason));
}

void Server::Gone(QWebSocket* socket) {
    auto it = peers_.find(socket);
    if (it == peers_.end()) return;
    // Moved out of the map first, as its table and seat are still needed after the erase.
    std::unique_ptr<Peer> peer = std::move(it->second);
    peers_.erase(it);
    socket->deleteLater();
    if (peer->seat < 0) return;
    auto table = tables_.find(peer->table);
    if (table == tables_.end()) return;
    // Cleared before Drop, so that what the table sends meanwhile does not go to the socket that
    // left.
    table->second->sockets[peer->seat] = nullptr;
    table->second->host->Drop(peer->seat);
    ForgetIfDeserted(peer->table);
}

void Server::ForgetIfDeserted(const std::string& name) {
    auto it = tables_.find(name);
    if (it == tables_.end()) return;
    Table& table = *it->second;
    for (QWebSocket* socket : table.sockets)
        if (socket) return;
    // Nobody is connected: the table waits for a player to come back, or goes.
    table.idle.start(table.host->Deserted() ? 0 : settings_.idleMillis);
}

}  // namespace kurpalotti::net
