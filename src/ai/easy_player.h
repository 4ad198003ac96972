// The easy computer player, for a beginner to beat: it plays the classic strategy's move, but
// now and then, when it lays cards, it lays other cards it may lay instead, as a beginner who
// does not yet see what to keep for later. It never picks up a trick it could play on, never
// lays what may not be laid, and thinks no further than its own hand and the trick.
//
// A decision reads only what the seat sees (a SeatView) and draws from a generator of its own,
// seeded per decision: the same move for the same view, rules and seed.
#pragma once

#include <cstdint>

#include "ai/seat_view.h"
#include "game/deal_engine.h"

namespace kurpalotti::ai {

// Out of a hundred decisions with another play open, how many lay another play under these
// rules. The rates make the easy seat lose about 0.45 points a deal against the classic
// strategy under each game type (docs/PERFORMANCE.md): a card laid out of turn costs least in
// Valekurpalotti, where the trick's cards are face down and a bad lead can still pass.
int EasySlipPercent(const RuleSettings& rules);

// The easy player's move for the seat of `view`; `slipPercent` as EasySlipPercent, by default.
Move EasyMove(const SeatView& view, const RuleSettings& rules, std::uint64_t seed,
              int slipPercent = -1);

}  // namespace kurpalotti::ai
