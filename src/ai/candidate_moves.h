// Every move a seat may make at its decision, by the human's selection rule (game/selection.h):
// cards of one rank, a burn card only alone, under DeucesWild any number of twos beside them
// (and, once a two is chosen, any rank with it); in the human's opening only the opening rank;
// the trick picked up; the Deck's top card tried, when the Deck holds cards and the opening is
// over. A computer seat may also make the move the classic strategy would, and in
// Valekurpalotti, when it cannot follow, lead any cards it could lead on an empty table.
//
// Cards of one rank are told apart only by suit, which no rule reads: a choice of m cards of a
// rank is made once, with the lowest m of them.
#pragma once

#include <vector>

#include "ai/card_set.h"
#include "ai/seat_view.h"
#include "game/deal_engine.h"

namespace kurpalotti::ai {

// The moves open to the seat, without repeats. The classic strategy's move comes first for a
// computer seat. Never empty at a decision the engine stops at.
std::vector<Move> CandidateMoves(const SeatView& view, const RuleSettings& rules);

// The cards the classic strategy lays from `hand` on `topRank` (0: an empty table), and its move
// (the game's own, computer_player.h and deal_engine.h).
using kurpalotti::ClassicChoice;
using kurpalotti::ClassicMove;

// Whether the human at this seat would be asked to move; otherwise the engine moves for them.
bool ChoiceIsOpen(const SeatView& view, const RuleSettings& rules);

}  // namespace kurpalotti::ai
