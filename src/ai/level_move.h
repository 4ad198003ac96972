// The move a computer seat makes at its level, whichever player that level has: the one call
// that the window's table, the simulator's tests and the fairness checks share.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "ai/levels.h"
#include "ai/seat_view.h"
#include "ai/strong_player.h"
#include "game/deal_engine.h"

namespace kurpalotti::ai {

// The move of the seat of `view` at `level` (the classic strategy's for Level::Classic); the
// same for the same arguments. Nothing when cancelled.
std::optional<Move> DecideAt(Level level, const SeatView& view, const RuleSettings& rules,
                             std::uint64_t seed, const SearchSettings& settings = {},
                             const std::atomic<bool>* cancel = nullptr);

}  // namespace kurpalotti::ai
