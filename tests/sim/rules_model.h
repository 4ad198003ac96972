// The rules of the game as the replay knows them: the tests' own reading of the rules
// (support/reference_rules.h), over the rules a trace names.
#pragma once

#include <string>
#include <vector>

#include "support/reference_rules.h"
#include "trace_checker.h"

namespace kurpalotti::sim::testing {

using kurpalotti::testing::BurnKind;
using kurpalotti::testing::RankOfCard;

RuleSettings SettingsOf(const TraceRules& rules);

// May `played` be laid on `top`? A top of 0 is an empty table.
bool Legal(const TraceRules& rules, int top, int played);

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
