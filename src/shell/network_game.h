// The network game in the window: a table hosted here (the host's server runs in this process
// and the window is one of its players) or joined elsewhere, and the way between the host's
// messages and the game.
//
// The player's own game stays where it was until the host seats the player; from then on the
// table shows the host's deal (Game::ShowRemote), one report at a time and only while the game
// is idle, so that a report arriving during a pause waits its turn. Leaving, a host that quits
// or a lost connection bring the player's own game back, with a line that says why.
#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ai/seat_view.h"
#include "game/game.h"
#include "game/remote_seat.h"

namespace kurpalotti {

class TableView;
namespace net {
class Client;
class Server;
struct JoinRequest;
}  // namespace net

// The port a table is hosted at unless the player chooses another.
inline constexpr int kDefaultNetworkPort = 48152;
// The name of the one table a window hosts, which the join dialog asks for by default.
inline constexpr const char* kWindowTableName = "kurpalotti";

class NetworkGame final : public QObject, private RemoteSeat {
    Q_OBJECT
public:
    NetworkGame(Game& game, TableView& view, QObject* parent = nullptr);
    ~NetworkGame() override;

    struct HostChoice {
        int port = kDefaultNetworkPort;  // 0: any free port
        int people = 2;                  // seats for people, the host's own among them
        int level = 1;                   // the computer seats' level, as stored
        int moveSeconds = 60;            // a person's time to answer before the computer moves
        int turnPauseMillis = 0;         // the host's pause after a computer seat's move
    };
    // Opens a table here and sits the player at it; false with the reason when the port cannot
    // be listened at.
    bool Host(const HostChoice& choice, std::string* error);
    // Joins the table at the address; the answer comes later.
    void Join(const QString& address, int port, const std::string& table, const std::string& code);
    // Leaves the table (a host closes it, telling the others) and brings the own game back.
    void Leave();
    // Ends everything at once, telling the other players: the program is ending.
    void Close();

    bool Active() const { return client_ != nullptr; }
    bool Hosting() const { return hostThread_ != nullptr; }
    int Port() const;
    const std::string& Code() const { return code_; }
    // The machine's address that friends can reach, as the host dialog shows it.
    static QString ReachableAddress();

    // For tests: the player's connection while at a table.
    net::Client* client() const { return client_.get(); }
    // For tests: the host's server while a table is hosted here. It lives on the host's thread:
    // read it only while the table waits for this window's player.
    net::Server* server() const { return server_.get(); }

    // The menus follow: heard whenever the table is joined or left.
    std::function<void()> onChanged;

private:
    // RemoteSeat
    void Send(const Move& move) override;
    std::optional<Move> Advise() override;

    void Connect(const QString& address, int port, const net::JoinRequest& join);
    // The client's callbacks, and the join sent once the connection stands.
    void Open(const net::JoinRequest& join);
    // After a lost connection: the seat asked back with its token, while the deal lasts.
    void Rejoin();
    // The client goes once its own call has returned; its callbacks reach nobody meanwhile.
    void DropClient();
    // Closes the hosted table, telling its players, and ends the host's thread.
    void StopHost();
    // Ends the connection and the hosted table, and drops every report not yet shown.
    void Disconnect();
    void Queue(const RemoteReport& report);
    void Drain();
    void Ended(const std::string& reason);
    void Finish();
    // The reason in the player's language.
    std::string ReasonInWords(const std::string& reason) const;

    Game& game_;
    TableView& view_;
    // The host's thread, an object of that thread to run calls in, and the server made there.
    std::unique_ptr<QThread> hostThread_;
    QObject* hostContext_ = nullptr;
    std::unique_ptr<net::Server> server_;
    int hostPort_ = 0;
    std::unique_ptr<net::Client> client_;
    std::string code_;
    // Where the table is, to come back to it.
    QString address_;
    int port_ = 0;
    std::string table_;
    std::string tableCode_;
    int rejoins_ = 0;  // tries since the connection was lost
    QTimer rejoin_;
    std::deque<RemoteReport> queue_;
    bool draining_ = false;
    bool seated_ = false;
    bool tell_ = true;  // the player is told why the table was left (not when it chose to)
    std::optional<std::string> ended_;
    std::int64_t prompt_ = 0;
    std::optional<ai::SeatView> seen_;  // the seat's view at the latest prompt
    RuleSettings rules_;
    QTimer retry_;  // the game was busy: try again shortly
};

}  // namespace kurpalotti
