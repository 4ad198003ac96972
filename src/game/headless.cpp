/*
 * Plays a deal without a window by building a short-lived DealDriver over a NoTable for each call,
 * so what carries over between calls is in the caller's DealPosition.
 */
#include "game/headless.h"

#include <optional>

#include "game/deal_driver.h"

namespace kurpalotti {

namespace {

// Every seat at the classic strategy.
std::optional<Move> Classic(const DealPosition&) {
    return std::nullopt;
}

}  // namespace

void DealHeadless(DealPosition& deal, const RuleSettings& rules, Random& random) {
    NoTable table;
    DealDriver(deal, rules, table).Deal(random);
}

bool AdvanceTurn(DealPosition& deal, const RuleSettings& rules) {
    NoTable table;
    return DealDriver(deal, rules, table).PlayTurn(Classic);
}

bool StartTurn(DealPosition& deal, const RuleSettings& rules) {
    NoTable table;
    return DealDriver(deal, rules, table).StartTurn(false) == TurnEnd::Moved;
}

// Only the move itself is made here; closing it (refill, place, burn) waits for the next StartTurn
// or AdvanceTurn.
void MakeMove(DealPosition& deal, const RuleSettings& rules, const Move& move) {
    NoTable table;
    DealDriver(deal, rules, table).engine().MakeMove(move);
}

}  // namespace kurpalotti
