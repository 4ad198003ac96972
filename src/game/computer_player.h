// The computer player: which cards a computer-played seat lays on the trick.
#pragma once

#include <cstdint>

#include "piles/pile.h"
#include "settings/settings.h"

namespace kurpalotti {

// Marks (selects) the cards that `hand` plays on `topRank` (0: an empty table); marks nothing
// when the hand has nothing it would play there. Never clears a mark.
//
// The preferences: the lowest rank that may follow, all of its cards; then face cards, aces and
// tens in an order set by the rules, burn cards one at a time; a two last. Under DeucesWild a
// two it plays is followed in the same play by the cards it would lead on an empty table.
void ChooseCards(const RuleSettings& rules, Pile& hand, Rank topRank);
// The slots ChooseCards marks, bit i for slot i, with nothing marked.
std::uint64_t ChooseSlots(const RuleSettings& rules, const Pile& hand, Rank topRank);

// The cards ChooseCards marks in a hand holding `hand` (bit c for card c, the hand sorted as a
// hand always is, nothing marked before).
std::uint64_t ClassicChoice(const RuleSettings& rules, std::uint64_t hand, Rank topRank);

}  // namespace kurpalotti
