// Games played headless for the strong player's tests: the seats at their levels, what every
// seat knows kept from the deal's reports, and a look at every decision and every turn.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "ai/imagined_deal.h"
#include "ai/knowledge.h"
#include "ai/strong_player.h"
#include "game/headless.h"
#include "settings/settings.h"

namespace kurpalotti::ai::testing {

// The rules each game type comes with (royals from seven).
inline RuleSettings GameTypeRules(int gameType) {
    RuleSettings rules;
    rules.GameType = static_cast<std::int16_t>(gameType);
    rules.RoyalsCanOpen = gameType != 1;
    rules.Only10s = gameType == 2;
    rules.DeucesWild = gameType != 1;
    return rules;
}

struct GamePlan {
    RuleSettings rules;
    std::uint32_t seed = 1;
    int deals = 1;
    std::array<int, 4> levels{0, 1, 0, 1};
    SearchSettings search;
};

// Plays the plan's deals. `onDecision` sees each strong seat's decision before it is made;
// `afterTurn` sees the table after every turn.
using DecisionHook = std::function<void(const DealPosition&, const TableKnowledge&)>;
inline void PlayGames(const GamePlan& plan, const DecisionHook& onDecision,
                      const DecisionHook& afterTurn = nullptr) {
    TableKnowledge knowledge(plan.rules);
    ObservedTable table(knowledge);
    Random random(plan.seed);
    SearchRandom seeds(plan.seed);
    DealPosition deal;
    DealEngine engine(deal, plan.rules, table);
    for (int d = 0; d < plan.deals; ++d) {
        engine.Reset();
        engine.Deal(random);
        engine.FindOpener();
        for (bool more = true; more;) {
            more = engine.StartTurn(false) == TurnEnd::Moved;
            if (more) {
                if (LevelOf(plan.levels[deal.currentSeat]) == Level::Strong) {
                    if (onDecision) onDecision(deal, knowledge);
                    const SeatView view = SeeAs(deal, plan.rules, knowledge, Chooser::Computer);
                    engine.MakeMove(*ChooseMove(view, plan.rules, seeds.Next(), plan.search));
                } else {
                    engine.AutomaticMove();
                }
            }
            if (afterTurn) afterTurn(deal, knowledge);
        }
        FinishPlaces(deal);
    }
}

}  // namespace kurpalotti::ai::testing
