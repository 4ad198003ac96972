// The host of the network game: a WebSocket server that keeps many tables (host_table.h), seats
// the players who name them, and reads every message a player sends before anything acts on it.
//
// A message that is not one (not JSON, over 64 kB, an unknown version or type, a binary frame),
// a move for another seat, out of turn or against the rules, a second join, and messages that
// come too fast close that player's connection with the reason; the table goes on, the seat
// played by the computer until its player comes back. A wrong code is refused; an address that
// keeps giving wrong codes is answered later and later. The headless server (kurpalotti-server)
// and the window both run this class in their event loop.
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QWebSocketServer>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "net/host_table.h"

class QWebSocket;

namespace kurpalotti::net {

struct ServerSettings {
    TableSettings table;
    std::uint32_t seed = 0;     // 0: from the system's random source
    int joinMillis = 30'000;    // a connection that has not joined by then is closed
    int idleMillis = 60'000;    // a table with nobody at it is closed after this
    int strayBurst = 8;         // messages that answer no prompt, at once...
    double strayPerSecond = 2;  // ...and in the long run
    int freeWrongCodes = 3;     // wrong codes from an address before it is slowed down
    // A player whose unsent messages pile up beyond this has stopped reading: it is closed.
    qint64 mostUnsentBytes = 1 << 20;
    int sendBufferBytes = 0;  // the system's send buffer of a connection; 0: its own choice
    // The one table this host keeps (a window's): a join naming another is refused. Empty: any
    // name makes a table.
    std::string onlyTable;
};

class Server {
public:
    explicit Server(const ServerSettings& settings = {});
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Listens at the address and port (0: any free port); false with the reason otherwise.
    bool Listen(const QHostAddress& address, quint16 port, QString* error = nullptr);
    quint16 Port() const;
    void Close();

    int Tables() const { return static_cast<int>(tables_.size()); }
    int Connections() const { return static_cast<int>(peers_.size()); }
    // The table of that name, while it is kept; for tests.
    HostTable* TableNamed(const std::string& name);
    // For tests: called with every table as it is made.
    std::function<void(const std::string& name, HostTable& table)> onTableMade;

private:
    struct Peer;
    struct Table;

    void Accept();
    void Received(QWebSocket* socket, const QString& text);
    void Join(QWebSocket* socket, const JoinRequest& join);
    void Act(Peer& peer, QWebSocket* socket, const MoveRequest& move);
    void Gone(QWebSocket* socket);
    // Sends the reason and closes the connection; its seat, if any, goes to the computer.
    void Expel(QWebSocket* socket, const std::string& reason);
    void Refuse(QWebSocket* socket, const std::string& reason);
    void ForgetIfDeserted(const std::string& name);
    // The wait before a join from this address is answered, after its wrong codes: the joins of
    // one address are answered one after another, so that many connections at once gain
    // nothing.
    int JoinDelayMillis(const QHostAddress& address);

    ServerSettings settings_;
    QTcpServer listener_;  // accepts connections, which server_ takes over for the handshake
    QWebSocketServer server_;
    std::map<QWebSocket*, std::unique_ptr<Peer>> peers_;
    std::map<std::string, std::unique_ptr<Table>> tables_;
    struct WrongCodes {
        int count = 0;
        std::chrono::steady_clock::time_point last;        // the latest wrong code
        std::chrono::steady_clock::time_point nextAnswer;  // joins wait their turn after it
    };
    std::map<QString, WrongCodes> wrongCodes_;
    std::uint32_t nextSeed_;
};

}  // namespace kurpalotti::net
