// Plays complete deals of one game in demo mode, the computer at all four seats, through the
// same deal cycle and turn engine as the window's game, with nothing drawn and no pauses. Each
// seat plays at its level: the classic strategy, or the strong player, which decides from what
// that seat has seen and draws from random numbers of its own, so that the deals dealt for a
// seed are the same whatever the levels.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ai/levels.h"
#include "ai/strong_player.h"
#include "decision_times.h"
#include "settings/settings.h"

namespace kurpalotti::sim {

struct SimOptions {
    long deals = 1000;
    std::uint32_t seed = 0;
    RuleSettings rules;
    std::FILE* trace = nullptr;   // JSON Lines of every event, when set
    std::array<int, 4> levels{};  // per seat, as stored (ai/levels.h); unknown ones play classic
    ai::SearchSettings search;    // the strong player's threads and work per decision
};

struct SimResult {
    long deals = 0;
    std::uint32_t seed = 0;
    RuleSettings rules;
    long turns = 0;    // calls of PlayTurn
    long plays = 0;    // moves that laid cards on the table
    long pickups = 0;  // tricks taken into a hand, the last seat's included
    long burns = 0;
    long stalls = 0;  // deals ended with two seats going round too long
    long loops = 0;   // deals ended with three or more seats back in an earlier position
    long maxTurnsInDeal = 0;
    std::array<std::array<long, 4>, 4> places{};  // [seat][place - 1]: how often
    std::array<long, 4> scores{};
    std::array<int, 4> levels{};
    std::array<long, 4> pointSquares{};  // per seat, the squares of its points per deal, summed
    long tries = 0;                      // cards tried from the Deck
    // By stored level (classic, strong, easy): the wall time of each decision, and the CPU time it took on
    // all threads. A classic decision is timed with its move.
    std::array<DecisionTimes, ai::kLevelCount> decisionTimes;
    std::array<DecisionTimes, ai::kLevelCount> decisionCpuTimes;
    long imaginedDeals = 0;  // the strong seats' imagined deals, over all their decisions
    long imaginedTurns = 0;  // and the turns played in them
    std::vector<std::string> violations;  // broken invariants, with deal number and seed
    double seconds = 0;
};

SimResult Simulate(const SimOptions& options);

std::string SummaryJson(const SimResult& result);
std::string SummaryTable(const SimResult& result);

}  // namespace kurpalotti::sim
