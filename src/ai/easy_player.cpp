#include "ai/easy_player.h"

#include <vector>

#include "ai/candidate_moves.h"
#include "ai/imagined_deal.h"

namespace kurpalotti::ai {

int EasySlipPercent(const RuleSettings& rules) {
    switch (rules.GameType) {
        case 1:
            return 60;
        case 2:
            return 20;
        default:
            return 25;
    }
}

Move EasyMove(const SeatView& view, const RuleSettings& rules, std::uint64_t seed,
              int slipPercent) {
    std::vector<Move> moves = CandidateMoves(view, rules);
    const Move classic = moves.front();
    // A pick-up or a try is what the classic strategy is left with: nothing else may be laid
    // (in Valekurpalotti it leads instead, face down, and that lead is a play like any other).
    if (classic.kind != MoveKind::Play) return classic;
    std::erase_if(moves, [](const Move& move) { return move.kind != MoveKind::Play; });
    if (moves.size() < 2) return classic;
    if (slipPercent < 0) slipPercent = EasySlipPercent(rules);
    SearchRandom random(seed);
    if (random.Below(100) >= slipPercent) return classic;
    return moves[static_cast<std::size_t>(random.Below(static_cast<int>(moves.size()) - 1)) + 1];
}

}  // namespace kurpalotti::ai
