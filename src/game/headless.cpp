#include "game/headless.h"

namespace kurpalotti {

void DealHeadless(DealPosition& deal, const RuleSettings& rules, Random& random) {
    NoTable table;
    DealEngine engine(deal, rules, table);
    engine.Reset();
    engine.Deal(random);
    engine.FindOpener();
}

bool AdvanceTurn(DealPosition& deal, const RuleSettings& rules) {
    NoTable table;
    return DealEngine(deal, rules, table).PlayTurn(false) == TurnEnd::Moved;
}

bool StartTurn(DealPosition& deal, const RuleSettings& rules) {
    NoTable table;
    return DealEngine(deal, rules, table).StartTurn(false) == TurnEnd::Moved;
}

void MakeMove(DealPosition& deal, const RuleSettings& rules, const Move& move) {
    NoTable table;
    DealEngine(deal, rules, table).MakeMove(move);
}

}  // namespace kurpalotti
