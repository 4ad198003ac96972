#include "rules_model.h"

namespace kurpalotti::sim::testing {

RuleSettings SettingsOf(const TraceRules& r) {
    RuleSettings rules;
    rules.GameType = static_cast<std::int16_t>(r.GameType);
    rules.DeucesWild = r.DeucesWild;
    rules.Only10s = r.Only10s;
    rules.RoyalsAfter = static_cast<std::int16_t>(r.RoyalsAfter);
    rules.RoyalsCanOpen = r.RoyalsCanOpen;
    return rules;
}

bool Legal(const TraceRules& rules, int top, int played) {
    return kurpalotti::testing::MayFollow(SettingsOf(rules), top, played);
}

BurnKind BurnOf(const TraceRules& rules, const std::vector<int>& table) {
    return kurpalotti::testing::BurnOf(SettingsOf(rules), table);
}

std::vector<int> ComputerChoice(const TraceRules& rules, const std::vector<int>& hand, int top) {
    return kurpalotti::testing::Landing(
        hand, kurpalotti::testing::ComputerMarks(SettingsOf(rules), hand, top));
}

}  // namespace kurpalotti::sim::testing
