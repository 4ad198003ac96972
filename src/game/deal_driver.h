// A deal driven from its first card to its score, the same way wherever one is played: the
// window's game (through its shown table), the simulator, the computer player's test rig and the
// benchmarks. The rules of each step are the deal engine's (deal_engine.h); the driver only puts
// the steps in their order, asks whoever decides for the seat to move, and reports the turns and
// the deal's end to the table, which passes every report on to its observers.
//
// Observers are wired one way only: an ObserverFan holds every listener of a deal (the trace, the
// counts, what the computer seats know) and the table reports each event to the fan, so that each
// listener hears every event, the opener's included, in the same order everywhere.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>

#include "game/deal_engine.h"
#include "game/game_observer.h"
#include "piles/random.h"

namespace kurpalotti {

// Every report of a deal passed on to each of a few listeners, in the order they were added.
class ObserverFan final : public GameObserver {
public:
    static constexpr int kMostListeners = 4;

    ObserverFan() = default;
    ObserverFan(std::initializer_list<GameObserver*> listeners) {
        for (GameObserver* listener : listeners)
            Add(listener);
    }
    // A null listener is left out; beyond kMostListeners the fan is full and ignores more.
    void Add(GameObserver* listener) {
        if (listener && count_ < kMostListeners) listeners_[count_++] = listener;
    }
    void Clear() { count_ = 0; }

    void OnDeal(const DealPosition& d) override { Each([&](auto& o) { o.OnDeal(d); }); }
    void OnOpener(const DealPosition& d) override { Each([&](auto& o) { o.OnOpener(d); }); }
    void OnTurn(int seat) override { Each([&](auto& o) { o.OnTurn(seat); }); }
    void OnRefill(int seat, std::span<const Card> drawn) override {
        Each([&](auto& o) { o.OnRefill(seat, drawn); });
    }
    void OnPlace(int seat, int place) override { Each([&](auto& o) { o.OnPlace(seat, place); }); }
    void OnBurn(int cards) override { Each([&](auto& o) { o.OnBurn(cards); }); }
    void OnPlay(int seat, std::span<const Card> landed) override {
        Each([&](auto& o) { o.OnPlay(seat, landed); });
    }
    void OnPickup(int seat, int cards) override { Each([&](auto& o) { o.OnPickup(seat, cards); }); }
    void OnForcedTake(int seat, int cards) override {
        Each([&](auto& o) { o.OnForcedTake(seat, cards); });
    }
    void OnPass(int seat) override { Each([&](auto& o) { o.OnPass(seat); }); }
    void OnTry(int seat, Card card, bool kept) override {
        Each([&](auto& o) { o.OnTry(seat, card, kept); });
    }
    void OnEnd(const std::array<int, 4>& places, const std::array<int, 4>& points,
               const std::array<int, 4>& scores) override {
        Each([&](auto& o) { o.OnEnd(places, points, scores); });
    }
    void AfterTurn(const DealPosition& d) override { Each([&](auto& o) { o.AfterTurn(d); }); }

private:
    template <class F>
    void Each(F&& f) {
        for (int i = 0; i < count_; ++i)
            f(*listeners_[i]);
    }

    std::array<GameObserver*, kMostListeners> listeners_{};
    int count_ = 0;
};

// What the end of a deal gives each seat: its place 1..4, the points the place is worth (3 for
// the first, none for the last) and the game's score after them.
struct DealScore {
    std::array<int, 4> places{};
    std::array<int, 4> points{};
    std::array<int, 4> scores{};
};

template <class Table>
class DealDriver {
public:
    DealDriver(DealPosition& deal, const RuleSettings& rules, Table& table)
        : deal_(deal), rules_(rules), table_(table), engine_(deal, rules, table) {}

    DealEngine<Table>& engine() { return engine_; }

    // A new deal: the per-deal state reset, the whole deck shuffled and dealt, the opener found.
    void Deal(Random& random) {
        engine_.Reset();
        engine_.Deal(random);
        engine_.FindOpener();
    }

    // Closes the move just made and passes the turn on, up to the decision of the seat to move.
    // `humanAtSeat0` says whether seat 0 is the human's (not in a demo or a simulation).
    TurnEnd StartTurn(bool humanAtSeat0) { return engine_.StartTurn(humanAtSeat0); }

    // The seat to move makes its move: `chosen` when whoever decides for it chose one, shown as
    // the classic strategy's moves are (a pick-up announced, the labels brought up to date after
    // a play); without one, the classic strategy's own.
    void Move(const std::optional<kurpalotti::Move>& chosen) {
        if (!chosen) return engine_.AutomaticMove();
        const int seat = deal_.currentSeat;
        if (chosen->kind == MoveKind::PickUp) table_.AnnouncePickUp(seat);
        engine_.MakeMove(*chosen);
        if (chosen->kind == MoveKind::Play) table_.UpdatePlayerLabels();
    }

    // A move read back from a deal's log, made exactly as it was made when it was played: the
    // human's own choice clears the loop record (earlier positions prove no loop once the human
    // has chosen), a computer seat's move that the classic strategy would make is made by it.
    void MoveFromLog(const kurpalotti::Move& move, bool human) {
        if (human) {
            deal_.loopRecord.Clear();
            engine_.MakeMove(move);
        } else if (move == ClassicMoveFor(deal_, rules_)) {
            engine_.AutomaticMove();
        } else {
            engine_.MakeMove(move);
        }
    }

    // The turn is over, whatever it did: the table hears of it.
    void TurnDone() { table_.AfterTurn(deal_); }

    // One whole turn with no human at the table: `choose(deal)` gives the move of the seat to
    // move, or nothing for the classic strategy's. False once the deal is over.
    template <class Choose>
    bool PlayTurn(Choose&& choose) {
        const bool moved = StartTurn(false) == TurnEnd::Moved;
        if (moved) Move(choose(static_cast<const DealPosition&>(deal_)));
        TurnDone();
        return moved;
    }

    // Every seat still holding cards takes the next place; the places' points are added to
    // `scores`, and the table hears the deal's end.
    DealScore Score(std::array<std::int32_t, 4>& scores) {
        DealScore out;
        out.places = FinishPlaces(deal_);
        for (int seat = 0; seat < kSeats; ++seat) {
            out.points[seat] = 4 - out.places[seat];
            // A score stops at the top of its range rather than wrap.
            scores[seat] = static_cast<std::int32_t>(
                std::min<std::int64_t>(std::int64_t{scores[seat]} + out.points[seat],
                                       std::numeric_limits<std::int32_t>::max()));
            out.scores[seat] = scores[seat];
        }
        table_.OnEnd(out.places, out.points, out.scores);
        return out;
    }

private:
    DealPosition& deal_;
    const RuleSettings& rules_;
    Table& table_;
    DealEngine<Table> engine_;
};

}  // namespace kurpalotti
