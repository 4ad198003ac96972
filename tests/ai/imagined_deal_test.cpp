// The deals a seat imagines: each a whole deal that agrees with everything the seat knows, and
// among them every unseen card in every place it could be.
#include "ai/imagined_deal.h"

#include <gtest/gtest.h>

#include <string>

#include "ai_rig.h"
#include "game/invariants.h"

namespace kurpalotti::ai {
namespace {

using testing::GameTypeRules;

// What every imagined deal must share with the real one, as the seat sees it.
void ExpectAgrees(const DealPosition& imagined, const SeatView& view) {
    ASSERT_EQ(FindBrokenInvariant(imagined), std::nullopt);
    EXPECT_EQ(imagined.currentSeat, view.seat);
    EXPECT_EQ(CardsIn(imagined.piles[view.seat]), view.hand);
    for (int p = 0; p < kPileCount; ++p) {
        EXPECT_EQ(CountCards(imagined.piles[p]), view.counts[p]) << "pile " << p;
        EXPECT_EQ(CardsIn(imagined.piles[p]) & view.known[p], view.known[p]) << "pile " << p;
    }
    const Pile& trick = imagined.piles[kTablePile];
    for (int i = 0; i < view.counts[kTablePile]; ++i)
        if (view.trick[i] != kHiddenCard) {
            EXPECT_EQ(trick.cards[i], view.trick[i]);
        }
    EXPECT_EQ(RankOf(TopCard(trick)), view.topRank);
    EXPECT_EQ(imagined.places, view.places);
    EXPECT_EQ(imagined.nextPlace, view.nextPlace);
    EXPECT_EQ(imagined.loopRecord.size(), 0);
    for (int seat = 0; seat < kSeats; ++seat) {
        if (seat == view.seat || view.hidden[seat].Groups() == 0) continue;
        const CardSet unseen = CardsIn(imagined.piles[seat]) & ~view.known[seat];
        EXPECT_TRUE(testing::Fits(view.hidden[seat], unseen)) << "seat " << seat;
    }
}

TEST(ImaginedDeals, AgreeWithWhatTheSeatKnowsAndVaryTheRest) {
    for (int gameType : {0, 1, 2}) {
        SCOPED_TRACE("game type " + std::to_string(gameType));
        testing::GamePlan plan;
        plan.rules = GameTypeRules(gameType);
        plan.seed = 70 + gameType;
        plan.deals = 2;
        plan.search.turnBudget = 3000;  // the same positions in every build
        int decisions = 0, hiddenTops = 0, cardsCovered = 0;
        testing::PlayGames(plan, [&](const DealPosition& deal, const TableKnowledge& knowledge) {
            if (++decisions % 5 != 0) return;
            const SeatView view = SeeAs(deal, plan.rules, knowledge, Chooser::Computer);
            const int last = view.counts[kTablePile] - 1;
            hiddenTops += last >= 0 && view.trick[last] == kHiddenCard;
            SearchRandom random(static_cast<std::uint64_t>(decisions));
            DealPosition imagined;
            for (int k = 0; k < 100; ++k) {
                ImagineDeal(view, random, imagined);
                ExpectAgrees(imagined, view);
            }
            // Without what the classic seats' moves showed, every card the seat has not seen
            // was imagined in every hand with room for it and in the Deck.
            SeatView plain = view;
            plain.hidden = {};
            std::array<unsigned, kDeckSize> places{};  // where each card was: a bit per pile
            for (int k = 0; k < 300; ++k) {
                ImagineDeal(plain, random, imagined);
                ExpectAgrees(imagined, plain);
                for (int p = 0; p < kPileCount; ++p)
                    for (CardSet set = CardsIn(imagined.piles[p]); set; set &= set - 1)
                        places[std::countr_zero(set)] |= 1u << p;
            }
            CardSet seen = view.hand;
            for (CardSet known : view.known)
                seen |= known;
            for (int i = 0; i < view.counts[kTablePile]; ++i)
                if (view.trick[i] >= 0) seen |= CardBit(view.trick[i]);
            // A face-down top is of the rank to follow: the only unseen card of that rank lies
            // nowhere else.
            if (last >= 0 && view.trick[last] == kHiddenCard) {
                const CardSet toFollow = RankCards(view.topRank) & ~seen;
                if (std::popcount(toFollow) == 1) seen |= toFollow;
            }
            for (Card card = 0; card < kDeckSize; ++card) {
                if (seen & CardBit(card)) continue;
                for (int p = 0; p < kTablePile; ++p) {
                    if (p == view.seat || view.counts[p] - std::popcount(view.known[p]) < 2)
                        continue;
                    EXPECT_TRUE(places[card] & (1u << p)) << "card " << card << ", pile " << p;
                    ++cardsCovered;
                }
            }
        });
        EXPECT_GT(decisions, 20);
        EXPECT_GT(cardsCovered, 200);
        if (gameType == 1) {
            EXPECT_GT(hiddenTops, 0);
        }
    }
}

}  // namespace
}  // namespace kurpalotti::ai

namespace kurpalotti::ai {
namespace {

// A view whose counts do not add up: every card known somewhere, yet the trick's top card face
// down to the seat. Nothing is left to imagine it from, so the trick ends short; the deal is
// still made from the cards there are, reading no card that is not (the sanitizers watch the
// reads and the pointers).
TEST(ImaginedDeals, AViewWithNoUnseenCardForAFaceDownTopMakesADealFromWhatThereIs) {
    SeatView view;
    view.seat = 0;
    for (Card c = 0; c < kDeckSize; ++c) {
        if (c < 5)
            view.hand |= CardBit(c);
        else
            view.known[kTrash] |= CardBit(c);
    }
    view.counts = {5, 0, 0, 0, 0, 1, 47};
    view.trick[0] = kHiddenCard;
    view.topRank = 7;
    view.places = {0, 1, 2, 3};
    view.nextPlace = 4;
    SearchRandom random(7);
    DealPosition deal;
    ImagineDeal(view, random, deal);
    EXPECT_EQ(CardsIn(deal.piles[0]), view.hand);
    EXPECT_EQ(CountCards(deal.piles[kTablePile]), 0);
    EXPECT_EQ(CountCards(deal.piles[kDeck]), 0);
    EXPECT_EQ(CardsIn(deal.piles[kTrash]), view.known[kTrash]);
}

}  // namespace
}  // namespace kurpalotti::ai

namespace kurpalotti::ai {
namespace {

// A narrowed hand gets each card its ranks allow equally often, whatever was drawn before it.
// Seat 1 was shown to hold only sevens and eights among its five unseen cards, and seat 2's one
// unseen card is a seven, an eight or a nine. Once seat 1 has its five, three sevens and eights
// are left beside the four nines, so seat 2's card is a nine in 4 deals of 7. A draw that takes
// the first fitting card of the shuffle leaves the cards it skipped, nines among them, at the
// front, and gives seat 2 a nine in nearly every deal.
TEST(ImaginedDeals, ANarrowedHandGetsEveryCardItMayHoldAtItsShare) {
    SeatView view;
    view.seat = 0;
    view.hand = RankCards(1) | CardBit(4);  // the four aces and a two
    view.known[2] = RankCards(13);          // seat 2 holds the four kings, seen
    view.counts = {5, 5, 5, 5, 32, 0, 0};
    view.hidden[1].Add(5);
    view.hidden[2].Add(1);
    const auto allBut = [](std::initializer_list<Rank> ranks) {
        RankSet set = 0;
        for (Rank r = 1; r <= 13; ++r)
            set |= RankBit(r);
        for (Rank r : ranks)
            set &= static_cast<RankSet>(~RankBit(r));
        return set;
    };
    view.hidden[1].RuleOut(allBut({7, 8}));
    view.hidden[2].RuleOut(allBut({7, 8, 9}));

    SearchRandom random(2024);
    DealPosition deal;
    constexpr int kDeals = 4000;
    int nines = 0;
    for (int k = 0; k < kDeals; ++k) {
        ImagineDeal(view, random, deal);
        ASSERT_EQ(CardsIn(deal.piles[1]) & ~(RankCards(7) | RankCards(8)), 0u);
        const CardSet unseen = CardsIn(deal.piles[2]) & ~view.known[2];
        ASSERT_EQ(std::popcount(unseen), 1);
        ASSERT_NE(unseen & (RankCards(7) | RankCards(8) | RankCards(9)), 0u);
        nines += (unseen & RankCards(9)) != 0;
    }
    // 4/7 of the deals; the tolerance is over six standard deviations of the count.
    EXPECT_NEAR(static_cast<double>(nines) / kDeals, 4.0 / 7, 0.05);
}

}  // namespace
}  // namespace kurpalotti::ai
