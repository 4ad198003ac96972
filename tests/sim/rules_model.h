// The rules of the game as the replay knows them, each written out again from the rule text:
// which rank may be laid on which, when the table burns, and what the computer player lays.
#pragma once

#include <string>
#include <vector>

#include "trace_checker.h"

namespace kurpalotti::sim::testing {

inline int RankOfCard(int card) {
    return card / 4 + 1;
}

// May `played` be laid on `top`? A top of 0 is an empty table.
bool Legal(const TraceRules& rules, int top, int played);

enum class BurnKind { None, Ten, Ace, FourOfAKind };

// Whether a table of these cards (bottom to top) burns before the next move.
BurnKind BurnOf(const TraceRules& rules, const std::vector<int>& table);

// The cards the computer player lays from a sorted hand on a top rank, in the order they land
// on the table (bottom to top); empty when it lays nothing.
std::vector<int> ComputerChoice(const TraceRules& rules, const std::vector<int>& hand, int top);

// Whether the human could select these cards (in the order they land) on `top` and play them:
// one rank, a burn card alone, under DeucesWild twos beside them, beneath; in the opening only
// the opening rank. Empty when they may; otherwise why not.
std::string SelectionFault(const TraceRules& rules, int top, const std::vector<int>& landed,
                           int openingRank);

}  // namespace kurpalotti::sim::testing
