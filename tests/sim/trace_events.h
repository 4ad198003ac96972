// The events of the move trace, read from their JSON lines with every field checked for
// presence and type, and no field beyond those the event carries.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "trace_checker.h"

namespace kurpalotti::sim::testing {

enum class Ev {
    Rules,
    Deal,
    Opener,
    Turn,
    Play,
    Refill,
    Place,
    Burn,
    Pickup,
    Pass,
    End,
    Levels,
    Try
};

const char* EvName(Ev ev);

struct TraceEvent {
    Ev ev = Ev::Rules;
    TraceRules rules;                       // rules
    int n = 0;                              // deal
    std::array<std::vector<int>, 4> hands;  // deal
    std::vector<int> deck;                  // deal, bottom to top
    int currentSeat = 0;                    // opener
    bool openingPhase = false;              // opener
    int openingRank = 0;                    // opener
    int seat = -1;                          // turn, play, refill, place, pickup, pass, try
    std::vector<int> cards;                 // play (bottom to top), refill (as drawn)
    int place = 0;                          // place
    int count = 0;                          // burn, pickup
    std::array<int, 4> places{}, points{}, scores{};  // end
    std::array<int, 4> levels{};                      // levels
    int card = -1;                                    // try
    bool kept = false;                                // try
};

// Thrown for a trace that is not what it should be; the replay turns it into a discrepancy.
struct TraceMismatch {
    std::string what;
};

[[noreturn]] inline void Fail(std::string what) {
    throw TraceMismatch{std::move(what)};
}

// One line, without its newline. Throws TraceMismatch when it is not a well-formed event.
TraceEvent ParseTraceEvent(std::string_view line);

}  // namespace kurpalotti::sim::testing
