// A deal as the moves that made it: where it started and every move made since, in order. The
// position now, and the position at any earlier decision of the human, follow by playing the moves
// again on a table that shows nothing, so the game keeps its deal as this log: the saved game
// holds it, Undo shortens it, and reading it back checks every move against the rules.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/deal_engine.h"
#include "game/deal_position.h"
#include "game/game_observer.h"
#include "game/selection.h"
#include "settings/settings.h"

namespace kurpalotti {

struct DealLog {
    // Where the moves start: the deal as dealt (the opener still to be found) when startsAtDeal,
    // otherwise a position at a decision (the seat to move decides), at the deal's end, or any
    // position kept without its moves.
    DealPosition start;
    bool startsAtDeal = false;
    std::vector<Move> moves;  // every move made since the start, in order
};

// Where a log leads.
struct ReplayedDeal {
    DealPosition position;
    // What comes next there: the human decides, a computer seat does, or the deal is over.
    TurnEnd next = TurnEnd::Moved;
    // The moves of the log that the human decided, by their index.
    std::vector<std::size_t> humanMoves;
};

// Plays the log again under `rules`, the human at seat 0, telling `observer` every event as the
// table would, after the start as OnDeal (the opener only when the log starts at the deal). Nothing, and
// `fault` set, when a move is not one the seat could make where it was made, or a move follows the
// deal's end.
std::optional<ReplayedDeal> Replay(const DealLog& log, const RuleSettings& rules,
                                   GameObserver* observer = nullptr,
                                   std::string* fault = nullptr);

// Takes every mark off: a selection is no part of the deal.
void ClearMarks(DealPosition& deal);

// Whether two positions are the same deal in the same state: the cards where they lie, the seats,
// places and counts, and the loop rule's record. The marks of a selection are not compared.
bool SamePosition(const DealPosition& a, const DealPosition& b);

// What follows a position at a decision, as the turn engine would say on reaching it.
TurnEnd NextAt(const DealPosition& deal, const RuleSettings& rules);

// Whether the seat to move may make the move: the human (`human`) as the clicks allow it, a
// computer seat also by the classic strategy's own move and, in Valekurpalotti, a lead when it
// cannot follow.
bool MoveAllowed(const DealPosition& deal, const RuleSettings& rules, const Move& move,
                 bool human);

}  // namespace kurpalotti
