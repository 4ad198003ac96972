// The strong computer player. For a decision it imagines many deals that agree with what the
// seat knows (imagined_deal.h), plays every move open to it (candidate_moves.h) in each of them
// to the deal's end, and makes the move that brings the most points on average (a place gives
// 3, 2, 1 or 0). All moves are tried on the same imagined deals, so that the comparison between
// them is not drowned by the luck of the deals.
//
// A decision is a pure function of its arguments: it reads no shared state, so it may run on a
// worker thread while the game goes on, and the same view, rules and seed give the same move
// however many threads share the work and however they are scheduled.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "ai/levels.h"
#include "ai/seat_view.h"
#include "game/deal_engine.h"

namespace kurpalotti::ai {

struct SearchSettings {
    int threads = 1;  // threads sharing a decision, the calling one included
    // The work of one decision, counted in turns played in imagined deals (a turn costs under a
    // microsecond): it sets the time a decision takes, the same on every run.
    long turnBudget = 120'000;
    int maxDeals = 4000;  // imagined deals at most, however short they are
    // A move that trails the leader over the same deals by more than this many standard errors
    // is weighed no further, which leaves the budget to the moves that may still be best; 0
    // weighs every move to the end.
    double pruneMargin = 3.0;
};

// A move with the points it brought on average over the imagined deals.
struct MoveValue {
    Move move;
    double points = 0;
};

struct Assessment {
    std::vector<MoveValue> moves;  // every move open to the seat, in the order they were made
    Move best;                     // the first of the highest value
    int deals = 0;                 // imagined deals played
    long turns = 0;                // turns played in them
};

// Weighs every move open to the seat of `view`. Nothing when `cancel` was set before the end:
// it is looked at between imagined games, every few hundred microseconds at most.
std::optional<Assessment> Assess(const SeatView& view, const RuleSettings& rules,
                                 std::uint64_t seed, const SearchSettings& settings = {},
                                 const std::atomic<bool>* cancel = nullptr);

// The strong player's move for the seat of `view`; nothing when cancelled.
std::optional<Move> ChooseMove(const SeatView& view, const RuleSettings& rules, std::uint64_t seed,
                               const SearchSettings& settings = {},
                               const std::atomic<bool>* cancel = nullptr);

}  // namespace kurpalotti::ai
