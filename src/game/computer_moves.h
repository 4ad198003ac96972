// Where the moves of computer seats come from when they do not play the classic strategy, and
// the advice the human may ask for. The game knows only the stored level of each seat and the
// moves it is given; how a move is thought out, and on which thread, is the implementer's
// business (in the window: the players of src/ai, thinking on a worker thread while the turn's
// pause runs).
//
// It hears every event of the deal, as an observer does, so that it knows what each seat has
// seen. The game calls it only from its own thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "game/deal_engine.h"
#include "game/game_observer.h"
#include "settings/settings.h"

namespace kurpalotti {

class ComputerMoves : public GameObserver {
public:
    // Whether a seat whose stored level is `stored` is played here; false leaves it to the
    // classic strategy.
    virtual bool Plays(int stored) const = 0;
    // The decisions to come are drawn from `seed`: the same seed, the same moves.
    virtual void Seed(std::uint64_t seed) = 0;
    // A deal is about to be dealt under `rules`; `classic` tells the seats that play the classic
    // strategy in it.
    virtual void DealBegins(const RuleSettings& rules, const std::array<bool, kSeats>& classic) = 0;
    // The rules changed in the middle of a deal: they count from the next move.
    virtual void RulesChanged(const RuleSettings& rules) = 0;

    // Starts thinking about the move of the seat to move in `deal`, which plays at the stored
    // level `level` (one that Plays), to be asked for by Take; a thought already under way for
    // the same decision goes on.
    virtual void Think(const DealPosition& deal, const RuleSettings& rules, int level) = 0;
    // The move of the seat to move in `deal` at `level`, waited for: the one Think began when it
    // was begun for this very decision, otherwise thought out now. Nothing if no move could be
    // found.
    virtual std::optional<Move> Take(const DealPosition& deal, const RuleSettings& rules,
                                     int level) = 0;
    // Stops the thinking under way at once, without waiting for it; a Take after it thinks
    // afresh, to the same move.
    virtual void Cancel() = 0;

    // What the human, to move at seat 0 of `deal`, would be advised to do; nothing when there is
    // no advice.
    virtual std::optional<Move> Advise(const DealPosition& deal, const RuleSettings& rules) = 0;
};

// Every seat plays the classic strategy and no advice is given: the game's own default.
class ClassicMovesOnly final : public ComputerMoves {
public:
    bool Plays(int) const override { return false; }
    void Seed(std::uint64_t) override {}
    void DealBegins(const RuleSettings&, const std::array<bool, kSeats>&) override {}
    void RulesChanged(const RuleSettings&) override {}
    void Think(const DealPosition&, const RuleSettings&, int) override {}
    std::optional<Move> Take(const DealPosition&, const RuleSettings&, int) override {
        return {};
    }
    void Cancel() override {}
    std::optional<Move> Advise(const DealPosition&, const RuleSettings&) override { return {}; }
};

}  // namespace kurpalotti
