#include "game/selection.h"

#include <bit>

namespace kurpalotti {

namespace {

// The cards of the selection's own rank, leaving out the twos that stand beside it as wild.
std::uint64_t RankPart(const RuleSettings& rules, std::uint64_t selection) {
    return rules.DeucesWild ? selection & ~kTwos : selection;
}

// Adds the cards of `first`, then those of `then`, one at a time; false at the first refused.
bool AddsUp(const RuleSettings& rules, Rank top, Rank openingRank, std::uint64_t first,
            std::uint64_t then) {
    std::uint64_t selection = 0;
    for (std::uint64_t part : {first, then}) {
        for (; part != 0; part &= part - 1) {
            const Card card = static_cast<Card>(std::countr_zero(part));
            if (!MayAdd(rules, top, openingRank, selection, card)) return false;
            selection |= std::uint64_t{1} << card;
        }
    }
    return true;
}

}  // namespace

bool AskedToMove(const RuleSettings& rules, Rank top, int deckCount, std::uint64_t hand) {
    if (IsBurnCard(rules, top)) return false;
    return deckCount > 0 || CanFollow(rules, top, hand);
}

Addition JudgeAddition(const RuleSettings& rules, Rank top, Rank openingRank,
                       std::uint64_t selection, Card card) {
    const Rank d = RankOf(card);
    if (openingRank != 0) {
        if (d == openingRank) return {true, {}};
        return {false, {&Texts::lowestCardOpens, openingRank}};
    }
    const bool wildTwo = rules.DeucesWild && (selection & kTwos) != 0;
    // The selection's rank, 0 when nothing but wild twos is chosen. A selection holds one rank;
    // the hand is kept in ascending order, so the highest card is the one last found there.
    const std::uint64_t ranked = RankPart(rules, selection);
    const Rank e = ranked ? RankOf(static_cast<Card>(63 - std::countl_zero(ranked))) : Rank{0};
    if (e == 0) {
        // Anything may follow a wild two; otherwise the card must go on the trick's top.
        if (wildTwo) return {true, {}};
        const Refusal refusal = RefusalOf(rules, top, d);
        return {!refusal, refusal};
    }
    if (d == e) {
        const Refusal refusal = RefusalOf(rules, e, e);  // refuses only a second burn card
        return {!refusal, refusal};
    }
    const Refusal refusal = IsBurnCard(rules, e) ? Refusal{&Texts::onlyOneBurnCardAtATime, 0}
                                                 : Refusal{&Texts::chooseRank, e};
    return {rules.DeucesWild && d == 2, refusal};
}

bool SelectionAllowed(const RuleSettings& rules, Rank top, std::uint64_t cards, Rank openingRank) {
    if (cards == 0) return false;
    // Cards of one rank are alike to the rule, so two orders settle it: the rank before the
    // twos beside it, or the twos first.
    const std::uint64_t twos = rules.DeucesWild ? cards & kTwos : 0;
    const std::uint64_t rest = cards & ~twos;
    return AddsUp(rules, top, openingRank, rest, twos) ||
           AddsUp(rules, top, openingRank, twos, rest);
}

}  // namespace kurpalotti
