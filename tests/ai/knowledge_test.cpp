// What each seat knows: its own cards, the cards it sees face up followed wherever they go, and
// nothing it does not see; over whole games every card a seat knows of is where it thinks.
#include "ai/knowledge.h"

#include <gtest/gtest.h>

#include <bit>
#include <optional>
#include <string>
#include <vector>

#include "ai_rig.h"
#include "support/search_budget.h"
#include "support/cards.h"

namespace kurpalotti::ai {
namespace {

using kurpalotti::testing::C;
using testing::GameTypeRules;

CardSet Set(std::initializer_list<Card> cards) {
    CardSet set = 0;
    for (Card card : cards)
        set |= CardBit(card);
    return set;
}

// Five cards a seat, given; the rest in the Deck.
DealPosition Dealt(const std::array<std::array<Card, 5>, 4>& hands) {
    DealPosition deal;
    CardSet dealt = 0;
    for (int seat = 0; seat < kSeats; ++seat)
        for (int i = 0; i < 5; ++i) {
            PutOnTop(deal.piles[seat], hands[seat][i]);
            dealt |= CardBit(hands[seat][i]);
        }
    for (Card card = 0; card < kDeckSize; ++card)
        if (!(dealt & CardBit(card))) PutOnTop(deal.piles[kDeck], card);
    return deal;
}

// What the seat's moves have shown the others of its unseen cards, as the next seat keeps it.
const HiddenCards& Hidden(const TableKnowledge& k, int seat) {
    return k.Of((seat + 1) % kSeats).HiddenIn(seat);
}

const std::array<std::array<Card, 5>, 4> kHands = {{
    {C(3), C(5), C(8), C(11), C(13)},
    {C(4), C(6), C(9), C(10), C(12)},
    {C(3, 1), C(5, 1), C(7), C(9, 1), C(2)},
    {C(4, 1), C(6, 1), C(7, 1), C(1), C(2, 1)},
}};

TEST(TableKnowledge, EverySeatFollowsTheCardsItSeesFaceUp) {
    TableKnowledge k(GameTypeRules(0));
    k.OnDeal(Dealt(kHands));
    EXPECT_EQ(k.Of(1).KnownIn(1), Set({C(4), C(6), C(9), C(10), C(12)}));
    EXPECT_EQ(k.Of(0).KnownIn(1), 0u) << "another hand is closed";

    const Card drawn = C(9, 2);
    const Card drawnCards[] = {drawn};
    k.OnRefill(1, drawnCards);
    EXPECT_TRUE(k.Of(1).KnownIn(1) & CardBit(drawn));
    EXPECT_FALSE(k.Of(0).KnownIn(1) & CardBit(drawn)) << "another seat's draw is not seen";

    k.OnPlay(1, drawnCards);
    k.OnTry(2, C(12, 1), false);
    for (int viewer = 0; viewer < kSeats; ++viewer) {
        SCOPED_TRACE("viewer " + std::to_string(viewer));
        EXPECT_EQ(k.Of(viewer).KnownIn(kTablePile), Set({drawn, C(12, 1)}));
        EXPECT_FALSE(k.Of(viewer).KnownIn(1) & CardBit(drawn));
    }

    k.OnPickup(2, 2);
    for (int viewer = 0; viewer < kSeats; ++viewer) {
        EXPECT_EQ(k.Of(viewer).KnownIn(kTablePile), 0u);
        EXPECT_EQ(k.Of(viewer).KnownIn(2) & Set({drawn, C(12, 1)}), Set({drawn, C(12, 1)}));
    }

    const Card queen[] = {C(12, 1)};
    const Card ace[] = {C(1)};
    k.OnPlay(2, queen);
    k.OnPlay(3, ace);
    k.OnBurn(2);
    for (int viewer = 0; viewer < kSeats; ++viewer) {
        SCOPED_TRACE("viewer " + std::to_string(viewer));
        EXPECT_EQ(k.Of(viewer).KnownIn(kTrash), Set({C(12, 1), C(1)}));
        EXPECT_EQ(k.Of(viewer).KnownIn(2) & Set({drawn, C(12, 1)}), Set({drawn}));
    }

    k.OnDeal(Dealt(kHands));
    EXPECT_EQ(k.Of(0).KnownIn(kTrash), 0u) << "a new deal forgets the last";
}

TEST(TableKnowledge, AFaceDownTrickShowsASeatOnlyItsOwnCards) {
    TableKnowledge k(GameTypeRules(1));
    k.OnDeal(Dealt(kHands));
    const Card four[] = {C(4)};
    k.OnPlay(1, four);
    EXPECT_EQ(k.Of(1).KnownIn(kTablePile), Set({C(4)}));
    EXPECT_EQ(k.Of(0).KnownIn(kTablePile), 0u);
    ASSERT_EQ(k.Of(0).Trick().size(), 1u);
    EXPECT_EQ(k.Of(0).Trick()[0], kHiddenCard);
    EXPECT_EQ(k.Of(0).ToFollow(), 4) << "the rank to follow is told";
    EXPECT_EQ(k.Of(1).Trick()[0], C(4));

    k.OnPickup(2, 1);
    EXPECT_EQ(k.Of(1).KnownIn(2), Set({C(4)})) << "its own card went to the picker";
    EXPECT_EQ(k.Of(0).KnownIn(2), 0u);
    EXPECT_TRUE(k.Of(2).Hand() & CardBit(C(4))) << "the picker sees what it takes";
    EXPECT_TRUE(k.Of(2).Trick().empty());

    // Whether the four is among the cards seat 2 lays face down, seat 1 cannot tell.
    const Card laid[] = {C(7)};
    k.OnPlay(2, laid);
    EXPECT_EQ(k.Of(1).KnownIn(2), 0u);
    EXPECT_EQ(k.Of(2).KnownIn(kTablePile), Set({C(7)}));
    EXPECT_EQ(k.Of(1).KnownIn(kTablePile), 0u);

    k.OnTry(3, C(13, 3), true);
    EXPECT_EQ(k.Of(3).KnownIn(kTablePile), Set({C(13, 3)}));
    EXPECT_EQ(k.Of(0).KnownIn(kTablePile), 0u);

    k.SetRules(GameTypeRules(0));
    const Card six[] = {C(6, 1)};
    k.OnPlay(3, six);
    EXPECT_EQ(k.Of(0).KnownIn(kTablePile), Set({C(6, 1)})) << "face up again under other rules";
}

TEST(TableKnowledge, TheClassicSeatsMovesShowWhatTheyDoNotHold) {
    TableKnowledge k(GameTypeRules(0));
    k.SetClassicSeats({false, true, true, true});
    k.OnDeal(Dealt(kHands));
    const Card four[] = {C(4)};  // seat 1 leads its four: it has no three and no other four
    k.OnPlay(1, four);
    const Card five[] = {C(5, 1)};  // seat 2 follows with a five: no four, no other five
    k.OnPlay(2, five);
    EXPECT_EQ(Hidden(k, 1).Count(), 4);
    ASSERT_EQ(Hidden(k, 1).Groups(), 1);
    EXPECT_EQ(Hidden(k, 1).Group(0).ruledOut, RankBit(3) | RankBit(4));
    ASSERT_EQ(Hidden(k, 2).Groups(), 1);
    EXPECT_EQ(Hidden(k, 2).Group(0).ruledOut, RankBit(4) | RankBit(5));

    // A card drawn afterwards may be anything; the older cards still are not.
    const Card drawn[] = {C(13, 2)};
    k.OnRefill(1, drawn);
    ASSERT_EQ(Hidden(k, 1).Groups(), 2);
    EXPECT_EQ(Hidden(k, 1).Group(1).ruledOut, 0);

    // The last seat holding cards takes the trick because the deal ends, not by choice: it
    // shows nothing. Seat 3 then picks up a king: nothing it holds may follow one.
    const Card king[] = {C(13)};
    k.OnPlay(0, king);
    k.OnForcedTake(3, 3);
    ASSERT_EQ(Hidden(k, 3).Groups(), 1);
    EXPECT_EQ(Hidden(k, 3).Group(0).ruledOut, 0);
    EXPECT_EQ(k.Of(0).KnownIn(3) & CardBit(C(13)), CardBit(C(13)));
    k.OnPlay(0, king);
    k.OnPickup(3, 3);
    ASSERT_EQ(Hidden(k, 3).Groups(), 1);
    EXPECT_EQ(Hidden(k, 3).Group(0).ruledOut, RankBit(1) | RankBit(2) | RankBit(13));
    EXPECT_EQ(Hidden(k, 0).Group(0).ruledOut, 0) << "seat 0 is not read";

    // An ace from seat 3 after all shows it does not play the classic strategy.
    const Card ace[] = {C(1)};
    k.OnPlay(3, ace);
    EXPECT_EQ(Hidden(k, 3).Count(), 4);
    EXPECT_EQ(Hidden(k, 3).Group(0).ruledOut, 0);
    const Card six[] = {C(6, 1)};
    k.OnPlay(3, six);  // on an ace: no longer read
    EXPECT_EQ(Hidden(k, 3).Group(0).ruledOut, 0);

    k.OnTry(2, C(8, 3), true);  // nor is a seat that tries the Deck
    EXPECT_EQ(Hidden(k, 2).Group(0).ruledOut, 0);
}

RankSet Ranks(std::initializer_list<Rank> ranks) {
    RankSet set = 0;
    for (Rank r : ranks)
        set |= RankBit(r);
    return set;
}

// The opener is the first of seats 0, 1, 2 to hold the lowest rank 3..9 among them: the seats
// looked at before it lack that rank and every seat looked at lacks the lower ones.
TEST(TableKnowledge, TheOpenersSearchShowsWhoLacksTheLowRanks) {
    struct Case {
        const char* name;
        int seatBefore;  // the turn passes on to the opener first
        bool openingPhase;
        Rank openingRank;
        Rank firstPlay;  // the opener's first play, when it tells the rank
        std::array<RankSet, 4> ruledOut;
    };
    const std::vector<Case> cases = {
        {"seat 2 leads fives",
         1,
         false,
         0,
         5,
         {Ranks({3, 4, 5}), Ranks({3, 4, 5}), Ranks({3, 4}), 0}},
        {"the human must open with fours", 3, true, 4, 0, {Ranks({3}), Ranks({3}), Ranks({3}), 0}},
        {"nobody holds 3..9",
         3,
         false,
         0,
         0,
         {Ranks({3, 4, 5, 6, 7, 8, 9}), Ranks({3, 4, 5, 6, 7, 8, 9}), Ranks({3, 4, 5, 6, 7, 8, 9}),
          0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableKnowledge k(GameTypeRules(0));
        k.SetClassicSeats({false, true, true, true});
        k.OnDeal(Dealt(kHands));
        DealPosition opener;
        opener.currentSeat = static_cast<std::int16_t>(c.seatBefore);
        opener.openingPhase = c.openingPhase;
        opener.openingRank = c.openingRank;
        k.OnOpener(opener);
        if (c.firstPlay) {
            const Card play[] = {C(c.firstPlay, 1)};
            k.OnPlay(c.seatBefore + 1, play);
        }
        for (int seat = 0; seat < kSeats; ++seat) {
            RankSet ruledOut = 0;
            for (int g = 0; g < Hidden(k, seat).Groups(); ++g)
                ruledOut |= Hidden(k, seat).Group(g).ruledOut;
            // The opener's play rules out more of its own hand: its other fives.
            if (seat == c.seatBefore + 1 && c.firstPlay) ruledOut &= ~RankBit(c.firstPlay);
            EXPECT_EQ(ruledOut, c.ruledOut[seat]) << "seat " << seat;
        }
    }
}

// What is false in what the seats know of the deal, or nothing: what a seat knows lies in a pile
// is there; it knows its own hand, and the trick as it lies (in Valekurpalotti the faces of its
// own cards on it and the rank to follow); with the trick face up it knows the whole trick and
// the whole Trash, and what the classic seats' moves showed of their unseen cards is true.
std::optional<std::string> FalseKnowledge(const DealPosition& deal, const TableKnowledge& k,
                                          bool faceDown, long& ruledOut) {
    const Pile& trick = deal.piles[kTablePile];
    for (int viewer = 0; viewer < kSeats; ++viewer) {
        const SeatKnowledge& mine = k.Of(viewer);
        const std::string who = "seat " + std::to_string(viewer);
        if (mine.Hand() != CardsIn(deal.piles[viewer])) return who + ": its own hand";
        if (mine.KnownIn(kDeck) != 0) return who + ": the Deck";
        for (int p = 0; p < kPileCount; ++p) {
            const CardSet there = CardsIn(deal.piles[p]);
            const CardSet known = mine.KnownIn(p);
            if (known & ~there) return who + ": a card not in pile " + std::to_string(p);
            if (!faceDown && p >= kTablePile && known != there)
                return who + ": not all of pile " + std::to_string(p);
        }
        if (static_cast<int>(mine.Trick().size()) != CountCards(trick)) return who + ": the trick";
        for (int i = 0; i < CountCards(trick); ++i)
            if (mine.Trick()[i] != trick.cards[i] && (!faceDown || mine.Trick()[i] != kHiddenCard))
                return who + ": trick card " + std::to_string(i);
        if (CountCards(trick) > 0 && mine.ToFollow() != RankOf(TopCard(trick)))
            return who + ": the rank to follow";
        for (int seat = 0; seat < kSeats && !faceDown; ++seat) {
            if (seat == viewer) continue;
            const HiddenCards& hidden = mine.HiddenIn(seat);
            if (!testing::Fits(hidden, CardsIn(deal.piles[seat]) & ~mine.KnownIn(seat)))
                return who + ": what seat " + std::to_string(seat) + "'s moves showed";
            for (int g = 0; g < hidden.Groups(); ++g)
                ruledOut += std::popcount(hidden.Group(g).ruledOut);
        }
    }
    return std::nullopt;
}

// After every turn of whole games what every seat knows is true, whoever takes the trick and
// however the deal ends.
TEST(TableKnowledge, WhatASeatKnowsIsTrueThroughWholeGames) {
    for (int gameType : {0, 1, 2}) {
        for (std::uint32_t seed : {40u + gameType, 2u, 21u}) {
            testing::GamePlan plan;
            plan.rules = GameTypeRules(gameType);
            plan.seed = seed;
            plan.deals = 4;
            plan.levels = {1, 1, 0, 1};  // strong seats try the Deck and pick up by choice
            plan.search.turnBudget = kurpalotti::testing::SearchBudget(3000);
            long turns = 0, ruledOut = 0;
            std::optional<std::string> fault;
            testing::PlayGames(plan, nullptr,
                               [&](const DealPosition& deal, const TableKnowledge& k) {
                                   ++turns;
                                   if (!fault)
                                       fault = FalseKnowledge(deal, k, gameType == 1, ruledOut);
                               });
            SCOPED_TRACE("game type " + std::to_string(gameType) + ", seed " +
                         std::to_string(seed));
            EXPECT_EQ(fault, std::nullopt) << "after turn " << turns;
            EXPECT_GT(turns, 50);
            if (gameType != 1) {
                EXPECT_GT(ruledOut, turns) << "the classic seats' moves were read";
            }
        }
    }
}

}  // namespace
}  // namespace kurpalotti::ai
