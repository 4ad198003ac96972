/*
 * Puts the rules named in a trace into the form the reference rules take, and passes each question
 * about a move, a burn or the computer's choice on to them. SelectionFault alone reasons for
 * itself: it checks the order and ranks of the chosen cards and asks Legal whether they may go on
 * the table. Nothing is kept between calls.
 */
#include "rules_model.h"

#include <algorithm>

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

std::string SelectionFault(const TraceRules& r, int top, const std::vector<int>& landed,
                           int openingRank) {
    if (landed.empty()) return "no cards";
    // The twos land first, then the others; each group the highest card first.
    std::vector<int> twos, others;
    for (int card : landed)
        (RankOfCard(card) == 2 ? twos : others).push_back(card);
    std::vector<int> order = twos;
    order.insert(order.end(), others.begin(), others.end());
    // Read backwards, each group must rise, which means it lands highest first. Comparing the
    // joined groups with the landed cards then catches a two lying after another card.
    if (!std::is_sorted(twos.rbegin(), twos.rend()) ||
        !std::is_sorted(others.rbegin(), others.rend()) || order != landed)
        return "the cards do not land twos first, each group from the highest card";
    if (openingRank != 0) {
        for (int card : landed)
            if (RankOfCard(card) != openingRank) return "the opening takes the opening rank only";
        return "";
    }
    // Without DeucesWild a two is a rank like the others and must pass the same one-rank test.
    if (!r.DeucesWild) {
        others = landed;
        twos.clear();
    }
    for (int card : others)
        if (RankOfCard(card) != RankOfCard(others[0])) return "more than one rank besides twos";
    if (others.empty()) return Legal(r, top, 2) ? "" : "a two may not be laid there";
    const int rank = RankOfCard(others[0]);
    // A rank may join twos chosen first whatever it is; twos join a rank chosen first.
    const bool allowed = Legal(r, top, rank) || (!twos.empty() && Legal(r, top, 2));
    if (!allowed) return "rank " + std::to_string(rank) + " may not be laid there";
    // A rank that may not follow itself can only be laid singly.
    if (others.size() > 1 && !Legal(r, rank, rank)) return "more than one burn card";
    return "";
}

}  // namespace kurpalotti::sim::testing
