// One table of the network game, hosted: the deal runs here and only here, through the same
// deal driver as the window and the simulator, on a table that shows nothing and passes the
// deal's reports to what each seat is told (seat_feed.h) and to what each seat knows (the strong
// computer seats' view, and the view a rejoining player is given).
//
// Seats 0..seatsOpen-1 are for people, the others are played by computer seats at the level the
// table was made with. Play begins once every open seat is taken. A person's seat whose player
// is gone is played by the strong computer player until the player comes back with the seat's
// token, within the same deal; at the deal's end it becomes a computer seat for good. A person
// who does not answer a prompt within the table's move time has the strong player move for them,
// that once.
//
// No thread waits for anything: the turns run from the event loop's timers, so one process hosts
// many tables.
#pragma once

#include <QByteArray>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ai/knowledge.h"
#include "ai/seat_view.h"
#include "game/deal_driver.h"
#include "game/headless.h"
#include "net/protocol.h"
#include "net/seat_feed.h"
#include "piles/random.h"

namespace kurpalotti::net {

struct TableSettings {
    int moveMillis = 60'000;    // how long a person has to answer a prompt
    int turnPauseMillis = 0;    // between a computer seat's move and the next turn
    int dealPauseMillis = 500;  // between a deal's end and the next deal
    long thinkTurns = 20'000;   // the strong computer player's work per decision (strong_player.h)
};

// The rules a game type plays by: its presets, RoyalsAfter at 7.
RuleSettings RulesOfType(int gameType);

class HostTable {
public:
    enum class Holder : std::uint8_t { Open, Person, Dropped, Computer };
    // What became of a move a person sent.
    enum class Answer : std::uint8_t {
        Made,      // the move was made
        Late,      // it answered an earlier prompt of the seat, already moved for: ignored
        NotAsked,  // the seat was not asked to move
        Illegal,   // the rules do not allow it there
    };

    // `send(seat, message)` reaches the seat's player while it has one.
    using Send = std::function<void(int seat, const QByteArray& message)>;
    HostTable(const JoinRequest& creation, const TableSettings& settings, std::uint32_t seed,
              Send send);
    HostTable(const HostTable&) = delete;
    HostTable& operator=(const HostTable&) = delete;

    const std::string& Code() const { return code_; }
    const RuleSettings& Rules() const { return rules_; }
    Holder HolderOf(int seat) const { return holders_[seat]; }
    const std::string& TokenOf(int seat) const { return tokens_[seat]; }
    std::int64_t Deals() const { return dealNumber_; }

    // Seats a new player at the first open seat; -1 when none is open.
    int Seat(const std::string& name);
    // Gives a dropped seat back to its player if the token is the seat's; false otherwise.
    bool Reclaim(int seat, const std::string& token);
    // Tells the player just seated (or back) where it sits, the deal as its seat sees it when
    // one is under way; play begins once every open seat is taken.
    void Welcome(int seat);
    // The seat's player is gone: the strong computer player takes the seat over at once.
    void Drop(int seat);
    // The move of a person's seat, checked by the rules the window's human plays by.
    Answer Decide(int seat, const MoveRequest& request);
    // Nobody is seated and nobody can come back: the table may go.
    bool Deserted() const;

    // For tests: heard at every prompt, with the seat and the view the host has of it.
    std::function<void(int seat, std::int64_t prompt, const ai::SeatView& view)> onPrompt;
    // For tests and benchmarks: hears every report of the deal, after the seats are told.
    void Listen(GameObserver* observer) { fan_.Add(observer); }
    const DealPosition& Position() const { return deal_; }
    // The number of the deal's latest report, as its messages carry it.
    std::int64_t Events() const { return feed_.Events(); }

private:
    using Driver = DealDriver<ObservedTable>;
    Driver MakeDriver() { return Driver(deal_, rules_, table_); }

    void Start();
    void Schedule(int millis);
    // Plays turns until a person is asked to move, a pause is due or the deal ends.
    void Advance();
    void NewDeal();
    void Prompt(int seat);
    void MoveTimedOut();
    // The strong computer player's move for the seat to move; the classic strategy's when the
    // seat plays that.
    // The move of a computer seat, or of a person's seat played for its player, at `level`;
    // nothing for the classic strategy, which the driver makes itself.
    std::optional<Move> ComputerChoice(int level);
    void Finish(const std::optional<Move>& move);
    void SendSeating(int seat, const char* type);
    void SendSnapshot(int seat);
    bool PersonAsked(int seat) const;

    std::string code_;
    RuleSettings rules_;
    TableSettings settings_;
    int seatsOpen_ = 1;
    int level_ = 0;
    Send send_;
    Random random_;
    std::uint64_t searchSeed_;

    std::array<Holder, kSeats> holders_{};
    std::array<std::string, kSeats> names_;
    std::array<std::string, kSeats> tokens_;
    std::array<std::int64_t, kSeats> lastPrompt_{};  // each seat's latest prompt

    DealPosition deal_;
    std::array<std::int32_t, kSeats> scores_{};
    std::int64_t dealNumber_ = 0;
    bool started_ = false;
    bool needDeal_ = true;
    int promptSeat_ = -1;  // the person asked to move, while the prompt stands
    std::int64_t promptId_ = 0;

    ai::TableKnowledge knowledge_;
    SeatFeed feed_;
    ObserverFan fan_;
    ObservedTable table_;
    QTimer step_;
    QTimer moveTimer_;
};

}  // namespace kurpalotti::net
