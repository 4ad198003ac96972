/*
 * Hands a decision to the player of its level; the classic one looks only at the hand and the rank
 * to follow, and of the three only the strong search can be cancelled.
 */
#include "ai/level_move.h"

#include "ai/easy_player.h"

namespace kurpalotti::ai {

std::optional<Move> DecideAt(Level level, const SeatView& view, const RuleSettings& rules,
                             std::uint64_t seed, const SearchSettings& settings,
                             const std::atomic<bool>* cancel) {
    switch (level) {
        case Level::Classic:
            return ClassicMove(rules, view.hand, view.topRank);
        case Level::Easy:
            return EasyMove(view, rules, seed);
        case Level::Strong:
            break;
    }
    return ChooseMove(view, rules, seed, settings, cancel);
}

}  // namespace kurpalotti::ai
