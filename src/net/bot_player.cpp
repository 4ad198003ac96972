#include "net/bot_player.h"

#include <algorithm>
#include <vector>

#include "ai/candidate_moves.h"
#include "ai/strong_player.h"

namespace kurpalotti::net {

Move BotMove(const ai::SeatView& view, const RuleSettings& rules, int level, std::uint64_t seed) {
    if (level == 1) {
        ai::SearchSettings search;
        search.turnBudget = 20'000;
        if (auto move = ai::ChooseMove(view, rules, seed, search)) return *move;
    }
    const std::vector<Move> open = ai::CandidateMoves(view, rules);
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
