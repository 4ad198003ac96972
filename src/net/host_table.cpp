#include "net/host_table.h"

#include "ai/level_move.h"
#include "ai/levels.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cstdio>
#include <random>

#include "ai/strong_player.h"
#include "game/deal_log.h"
#include "game/selection.h"
#include "text/shown_name.h"

namespace kurpalotti::net {

namespace {

// A seat's token: 16 hexadecimal digits nobody can guess.
std::string NewToken() {
    std::random_device device;
    const std::uint64_t value = (std::uint64_t{device()} << 32) ^ device();
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

QJsonArray Ints(const auto& values) {
    QJsonArray array;
    for (auto v : values)
        array.append(static_cast<int>(v));
    return array;
}

}  // namespace

RuleSettings RulesOfType(int gameType) {
    RuleSettings rules;
    rules.GameType = static_cast<std::int16_t>(gameType);
    rules.RoyalsCanOpen = gameType != 1;
    rules.Only10s = gameType == 2;
    rules.DeucesWild = gameType != 1;
    rules.RoyalsAfter = 7;
    return rules;
}

HostTable::HostTable(const JoinRequest& creation, const TableSettings& settings, std::uint32_t seed,
                     Send send)
    : code_(creation.code),
      rules_(RulesOfType(creation.gameType)),
      settings_(settings),
      seatsOpen_(creation.seatsOpen),
      level_(creation.level),
      send_(std::move(send)),
      random_(seed),
      searchSeed_(seed),
      knowledge_(rules_),
      feed_(rules_,
            [this](int seat, const QByteArray& message) {
                if (holders_[seat] == Holder::Person) send_(seat, message);
            }),
      fan_{&knowledge_, &feed_},
      table_(fan_) {
    std::array<bool, kSeats> classic{};
    for (int seat = 0; seat < kSeats; ++seat) {
        holders_[seat] = seat < seatsOpen_ ? Holder::Open : Holder::Computer;
        classic[seat] = seat >= seatsOpen_ && ai::LevelOf(level_) == ai::Level::Classic;
    }
    knowledge_.SetClassicSeats(classic);
    step_.setSingleShot(true);
    QObject::connect(&step_, &QTimer::timeout, [this] { Advance(); });
    moveTimer_.setSingleShot(true);
    moveTimer_.setTimerType(Qt::PreciseTimer);  // a coarse timer may fire 5 % early
    QObject::connect(&moveTimer_, &QTimer::timeout, [this] { MoveTimedOut(); });
}

int HostTable::Seat(const std::string& name) {
    for (int seat = 0; seat < seatsOpen_; ++seat) {
        if (holders_[seat] != Holder::Open) continue;
        holders_[seat] = Holder::Person;
        names_[seat] = name;
        tokens_[seat] = NewToken();
        return seat;
    }
    return -1;
}

bool HostTable::Reclaim(int seat, const std::string& token) {
    if (seat < 0 || seat >= kSeats || holders_[seat] != Holder::Dropped || tokens_[seat] != token)
        return false;
    holders_[seat] = Holder::Person;
    return true;
}

void HostTable::Welcome(int seat) {
    SendSeating(seat, "welcome");
    if (started_) {
        SendSnapshot(seat);
        Schedule(0);  // a table left with nobody at it had stopped
        return;
    }
    for (int s = 0; s < seatsOpen_; ++s)
        if (holders_[s] != Holder::Person) return;
    Start();
}

void HostTable::Drop(int seat) {
    if (holders_[seat] != Holder::Person) return;
    // Before the first deal there is nothing to come back to: the seat is open again.
    holders_[seat] = started_ ? Holder::Dropped : Holder::Open;
    if (promptSeat_ == seat) {
        moveTimer_.stop();
        promptSeat_ = -1;
        Finish(ComputerChoice(true));
    }
}

bool HostTable::Deserted() const {
    for (Holder holder : holders_)
        if (holder == Holder::Person || holder == Holder::Dropped) return false;
    return true;
}

void HostTable::Start() {
    started_ = true;
    for (int seat = 0; seat < kSeats; ++seat)
        if (holders_[seat] == Holder::Person) SendSeating(seat, "started");
    Schedule(0);
}

void HostTable::Schedule(int millis) {
    if (promptSeat_ < 0) step_.start(millis);
}

// Whether the seat is a connected person the rules ask to decide; a person who holds nothing
// that may be laid with the Deck empty has the move made for them, as at the window.
bool HostTable::PersonAsked(int seat) const {
    return holders_[seat] == Holder::Person &&
           AskedToMove(rules_, TopRank(deal_), CountCards(deal_.piles[kDeck]),
                       CardSet(deal_.piles[seat]));
}

void HostTable::NewDeal() {
    ++dealNumber_;
    feed_.SetDealNumber(dealNumber_);
    MakeDriver().Deal(random_);
    needDeal_ = false;
}

void HostTable::Advance() {
    if (!started_ || promptSeat_ >= 0) return;
    bool anyone = false;
    for (Holder holder : holders_)
        anyone = anyone || holder == Holder::Person;
    if (!anyone) return;  // stopped until a player comes back
    if (needDeal_) NewDeal();
    Driver driver = MakeDriver();
    for (;;) {
        const TurnEnd end = driver.StartTurn(false);
        if (end == TurnEnd::DealOver) {
            driver.TurnDone();
            driver.Score(scores_);
            needDeal_ = true;
            // A seat whose player did not come back within the deal is the computer's now.
            for (Holder& holder : holders_)
                if (holder == Holder::Dropped) holder = Holder::Computer;
            step_.start(settings_.dealPauseMillis);
            return;
        }
        const int seat = deal_.currentSeat;
        if (PersonAsked(seat)) return Prompt(seat);
        // A person's seat played for its player is the strong player's; a person not asked
        // has the classic move made for them, as at the window; a computer seat plays at the
        // table's level.
        const int level = seat < seatsOpen_
                              ? (holders_[seat] != Holder::Person ? kLevelStrong : kLevelClassic)
                              : level_;
        driver.Move(ComputerChoice(level));
        driver.TurnDone();
        // A search takes milliseconds: the other tables and the sockets get their turn after it.
        if (level == kLevelStrong || settings_.turnPauseMillis > 0)
            return step_.start(settings_.turnPauseMillis);
    }
}

std::optional<Move> HostTable::ComputerChoice(int level) {
    const ai::Level played = ai::LevelOf(level);
    if (played == ai::Level::Classic) return std::nullopt;
    ai::SearchSettings search;
    search.turnBudget = settings_.thinkTurns;
    const ai::SeatView view = ai::SeeAs(deal_, rules_, knowledge_, ai::Chooser::Computer);
    return ai::DecideAt(played, view, rules_, searchSeed_++, search);
}

void HostTable::Prompt(int seat) {
    promptSeat_ = seat;
    lastPrompt_[seat] = ++promptId_;
    const ai::PublicTable table = ai::PublicOf(deal_);
    QJsonObject body;
    body["prompt"] = static_cast<double>(promptId_);
    body["counts"] = Ints(table.counts);
    body["dealer"] = table.dealer;
    body["openingPhase"] = table.openingPhase;
    body["openingRank"] = table.openingRank;
    body["nextPlace"] = table.nextPlace;
    body["places"] = Ints(table.places);
    body["stallCount"] = table.stallCount;
    body["millis"] = settings_.moveMillis;
    body["deal"] = static_cast<double>(dealNumber_);
    body["event"] = static_cast<double>(feed_.Events());
    send_(seat, EncodeServer("prompt", body));
    moveTimer_.start(settings_.moveMillis);
    if (onPrompt)
        onPrompt(seat, promptId_, ai::SeeAs(deal_, rules_, knowledge_, ai::Chooser::Human));
}

HostTable::Answer HostTable::Decide(int seat, const MoveRequest& request) {
    if (promptSeat_ != seat || request.prompt != promptId_)
        return request.prompt <= lastPrompt_[seat] ? Answer::Late : Answer::NotAsked;
    if (!MoveAllowed(deal_, rules_, request.move, true)) return Answer::Illegal;
    moveTimer_.stop();
    promptSeat_ = -1;
    Finish(request.move);
    return Answer::Made;
}

void HostTable::MoveTimedOut() {
    if (promptSeat_ < 0) return;
    promptSeat_ = -1;
    Finish(ComputerChoice(true));
}

// The move of the seat to move is made and the turn closed; the next turn follows from the
// event loop, so that a player's message never runs a whole deal inside its handler.
void HostTable::Finish(const std::optional<Move>& move) {
    Driver driver = MakeDriver();
    driver.Move(move);
    driver.TurnDone();
    Schedule(settings_.turnPauseMillis);
}

void HostTable::SendSeating(int seat, const char* type) {
    QJsonObject body;
    body["seat"] = seat;
    body["token"] = QString::fromStdString(tokens_[seat]);
    body["started"] = started_;
    QJsonArray names, people;
    for (int s = 0; s < kSeats; ++s) {
        names.append(QString::fromStdString(ShownName(names_[s])));
        people.append(s < seatsOpen_);
    }
    body["names"] = names;
    body["people"] = people;
    body["level"] = level_;
    body["gameType"] = rules_.GameType;
    body["deucesWild"] = rules_.DeucesWild;
    body["only10s"] = rules_.Only10s;
    body["royalsAfter"] = rules_.RoyalsAfter;
    body["royalsCanOpen"] = rules_.RoyalsCanOpen;
    body["moveMillis"] = settings_.moveMillis;
    body["scores"] = Ints(scores_);
    send_(seat, EncodeServer(type, body));
}

// A player back in the middle of a deal is shown the deal as its seat sees it now.
void HostTable::SendSnapshot(int seat) {
    if (needDeal_ || dealNumber_ == 0) return;  // the next deal tells everything
    const ai::SeatView view =
        ai::SeeAs(ai::PublicOf(deal_), rules_, knowledge_.Of(seat), ai::Chooser::Human);
    QJsonObject body;
    body["dealer"] = view.dealer;
    body["hand"] = CardArray(view.hand);
    QJsonArray counts;
    for (int s = 0; s < kSeats; ++s)
        counts.append(view.counts[s]);
    body["counts"] = counts;
    body["deck"] = view.counts[kDeck];
    QJsonArray trick;  // bottom to top; null where the card lies face down to the seat
    for (int i = 0; i < view.counts[kTablePile]; ++i)
        trick.append(view.trick[i] == ai::kHiddenCard ? QJsonValue() : QJsonValue(view.trick[i]));
    body["trick"] = trick;
    body["toFollow"] = view.topRank;
    body["deal"] = static_cast<double>(dealNumber_);
    body["event"] = static_cast<double>(feed_.Events());
    send_(seat, EncodeServer("snapshot", body));
}

}  // namespace kurpalotti::net
