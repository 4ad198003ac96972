// What must hold after every move of a deal: the 52 cards each exactly once across the seven
// piles, every pile contiguous and keeping the count and set of the cards it holds, the places
// given so far each once, a valid seat to move.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "game/deal_position.h"

namespace kurpalotti {

// printf into a string, cut at 159 bytes: the checks' descriptions of what they found and the
// table's description.
template <typename... Values>
std::string Formatted(const char* format, Values... values) {
    char text[160];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// A description of the first broken invariant, or nothing when all hold.
std::optional<std::string> FindBrokenInvariant(const DealPosition& state);

// Debug builds stop here: a broken invariant is a bug, and its first sight is the best clue.
[[noreturn]] void ReportBrokenInvariant(const std::string& what);

// The table as text, pile by pile, for bug reports and failing tests.
std::string DescribeTable(const DealPosition& state);

}  // namespace kurpalotti
