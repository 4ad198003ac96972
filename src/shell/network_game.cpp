#include "shell/network_game.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QThread>
#include <QUrl>
#include <array>
#include <utility>

#include "game/table_view.h"
#include "net/bot_player.h"
#include "net/client.h"
#include "net/server.h"
#include "text/fill_in.h"

namespace kurpalotti {

namespace {

// A code friends can read out and type on any keyboard: six digits.
std::string NewTableCode() {
    std::string code;
    for (int i = 0; i < 6; ++i)
        code += static_cast<char>('0' + QRandomGenerator::system()->bounded(10));
    return code;
}

// How long a report waits when the game is busy (a pause under way, a dialog open).
constexpr int kRetryMillis = 20;
// After a lost connection the seat is asked back this many times, this long apart.
constexpr int kRejoinTries = 3;
constexpr int kRejoinMillis = 500;

}  // namespace

NetworkGame::NetworkGame(Game& game, TableView& view, QObject* parent)
    : QObject(parent), game_(game), view_(view) {
    retry_.setSingleShot(true);
    retry_.setInterval(kRetryMillis);
    connect(&retry_, &QTimer::timeout, this, [this] {
        if (ended_)
            Finish();
        else
            Drain();
    });
    rejoin_.setSingleShot(true);
    rejoin_.setInterval(kRejoinMillis);
    connect(&rejoin_, &QTimer::timeout, this, [this] { Rejoin(); });
}

NetworkGame::~NetworkGame() {
    Close();
}

int NetworkGame::Port() const {
    return server_ ? hostPort_ : 0;
}

QString NetworkGame::ReachableAddress() {
    for (const QHostAddress& address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address.toString();
    return QHostAddress(QHostAddress::LocalHost).toString();
}

bool NetworkGame::Host(const HostChoice& choice, std::string* error) {
    if (Active()) return false;
    net::ServerSettings settings;
    settings.onlyTable = kWindowTableName;
    settings.table.moveMillis = choice.moveSeconds * 1000;
    settings.table.turnPauseMillis = choice.turnPauseMillis;
    // The host runs on a thread of its own, so that its computer seats' thinking never holds the
    // window: the server is made, used and ended there.
    hostThread_ = std::make_unique<QThread>();
    hostThread_->setObjectName(QStringLiteral("network host"));
    hostThread_->start();
    hostContext_ = new QObject;
    hostContext_->moveToThread(hostThread_.get());
    QString why;
    QMetaObject::invokeMethod(
        hostContext_,
        [&] {
            auto server = std::make_unique<net::Server>(settings);
            if (!server->Listen(QHostAddress::Any, static_cast<quint16>(choice.port), &why)) return;
            hostPort_ = server->Port();
            server_ = std::move(server);
        },
        Qt::BlockingQueuedConnection);
    if (!server_) {
        StopHost();
        if (error) *error = why.toStdString();
        return false;
    }
    code_ = NewTableCode();
    net::JoinRequest join;
    join.table = kWindowTableName;
    join.code = code_;
    join.name = game_.state().pileTitles[0];
    join.seatsOpen = choice.people;
    join.level = choice.level;
    join.gameType = game_.state().rules.GameType;
    // The host's own seat is the first: it joins at once, before anyone knows the code, and its
    // join makes the table as the host chose it.
    Connect(QStringLiteral("127.0.0.1"), hostPort_, join);
    return true;
}

void NetworkGame::StopHost() {
    if (!hostThread_) return;
    QMetaObject::invokeMethod(
        hostContext_,
        [this] {
            if (server_) server_->Close();  // the players are told the host has left
            server_.reset();
        },
        Qt::BlockingQueuedConnection);
    hostThread_->quit();
    hostThread_->wait();
    // The thread has ended: its object can go from here.
    delete hostContext_;
    hostContext_ = nullptr;
    hostThread_.reset();
}

void NetworkGame::Join(const QString& address, int port, const std::string& table,
                       const std::string& code) {
    if (Active()) return;
    net::JoinRequest join;
    join.table = table;
    join.code = code;
    join.name = game_.state().pileTitles[0];
    Connect(address, port, join);
}

void NetworkGame::Connect(const QString& address, int port, const net::JoinRequest& join) {
    client_ = std::make_unique<net::Client>();
    address_ = address;
    port_ = port;
    table_ = join.table;
    tableCode_ = join.code;
    rejoins_ = 0;
    seated_ = false;
    tell_ = true;
    ended_.reset();
    queue_.clear();
    seen_.reset();
    // The demo gives the game back to the player first: the table waits for it.
    if (game_.state().demoMode) game_.ToggleDemo();
    Open(join);
    if (onChanged) onChanged();
}

void NetworkGame::Open(const net::JoinRequest& join) {
    client_->onReport = [this](const RemoteReport& report) {
        if (report.event == RemoteEvent::Seated) rejoins_ = 0;
        Queue(report);
    };
    client_->onPrompt = [this](std::int64_t prompt, const ai::SeatView& view) {
        prompt_ = prompt;
        seen_ = view;
        rules_ = client_->Rules();
    };
    client_->onClosed = [this](const std::string& reason) { Ended(reason); };
    QUrl url;
    url.setScheme(QStringLiteral("ws"));
    url.setHost(address_);
    url.setPort(port_);
    client_->Connect(url, join);
}

void NetworkGame::Send(const Move& move) {
    if (client_ && prompt_ > 0) client_->Send(prompt_, move);
    seen_.reset();
}

std::optional<Move> NetworkGame::Advise() {
    if (!seen_) return std::nullopt;
    return net::BotMove(*seen_, rules_, 1, static_cast<std::uint64_t>(prompt_));
}

// Reports come inside the connection's own signal: they are shown from the event loop instead,
// never from inside it, since showing one pauses, and the connection may be gone by the end of
// the pause.
void NetworkGame::Queue(const RemoteReport& report) {
    if (report.event == RemoteEvent::Seated) seated_ = true;
    queue_.push_back(report);
    if (!draining_) QMetaObject::invokeMethod(this, &NetworkGame::Drain, Qt::QueuedConnection);
}

// Reports are shown one after another, never one inside another's pause: a report that comes
// while the game is busy waits for the loop already showing them, or for the game to be idle.
void NetworkGame::Drain() {
    if (draining_ || queue_.empty() || ended_) return;
    if (!game_.Idle() || (!game_.Remote() && !game_.EnterRemote(*this))) {
        retry_.start();
        return;
    }
    if (onChanged) onChanged();
    draining_ = true;
    while (!queue_.empty() && !ended_) {
        const RemoteReport report = queue_.front();
        queue_.pop_front();
        game_.ShowRemote(report);
    }
    draining_ = false;
    if (ended_) retry_.start();
}

void NetworkGame::Ended(const std::string& reason) {
    if (ended_) return;
    // A connection that was lost, not ended by the host: the seat is the strong player's until
    // the player is back, which is tried at once.
    const bool refused = reason.rfind("refused", 0) == 0 || reason.rfind("closing", 0) == 0;
    if (seated_ && !refused && rejoins_ < kRejoinTries && client_ && !client_->Token().empty()) {
        // The first try at once: the deal goes on without the player meanwhile.
        rejoin_.start(rejoins_++ == 0 ? 0 : kRejoinMillis);
        return;
    }
    ended_ = reason;
    retry_.start();
}

void NetworkGame::Rejoin() {
    if (!client_) return;
    net::JoinRequest join;
    join.table = table_;
    join.code = tableCode_;
    join.name = game_.state().pileTitles[0];
    join.seat = client_->Seat();
    join.token = client_->Token();
    DropClient();
    client_ = std::make_unique<net::Client>();
    Open(join);
}

void NetworkGame::DropClient() {
    if (!client_) return;
    std::shared_ptr<net::Client> gone(client_.release());
    gone->onReport = nullptr;
    gone->onPrompt = nullptr;
    gone->onClosed = nullptr;
    QTimer::singleShot(0, this, [gone] {});
}

// The connection is over: the client goes once its own call has returned, and the player's own
// game comes back with the reason.
void NetworkGame::Finish() {
    if (draining_ || !game_.Idle()) return retry_.start();
    const std::string reason = ended_.value_or("");
    const bool wasSeated = seated_ || game_.Remote();
    Disconnect();
    ended_.reset();
    game_.LeaveRemote();
    if (onChanged) onChanged();
    if (!tell_) return;
    const Texts& texts = game_.texts();
    const std::string text =
        FillIn(wasSeated ? texts.networkGameOver : texts.joinFailed, ReasonInWords(reason));
    view_.ShowMessage(MessageIcon::Information, MessageButtons::Ok, text, texts.appTitle);
}

// The table is left: a hosted one closed (its players told the host has left), the connection
// ended, and nothing more of it shown.
void NetworkGame::Disconnect() {
    queue_.clear();
    rejoin_.stop();
    StopHost();
    if (client_) {
        client_->onClosed = nullptr;
        client_->Close();
    }
    DropClient();
    seated_ = false;
    seen_.reset();
}

void NetworkGame::Leave() {
    if (!Active()) return;
    ended_.reset();
    Disconnect();
    if (draining_ || !game_.Idle()) {
        // Left from inside a pause: the game comes back once the report being shown is over.
        ended_ = std::string("left");
        tell_ = false;
        return retry_.start();
    }
    game_.LeaveRemote();
    if (onChanged) onChanged();
}

void NetworkGame::Close() {
    StopHost();
    if (client_) {
        client_->onClosed = nullptr;
        client_->Close();
    }
}

std::string NetworkGame::ReasonInWords(const std::string& reason) const {
    static constexpr std::array<const char*, 5> kKinds = {"wrong code", "table full",
                                                          "no such table", "seat not free",
                                                          "host left"};
    const Texts& texts = game_.texts();
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (reason.find(kKinds[i]) != std::string::npos) return std::string(texts.networkReasons[i]);
    return std::string(texts.networkReasons[5]);
}

}  // namespace kurpalotti
