// An independent referee for the simulator's move trace. It keeps its own model of the seven
// piles, built from the rules of the game alone (nothing from the game's code but the card
// arithmetic rank = card / 4 + 1), and replays the trace event by event: every event must be
// the one the rules call for at that point, moving the cards the model says it moves. A seat
// of the classic strategy must make the classic choice; a seat of the strong or the easy player
// (named by the trace's "levels" line) may make any move the rules open to it.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kurpalotti::sim::testing {

struct TraceRules {
    int GameType = 0;
    bool DeucesWild = true;
    bool Only10s = false;
    int RoyalsAfter = 7;
    bool RoyalsCanOpen = true;
};

std::string Describe(const TraceRules& rules);

// What the replay saw, counted the way the simulator's summary counts.
struct TraceReport {
    // Each names the deal and the trace line; after one, the rest of that deal is skipped.
    std::vector<std::string> discrepancies;
    long deals = 0;  // deals that ended
    long turns = 0;  // calls of the turn engine, reconstructed from the events
    long plays = 0;
    long pickups = 0;
    long burns = 0;
    long passes = 0;
    long stalls = 0;  // two seats left going round too long
    long loops = 0;   // three or more seats back in an earlier position
    long maxTurnsInDeal = 0;
    std::array<std::array<long, 4>, 4> places{};  // [seat][place - 1]: how often
    std::array<long, 4> scores{};                 // after the last deal

    // Which rules the replay went through, so that a sweep can show it reached them.
    long burnsByTen = 0;
    long burnsByAce = 0;
    long burnsByFour = 0;  // four of one rank on top, where no lone-card rule burns anyway
    long sameSeatAgain = 0;
    long wildTwoFollowUps = 0;         // cards laid on a wild two in the same play
    long aceOpeningsByRule = 0;        // the computer's ace opening that a human may not make
    long leadsInsteadOfFollowing = 0;  // game type 1: a seat that cannot follow leads
    long emptyPickups = 0;

    // The strong seats' moves, which may be any the rules open to the seat.
    long strongMoves = 0;
    long strongOwnChoices = 0;  // moves other than the classic strategy's
    long tries = 0;             // cards tried from the Deck
    long triesKept = 0;
    long chosenPickups = 0;  // tricks picked up while the seat could have played
};

// Replays a whole trace. Its first line must name `rules`.
TraceReport CheckTrace(std::string_view trace, const TraceRules& rules);

}  // namespace kurpalotti::sim::testing
