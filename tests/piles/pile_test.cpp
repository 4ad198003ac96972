#include "piles/pile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace kurpalotti {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A pile holding `cards` from slot 0 upward, with the given marks (missing marks are 0).
Pile MakePile(std::initializer_list<Card> cards, std::initializer_list<CardMark> marks = {}) {
    Pile pile = PileHolding(cards);
    std::copy(marks.begin(), marks.end(), pile.marks.begin());
    return pile;
}

// A pile's card slots and marks as plain arrays, which the tests' slot-by-slot models write.
struct RawPile {
    std::array<Card, kPileSlots> cards;
    std::array<CardMark, kPileSlots> marks;
    bool operator==(const RawPile&) const = default;
};
RawPile Raw(const Pile& pile) {
    RawPile raw;
    std::copy(pile.cards.begin(), pile.cards.end(), raw.cards.begin());
    raw.marks = pile.marks;
    return raw;
}
int CountOf(const RawPile& pile) {
    return static_cast<int>(std::find(pile.cards.begin(), pile.cards.end(), kNoCard) -
                            pile.cards.begin());
}

std::vector<Card> CardsOf(const Pile& pile) {
    return {pile.cards.begin(), pile.cards.begin() + CountCards(pile)};
}
std::vector<CardMark> MarksOf(const Pile& pile) {
    return {pile.marks.begin(), pile.marks.begin() + CountCards(pile)};
}
// Every card slot after the cards holds -1: the pile is contiguous.
bool EndsCleanly(const Pile& pile) {
    return std::all_of(pile.cards.begin() + CountCards(pile), pile.cards.end(),
                       [](Card c) { return c == kNoCard; });
}

// Cards of the given ranks, each a different card of its rank (rank r, copy k → (r-1)*4 + k).
Pile HandOfRanks(std::initializer_list<Rank> ranks) {
    Pile pile;
    int used[14] = {};
    for (Rank r : ranks)
        PutOnTop(pile, static_cast<Card>((r - 1) * 4 + used[r]++));
    return pile;
}

TEST(RankOf, MapsCardValuesToRanks) {
    struct Case {
        Card card;
        Rank rank;
    };
    for (Case c : {Case{0, 1}, {3, 1}, {4, 2}, {36, 10}, {39, 10}, {44, 12}, {51, 13}, {-1, 0}})
        EXPECT_EQ(RankOf(c.card), c.rank) << "card " << c.card;
}

TEST(Pile, ClearedPileIsEmpty) {
    Pile pile = MakePile({5, 9, 30}, {1, 2, 1});
    ClearPile(pile);
    EXPECT_EQ(CountCards(pile), 0);
    EXPECT_EQ(TopCard(pile), kNoCard);
    EXPECT_EQ(RankOf(TopCard(pile)), 0);
    EXPECT_EQ(pile, Pile{});
}

TEST(Pile, CountTopAndHasRank) {
    const Pile pile = MakePile({0, 25, 51});
    EXPECT_EQ(CountCards(pile), 3);
    EXPECT_EQ(TopCard(pile), 51);
    EXPECT_TRUE(HasRank(pile, 1));
    EXPECT_TRUE(HasRank(pile, 7));
    EXPECT_TRUE(HasRank(pile, 13));
    EXPECT_FALSE(HasRank(pile, 2));
}

// Every count from empty to the whole deck, with marks on every slot that a reading of the slots
// could run into.
TEST(Pile, CountsEveryLength) {
    for (int n = 0; n <= kDeckSize; ++n) {
        Pile pile;
        for (int i = 0; i < n; ++i)
            PutOnTop(pile, static_cast<Card>((i * 7) % kDeckSize));
        pile.marks.fill(kRefused);
        EXPECT_EQ(CountCards(pile), n);
        EXPECT_EQ(TopCard(pile), n > 0 ? pile.cards[n - 1] : kNoCard) << "n " << n;
    }
}

TEST(Pile, ClearAllPilesEmptiesTheTable) {
    PileTable piles;
    piles[0] = MakePile({1, 2}, {1});
    piles[6] = MakePile({40});
    ClearAllPiles(piles);
    for (const Pile& pile : piles)
        EXPECT_EQ(pile, Pile{});
}

TEST(FillAndShuffle, HoldsEveryCardOnceWithNoMarks) {
    Random random(7);
    Pile pile = MakePile({3}, {2});
    FillAndShuffle(pile, random);
    std::vector<Card> cards = CardsOf(pile);
    ASSERT_EQ(cards.size(), 52u);
    std::sort(cards.begin(), cards.end());
    for (int v = 0; v < 52; ++v)
        EXPECT_EQ(cards[v], v);
    EXPECT_EQ(pile.cards[52], kNoCard);
    EXPECT_TRUE(
        std::all_of(pile.marks.begin(), pile.marks.end(), [](CardMark m) { return m == 0; }));
}

TEST(FillAndShuffle, SeedDecidesTheOrder) {
    Random a(1), b(1), c(2);
    Pile pa, pb, pc;
    FillAndShuffle(pa, a);
    FillAndShuffle(pb, b);
    FillAndShuffle(pc, c);
    EXPECT_EQ(pa, pb);
    EXPECT_NE(pa, pc);
}

// Over many shuffles every card lands in every slot about equally often (chi-square, 52x52).
// The slot a shuffle draws is the whole part of Next() * n, however it is computed: a seed
// deals the cards it always dealt.
TEST(Random, BelowIsTheWholePartOfNextTimesN) {
    for (int n : {1, 2, 7, 52, 53, 1 << 21}) {
        Random a(99), b(99);
        for (int i = 0; i < 20000; ++i)
            ASSERT_EQ(a.Below(n), static_cast<int>(b.Next() * n)) << "n " << n << ", draw " << i;
    }
}

TEST(FillAndShuffle, IsUniformOverSlots) {
    constexpr int kShuffles = 20000;
    std::vector<int> counts(52 * 52, 0);
    Random random(12345);
    Pile pile;
    for (int s = 0; s < kShuffles; ++s) {
        FillAndShuffle(pile, random);
        for (int slot = 0; slot < 52; ++slot)
            ++counts[pile.cards[slot] * 52 + slot];
    }
    const double expected = kShuffles / 52.0;
    double chi2 = 0;
    for (int n : counts)
        chi2 += (n - expected) * (n - expected) / expected;
    // 2601 degrees of freedom: mean 2601, sd ~72; a biased shuffle lands far outside this.
    EXPECT_LT(chi2, 2601 + 6 * 72);
    EXPECT_GT(chi2, 2601 - 6 * 72);
}

TEST(SortPile, OrdersByValueAndClearsMarks) {
    Pile pile = MakePile({51, 0, 25}, {1, 2, 1});
    SortPile(pile);
    EXPECT_THAT(CardsOf(pile), ElementsAre(0, 25, 51));
    EXPECT_TRUE(EndsCleanly(pile));
    EXPECT_TRUE(
        std::all_of(pile.marks.begin(), pile.marks.end(), [](CardMark m) { return m == 0; }));
}

TEST(MarkRank, LimitAndAnyRank) {
    struct Case {
        Rank rank;
        int limit;
        std::vector<CardMark> marks;
    };
    // Hand: five, five, seven, five, king.
    const Case cases[] = {
        {5, 1, {1, 0, 0, 0, 0}},                           // only the lowest-placed five
        {5, 0, {1, 1, 0, 1, 0}},                           // every five
        {5, 2, {1, 1, 0, 0, 0}}, {0, 0, {1, 1, 1, 1, 1}},  // every card
        {9, 0, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Pile hand = HandOfRanks({5, 5, 7, 5, 13});
        MarkRank(hand, c.rank, c.limit);
        EXPECT_THAT(MarksOf(hand), ElementsAreArray(c.marks))
            << "rank " << c.rank << " limit " << c.limit;
    }
}

TEST(MarkLowestInRange, MarksTheLowestRankHeld) {
    struct Case {
        Rank low, high;
        int limit;
        bool marked;
        std::vector<CardMark> marks;
    };
    // Hand: ace, five, five, queen.
    const Case cases[] = {
        {3, 9, 0, true, {0, 1, 1, 0}},  {3, 9, 1, true, {0, 1, 0, 0}},
        {6, 9, 0, false, {0, 0, 0, 0}}, {11, 13, 0, true, {0, 0, 0, 1}},
        {9, 3, 0, false, {0, 0, 0, 0}},  // an empty range
    };
    for (const Case& c : cases) {
        Pile hand = HandOfRanks({1, 5, 5, 12});
        EXPECT_EQ(MarkLowestInRange(hand, c.low, c.high, c.limit), c.marked);
        EXPECT_THAT(MarksOf(hand), ElementsAreArray(c.marks)) << c.low << ".." << c.high;
    }
}

TEST(UnmarkRank, ClearsOnlyTheRank) {
    Pile hand = HandOfRanks({5, 5, 7, 13});
    hand.marks = {1, 1, 1, 2};
    UnmarkRank(hand, 5);
    EXPECT_THAT(MarksOf(hand), ElementsAre(0, 0, 1, 2));
    UnmarkRank(hand, 0);
    EXPECT_THAT(MarksOf(hand), ElementsAre(0, 0, 0, 0));
}

TEST(MoveMarked, MovesHighestPlacedFirstAndShiftsMarks) {
    // A, B, C, D with marks 2, 1, 0, 1: D then B leave, A and C keep their own marks.
    Pile source = MakePile({10, 20, 30, 40}, {2, 1, 0, 1});
    Pile destination = MakePile({50});
    MoveMarked(source, destination, kSelected, 0);
    EXPECT_THAT(CardsOf(destination), ElementsAre(50, 40, 20));
    EXPECT_THAT(CardsOf(source), ElementsAre(10, 30));
    EXPECT_THAT(MarksOf(source), ElementsAre(2, 0));
    EXPECT_TRUE(EndsCleanly(source));
    EXPECT_EQ(destination.marks[1], 0);  // destination marks are not written
}

TEST(MoveMarked, FiltersByRank) {
    Pile source = HandOfRanks({2, 7, 2, 7});  // cards 4, 24, 5, 25
    source.marks = {1, 1, 1, 0};
    Pile destination;
    MoveMarked(source, destination, kSelected, 2);
    EXPECT_THAT(CardsOf(destination), ElementsAre(5, 4));
    EXPECT_THAT(CardsOf(source), ElementsAre(24, 25));
    EXPECT_THAT(MarksOf(source), ElementsAre(1, 0));
}

TEST(MoveMarked, FullHandLeavesSlot52Empty) {
    Pile source;
    for (int i = 0; i < 52; ++i)
        PutOnTop(source, static_cast<Card>(i));
    source.marks[0] = kSelected;
    Pile destination;
    MoveMarked(source, destination, kSelected, 0);
    EXPECT_EQ(CountCards(source), 51);
    EXPECT_EQ(source.cards[51], kNoCard);
    EXPECT_EQ(source.cards[52], kNoCard);
    EXPECT_THAT(CardsOf(destination), ElementsAre(0));
}

// Moving marked cards, written the plain way: each card taken out, highest-placed first, moves
// every slot above it down one while slot 52 keeps its own card and mark.
void MoveMarkedOneByOne(RawPile& source, RawPile& destination, CardMark mark, Rank rank) {
    for (int i = CountOf(source) - 1; i >= 0; --i) {
        if (source.marks[i] != mark || (rank != 0 && RankOf(source.cards[i]) != rank)) continue;
        const int j = CountOf(destination);
        if (j >= kDeckSize) break;
        destination.cards[j] = source.cards[i];
        for (int k = i; k < kPileSlots - 1; ++k) {
            source.cards[k] = source.cards[k + 1];
            source.marks[k] = source.marks[k + 1];
        }
    }
}

// Random hands with random marks, also on the slots after the cards (a move of top cards leaves
// those behind), moved as a selection: the same piles, slot for slot and mark for mark, as the
// twos moved first and the rest after, card by card.
TEST(MoveSelection, LeavesWhatMovingCardByCardLeaves) {
    Random random(404);
    for (int round = 0; round < 3000; ++round) {
        Pile deck;
        FillAndShuffle(deck, random);
        Pile source, destination;
        MoveTop(deck, source, 1 + random.Below(20));
        MoveTop(deck, destination, random.Below(12));
        for (CardMark& mark : source.marks)
            mark = random.Below(3) == 0 ? kSelected : static_cast<CardMark>(random.Below(3));
        if (round % 2 == 0) source.marks[kPileSlots - 1] = kUnmarked;
        const Rank firstRank = static_cast<Rank>(round % 3 == 0 ? 0 : 1 + random.Below(13));

        RawPile expectedSource = Raw(source), expectedDestination = Raw(destination);
        if (firstRank > 0)
            MoveMarkedOneByOne(expectedSource, expectedDestination, kSelected, firstRank);
        MoveMarkedOneByOne(expectedSource, expectedDestination, kSelected, 0);
        Pile movedSource = source, movedDestination = destination;
        MoveSelection(movedSource, movedDestination, firstRank);
        ASSERT_EQ(Raw(movedSource), expectedSource) << "round " << round;
        ASSERT_EQ(Raw(movedDestination), expectedDestination) << "round " << round;
        ASSERT_TRUE(TallyAgrees(movedSource) && TallyAgrees(movedDestination)) << "round " << round;

        Pile rankSource = source, rankDestination = destination;
        expectedSource = Raw(source);
        expectedDestination = Raw(destination);
        MoveMarked(rankSource, rankDestination, kRefused, firstRank);
        MoveMarkedOneByOne(expectedSource, expectedDestination, kRefused, firstRank);
        ASSERT_EQ(Raw(rankSource), expectedSource) << "round " << round;
        ASSERT_EQ(Raw(rankDestination), expectedDestination) << "round " << round;
        ASSERT_TRUE(TallyAgrees(rankSource) && TallyAgrees(rankDestination)) << "round " << round;

        // Slots moved as if selected leave what marking them and moving leaves, also when the
        // destination, a whole deck from elsewhere, takes none of them.
        const std::uint64_t also = random.Below(1 << 20) & ((1u << CountCards(source)) - 1);
        Pile full;
        FillAndShuffle(full, random);
        for (Pile* to : {&destination, &full}) {
            Pile markedSource = source, markedDestination = *to;
            MarkSlots(markedSource, also);
            MoveSelection(markedSource, markedDestination, firstRank);
            Pile alsoSource = source, alsoDestination = *to;
            MoveSelection(alsoSource, alsoDestination, firstRank, also);
            ASSERT_EQ(alsoSource, markedSource) << "round " << round;
            ASSERT_EQ(alsoDestination, markedDestination) << "round " << round;
        }
    }
}

// The piles made from lists of cards: bottom first, ending at a -1, a card held once, at most
// the whole deck.
TEST(PileHolding, LaysTheCardsAPileCanHold) {
    struct Case {
        std::vector<Card> given;
        std::vector<Card> held;
    };
    std::vector<Card> deckAndMore(kDeckSize + 3);
    for (std::size_t i = 0; i < deckAndMore.size(); ++i)
        deckAndMore[i] = static_cast<Card>((i * 5) % kDeckSize);
    const std::vector<Card> wholeDeck(deckAndMore.begin(), deckAndMore.begin() + kDeckSize);
    const Case cases[] = {
        {{}, {}},
        {{7, 3, 51}, {7, 3, 51}},
        {{7, 3, kNoCard, 9}, {7, 3}},  // a pile ends at its first -1
        {{7, 3, 7, 9}, {7, 3, 9}},     // and takes a card once
        {deckAndMore, wholeDeck},      // and never more than the deck
    };
    for (const Case& c : cases) {
        const Pile pile = PileHolding(c.given);
        EXPECT_EQ(CardsOf(pile), c.held);
        EXPECT_TRUE(EndsCleanly(pile));
        EXPECT_TRUE(TallyAgrees(pile));
        Pile onTop;
        for (Card card : c.given)
            PutOnTop(onTop, card == kNoCard ? Card{0} : card);
        EXPECT_TRUE(TallyAgrees(onTop));
        EXPECT_LE(CountCards(onTop), kDeckSize);
    }
    std::uint64_t set = 0;
    for (Card card : {3, 7, 9, 51})
        set |= std::uint64_t{1} << card;
    EXPECT_EQ(SortedPile(set), PileHolding({3, 7, 9, 51}));
    EXPECT_EQ(CardSet(SortedPile(set)), set);
}

// Random runs of every primitive that writes slots, over the seven piles of a table: after each
// step every pile's kept count and set are those of its slots, and the table still holds the
// deck once.
TEST(Pile, EveryWriterKeepsTheTally) {
    Random random(2718);
    for (int run = 0; run < 200; ++run) {
        PileTable piles;
        FillAndShuffle(piles[kDeck], random);
        for (int step = 0; step < 200; ++step) {
            Pile& from = piles[random.Below(kPileCount)];
            Pile& to = piles[random.Below(kPileCount)];
            if (&from == &to) continue;
            switch (random.Below(6)) {
                case 0: MoveTop(from, to, random.Below(8) - 1); break;
                case 1: SortPile(from); break;
                case 2:
                    MarkRank(from, static_cast<Rank>(random.Below(14)), random.Below(3));
                    MoveSelection(from, to, static_cast<Rank>(random.Below(14)));
                    break;
                case 3:
                    for (CardMark& mark : from.marks)
                        mark = static_cast<CardMark>(random.Below(3));
                    MoveMarked(from, to, static_cast<CardMark>(random.Below(3)),
                               static_cast<Rank>(random.Below(14)));
                    break;
                case 4:
                    MoveSelection(from, to, 2,
                                  static_cast<std::uint64_t>(random.Below(1 << 20)) &
                                      ((std::uint64_t{1} << CountCards(from)) - 1));
                    break;
                case 5: from = SortedPile(CardSet(from)); break;
            }
            std::uint64_t all = 0;
            int count = 0;
            for (int p = 0; p < kPileCount; ++p) {
                ASSERT_TRUE(TallyAgrees(piles[p])) << "run " << run << ", step " << step;
                ASSERT_TRUE(EndsCleanly(piles[p])) << "run " << run << ", step " << step;
                all |= CardSet(piles[p]);
                count += CountCards(piles[p]);
            }
            ASSERT_EQ(count, kDeckSize);
            ASSERT_EQ(all, (std::uint64_t{1} << kDeckSize) - 1);
        }
    }
}

TEST(MoveTop, MovesTopCardsInReverseOrder) {
    Pile source = MakePile({1, 2, 3});
    Pile destination = MakePile({9});
    MoveTop(source, destination, 2);
    EXPECT_THAT(CardsOf(source), ElementsAre(1));
    EXPECT_THAT(CardsOf(destination), ElementsAre(9, 3, 2));
    EXPECT_TRUE(EndsCleanly(source));
}

TEST(MoveTop, NeverMovesMoreThanTheSourceHolds) {
    struct Case {
        int n;
        int moved;
    };
    for (Case c : {Case{0, 0}, {-3, 0}, {5, 3}}) {
        Pile source = MakePile({1, 2, 3});
        Pile destination;
        MoveTop(source, destination, c.n);
        EXPECT_EQ(CountCards(destination), c.moved) << "n " << c.n;
        EXPECT_EQ(CountCards(source), 3 - c.moved);
        EXPECT_TRUE(EndsCleanly(source));
    }
}

// The engine's numbers, state and text against the standard library's own mt19937: saved games
// hold its text, and a seed must deal what it always dealt. Also states the engine never makes
// itself but a saved game's text can hold (a word above 32 bits, any place), read from the text
// the standard engine writes.
TEST(Random, TheEngineIsTheStandardMt19937WordForWord) {
    const auto textOf = [](const auto& engine) {
        std::ostringstream out;
        out << engine;
        return out.str();
    };
    for (std::uint32_t seed : {0u, 1u, 2026u, 5489u, 4294967295u}) {
        std::mt19937 standard(seed);
        Mt19937 ours(seed);
        for (int i = 0; i < 3000; ++i) {
            ASSERT_EQ(ours(), standard()) << "seed " << seed << ", draw " << i;
            if (i % 700 == 0) {
                ASSERT_EQ(textOf(ours), textOf(standard)) << "seed " << seed;
            }
        }
    }
    const std::string text = textOf(std::mt19937(7));
    const std::string words = text.substr(0, text.rfind(' ') + 1);
    for (const std::string& odd :
         {"123456789012" + words.substr(words.find(' ')) + "0", words + "623", words + "700"}) {
        std::istringstream standardIn(odd), ourIn(odd);
        std::mt19937 standard;
        Mt19937 ours(0);
        standardIn >> standard;
        ourIn >> ours;
        ASSERT_EQ(static_cast<bool>(ourIn), static_cast<bool>(standardIn));
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(ours(), standard()) << "draw " << i;
        EXPECT_EQ(textOf(ours), textOf(standard));
    }
}

// Drawing values a block at a time against drawing them one by one, from places in the
// generator's state on either side of its renewal every 624 draws and for runs that end inside
// a block, at its end and after several: the same values, and the generator left at the same
// place.
TEST(Random, DrawBelowGivesWhatBelowGivesOneByOne) {
    for (int skipped : {0, 1, 31, 32, 33, 590, 600, 623, 624, 625, 1000}) {
        for (int wanted : {1, 2, 31, 32, 33, 64, 300, 700}) {
            for (int n : {1, 52, 1 << 21}) {
                Random blocks(2026), plain(2026);
                for (int i = 0; i < skipped; ++i) {
                    blocks.Below(2);
                    plain.Below(2);
                }
                int drawn = 0;
                bool same = true;
                blocks.DrawBelow(n, [&](int value) {
                    same = same && value == plain.Below(n);
                    return ++drawn < wanted;
                });
                ASSERT_TRUE(same) << "skipped " << skipped << ", wanted " << wanted << ", n " << n;
                ASSERT_EQ(drawn, wanted);
                ASSERT_EQ(blocks.Below(1 << 20), plain.Below(1 << 20))
                    << "skipped " << skipped << ", wanted " << wanted << ", n " << n;
            }
        }
    }
}

// The shuffle, one loop of draws, against each card drawing slots until one is free: the same
// deck from the same draws, and the generator left where the plain way leaves it, also for
// shuffles that run across the generator's renewal of its state.
TEST(FillAndShuffle, DealsWhatDrawingCardByCardDeals) {
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        Random random(seed), plain(seed);
        for (std::uint32_t i = 0; i < (seed * 37) % 700; ++i) {
            random.Below(2);
            plain.Below(2);
        }
        Pile pile = MakePile({3, 4}, {1, 2});
        FillAndShuffle(pile, random);
        std::vector<Card> expected(kDeckSize, kNoCard);
        for (Card card = 0; card < kDeckSize; ++card) {
            int slot;
            do {
                slot = plain.Below(kDeckSize);
            } while (expected[slot] != kNoCard);
            expected[slot] = card;
        }
        ASSERT_EQ(pile, PileHolding(expected)) << "seed " << seed;
        ASSERT_EQ(random.Below(1 << 20), plain.Below(1 << 20)) << "seed " << seed;
    }
}

// Random piles of every size, with random marks in and after the cards: the kept sets and ranks,
// marking (sixteen slots at a time) and sorting must see exactly the cards before the first -1,
// as reading slot by slot does. (No pile holds a card after its first -1 any more: only the
// pile's own functions write its slots.)
TEST(Pile, BlockReadsSeeWhatSlotBySlotSees) {
    Random random(77);
    for (int round = 0; round < 4000; ++round) {
        Pile deck;
        FillAndShuffle(deck, random);
        Pile pile;
        const int n = round % (kDeckSize + 1);
        MoveTop(deck, pile, n);
        for (CardMark& mark : pile.marks)
            mark = static_cast<CardMark>(random.Below(3));

        std::uint64_t set = 0;
        unsigned ranks = 0;
        for (int i = 0; i < kDeckSize && pile.cards[i] != kNoCard; ++i) {
            set |= std::uint64_t{1} << pile.cards[i];
            ranks |= 1u << RankOf(pile.cards[i]);
        }
        ASSERT_EQ(CardSet(pile), set) << "round " << round;
        ASSERT_EQ(RanksHeld(pile), ranks) << "round " << round;
        ASSERT_EQ(RanksOfSet(set), ranks) << "round " << round;

        const Rank rank = static_cast<Rank>(random.Below(14));
        const int limit = random.Below(4);
        Pile marked = pile, expected = pile;
        MarkRank(marked, rank, limit);
        for (int i = 0, k = 0; i < n && (limit == 0 || k < limit); ++i) {
            if (rank != 0 && RankOf(expected.cards[i]) != rank) continue;
            expected.marks[i] = kSelected;
            ++k;
        }
        ASSERT_EQ(marked, expected)
            << "round " << round << ", rank " << rank << ", limit " << limit;

        Pile sorted = pile;
        SortPile(sorted);
        std::vector<Card> ascending = CardsOf(pile);
        std::sort(ascending.begin(), ascending.end());
        ASSERT_EQ(sorted, PileHolding(ascending)) << "round " << round;
    }
}

}  // namespace
}  // namespace kurpalotti
