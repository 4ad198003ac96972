// Games played headless for the strong player's tests: the seats at their levels, what every
// seat knows kept from the deal's reports, and a look at every decision and every turn.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <optional>

#include "ai/imagined_deal.h"
#include "ai/knowledge.h"
#include "ai/level_move.h"
#include "ai/strong_player.h"
#include "game/deal_driver.h"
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

// Plays the plan's deals; what each seat knows is read from the moves of the classic seats too.
// `onDecision` sees each decision of a seat not classic before it is made;
// `afterTurn` sees the table after every turn.
using DecisionHook = std::function<void(const DealPosition&, const TableKnowledge&)>;
inline void PlayGames(const GamePlan& plan, const DecisionHook& onDecision,
                      const DecisionHook& afterTurn = nullptr) {
    TableKnowledge knowledge(plan.rules);
    std::array<bool, kSeats> classic;
    for (int seat = 0; seat < kSeats; ++seat)
        classic[seat] = LevelOf(plan.levels[seat]) == Level::Classic;
    knowledge.SetClassicSeats(classic);
    // The hook sees each turn through a listener of its own, after the knowledge has heard it.
    struct TurnHook final : GameObserver {
        const DecisionHook& afterTurn;
        const TableKnowledge& knowledge;
        TurnHook(const DecisionHook& a, const TableKnowledge& k) : afterTurn(a), knowledge(k) {}
        void AfterTurn(const DealPosition& deal) override {
            if (afterTurn) afterTurn(deal, knowledge);
        }
    } hook(afterTurn, knowledge);
    ObserverFan listeners{&knowledge, &hook};
    ObservedTable table(listeners);
    Random random(plan.seed);
    SearchRandom seeds(plan.seed);
    DealPosition deal;
    DealDriver driver(deal, plan.rules, table);
    std::array<std::int32_t, kSeats> scores{};
    const auto choose = [&](const DealPosition& at) -> std::optional<Move> {
        const Level level = LevelOf(plan.levels[at.currentSeat]);
        if (level == Level::Classic) return std::nullopt;
        if (onDecision) onDecision(at, knowledge);
        const SeatView view = SeeAs(at, plan.rules, knowledge, Chooser::Computer);
        return DecideAt(level, view, plan.rules, seeds.Next(), plan.search);
    };
    for (int d = 0; d < plan.deals; ++d) {
        driver.Deal(random);
        while (driver.PlayTurn(choose)) {
        }
        driver.Score(scores);
    }
}

// Whether a hand's unseen cards can lie in the groups: each group's cards have none of its
// ruled-out ranks. Older groups rule out more, so it is enough that for every group there are
// cards enough for it and all older ones among the cards it allows.
inline bool Fits(const HiddenCards& hidden, CardSet unseen) {
    int needed = 0;
    for (int g = 0; g < hidden.Groups(); ++g) {
        needed += hidden.Group(g).count;
        int fitting = 0;
        for (CardSet rest = unseen; rest; rest &= rest - 1)
            fitting += !(hidden.Group(g).ruledOut & RankBit(RankOf(std::countr_zero(rest))));
        if (fitting < needed) return false;
    }
    return needed == std::popcount(unseen);
}

}  // namespace kurpalotti::ai::testing
