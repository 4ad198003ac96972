// The rules of the game written out once more, independently of the game's own code, for the
// tests that check the game against them: which rank may be laid on which and the refusal the
// player reads, when the table burns, and which cards the computer player chooses. It reads the
// rules as a player would state them, on plain lists of cards.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "settings/settings.h"

namespace kurpalotti::testing {

inline int RankOfCard(int card) {
    return card / 4 + 1;
}

// The ten always, the ace while it burns.
inline bool IsBurnRank(const RuleSettings& rules, int rank) {
    return rank == 10 || (rank == 1 && !rules.Only10s);
}

// Nothing when `played` may be laid on `top` (0: an empty table), else the refusal the player
// reads.
std::optional<std::string> RefusalOf(const RuleSettings& rules, int top, int played);

inline bool MayFollow(const RuleSettings& rules, int top, int played) {
    return !RefusalOf(rules, top, played).has_value();
}

enum class BurnKind { None, Ten, Ace, FourOfAKind };

// Whether a table of these cards (bottom to top) burns before the next move.
BurnKind BurnOf(const RuleSettings& rules, const std::vector<int>& table);

// The computer player's choice from a hand (cards in slot order) on a top rank: for each slot,
// whether its card is chosen.
std::vector<bool> ComputerMarks(const RuleSettings& rules, const std::vector<int>& hand, int top);

// The chosen cards in the order they land on the table: twos first, then the rest, the
// highest-placed of each group first.
std::vector<int> Landing(const std::vector<int>& hand, const std::vector<bool>& marks);

}  // namespace kurpalotti::testing
