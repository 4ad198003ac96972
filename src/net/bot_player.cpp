/*
 * Chooses a seat's move in steps: the level's own choice first, then the classic strategy's, then
 * the first candidate. BotPlayer hangs this on the client's prompt callback. The answer goes out
 * inside that callback, with the seed one higher at each prompt.
 */
#include "net/bot_player.h"

#include <algorithm>
#include <vector>

#include "ai/candidate_moves.h"
#include "ai/level_move.h"
#include "ai/levels.h"

namespace kurpalotti::net {

Move BotMove(const ai::SeatView& view, const RuleSettings& rules, int level, std::uint64_t seed) {
    const std::vector<Move> open = ai::CandidateMoves(view, rules);
    const ai::Level played = ai::LevelOf(level);
    if (played != ai::Level::Classic) {
        ai::SearchSettings search;
        search.turnBudget = 20'000;
        // The level's choice, where the human's clicks could make it (the host checks that).
        const std::optional<Move> move = ai::DecideAt(played, view, rules, seed, search);
        // With no candidates there is nothing to check the choice against, so it stands as it is.
        if (move && (open.empty() || std::find(open.begin(), open.end(), *move) != open.end()))
            return *move;
    }
    const Move classic = ClassicMove(rules, view.hand, view.topRank);
    if (open.empty() || std::find(open.begin(), open.end(), classic) != open.end()) return classic;
    return open.front();
}

BotPlayer::BotPlayer(Client& client, int level) : client_(client), level_(level) {
    client_.onPrompt = [this](std::int64_t prompt, const ai::SeatView& view) {
        client_.Send(prompt, BotMove(view, client_.Rules(), level_, seed_++));
    };
}

}  // namespace kurpalotti::net
