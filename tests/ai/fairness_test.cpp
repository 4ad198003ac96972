// Fair play: the strong player decides from what its seat knows. Whatever the cards it cannot
// see are, as long as every pile holds as many and every card it has seen lies where it saw it
// go, its view of the table and its move stay the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/candidate_moves.h"
#include "ai/imagined_deal.h"
#include "ai_rig.h"
#include "game/invariants.h"

namespace kurpalotti::ai {
namespace {

using testing::GameTypeRules;

// The deal with the cards `seat` cannot see shuffled among the places it cannot see into: the
// other hands, the Deck, and (face down) the trick below its top card and the Trash.
DealPosition Permuted(const DealPosition& deal, const SeatView& view, SearchRandom& random) {
    CardSet seen = view.hand;
    for (CardSet known : view.known)
        seen |= known;
    for (int i = 0; i < view.counts[kTablePile]; ++i)
        if (view.trick[i] >= 0) seen |= CardBit(view.trick[i]);
    struct Slot {
        int pile;
        int index;
    };
    std::vector<Slot> slots;
    std::vector<Card> cards;
    for (int p = 0; p < kPileCount; ++p) {
        if (p == view.seat) continue;
        const int count = CountCards(deal.piles[p]);
        const int last = p == kTablePile ? count - 1 : count;  // the rank to follow stays
        for (int i = 0; i < last; ++i) {
            const Card card = deal.piles[p].cards[i];
            if (seen & CardBit(card)) continue;
            slots.push_back({p, i});
            cards.push_back(card);
        }
    }
    for (std::size_t i = cards.size(); i > 1; --i)
        std::swap(cards[i - 1], cards[random.Below(static_cast<int>(i))]);
    DealPosition permuted = deal;
    for (std::size_t i = 0; i < slots.size(); ++i)
        permuted.piles[slots[i].pile].cards[slots[i].index] = cards[i];
    for (int seat = 0; seat < kSeats; ++seat)
        SortPile(permuted.piles[seat]);
    return permuted;
}

TEST(FairPlay, TheUnseenCardsNeverChangeTheMove) {
    struct Game {
        RuleSettings rules;
        std::uint32_t seed;
    };
    RuleSettings odd = GameTypeRules(0);
    odd.DeucesWild = false;
    odd.RoyalsAfter = 9;
    const Game games[] = {
        {GameTypeRules(0), 3}, {GameTypeRules(1), 4}, {GameTypeRules(2), 5}, {odd, 6}};
    for (const Game& game : games) {
        testing::GamePlan plan;
        plan.rules = game.rules;
        plan.seed = game.seed;
        plan.deals = 2;
        plan.levels = {1, 1, 0, 1};
        plan.search.turnBudget = 8000;
        SearchRandom random(game.seed);
        int decisions = 0, changedDeals = 0, weighed = 0;
        testing::PlayGames(plan, [&](const DealPosition& deal, const TableKnowledge& knowledge) {
            ++decisions;
            const SeatView view = SeeAs(deal, plan.rules, knowledge, Chooser::Computer);
            const std::uint64_t seed = random.Next();
            const Move move = *ChooseMove(view, plan.rules, seed, plan.search);
            if (CandidateMoves(view, plan.rules).size() > 1) ++weighed;
            for (int k = 0; k < 2; ++k) {
                const DealPosition other = Permuted(deal, view, random);
                ASSERT_EQ(FindBrokenInvariant(other), std::nullopt);
                changedDeals += other.piles != deal.piles;
                const SeatView otherView = SeeAs(other, plan.rules, knowledge, Chooser::Computer);
                ASSERT_EQ(otherView, view) << "game type " << plan.rules.GameType << ", seat "
                                           << deal.currentSeat << ", decision " << decisions;
                ASSERT_EQ(*ChooseMove(otherView, plan.rules, seed, plan.search), move);
            }
        });
        SCOPED_TRACE("game type " + std::to_string(plan.rules.GameType));
        EXPECT_GT(weighed, 20) << "decisions with a real choice";
        EXPECT_GT(changedDeals, decisions) << "the permutations changed the deals";
    }
}

}  // namespace
}  // namespace kurpalotti::ai
