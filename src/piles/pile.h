// Cards, piles and the primitives every other part reads and changes piles with.
// The primitives draw nothing and never wait; the paced, visible transfers are the game's
// (game/deal_engine.h).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "piles/random.h"

namespace kurpalotti {

// A card is 0..51; card / 4 + 1 is its rank and card % 4 tells the four cards of a rank apart.
// -1 is not a card: it ends a pile.
using Card = std::int16_t;
// 1 ace, 2..10, 11 jack, 12 queen, 13 king; 0 is the rank of the end marker, so of an empty pile.
using Rank = std::int16_t;
// The mark kept beside each card slot.
using CardMark = std::int16_t;

inline constexpr Card kNoCard = -1;
inline constexpr int kDeckSize = 52;
inline constexpr int kPileSlots = 53;  // 52 cards and the -1 that always follows them

inline constexpr CardMark kUnmarked = 0;
inline constexpr CardMark kSelected = 1;  // chosen to be played
inline constexpr CardMark kRefused = 2;   // a refused card of the human's hand, shown for a moment

// Cards stand in slots 0..n-1 without gaps (slot 0 is the bottom, n-1 the top), -1 after them.
// A mark belongs to its slot, not to the card in it.
struct Pile {
    std::array<Card, kPileSlots> cards;
    std::array<CardMark, kPileSlots> marks;

    Pile() {
        cards.fill(kNoCard);
        marks.fill(kUnmarked);
    }
    bool operator==(const Pile&) const = default;
};

// The seven piles of the table; the index is also the index of the pile's picture.
inline constexpr int kSeats = 4;  // piles 0..3 are the hands of seats 0..3
inline constexpr int kDeck = 4;
inline constexpr int kTablePile = 5;
inline constexpr int kTrash = 6;
inline constexpr int kPileCount = 7;
using PileTable = std::array<Pile, kPileCount>;

constexpr Rank RankOf(Card card) {
    // floor(card / 4) + 1, so the end marker -1 has rank 0
    return static_cast<Rank>(card < 0 ? 0 : (card >> 2) + 1);
}

// The cards stand without gaps, so the first -1 is the count. Every part of the game counts
// piles all the time, so the slots are compared sixteen at a time: the comparisons of -1 become
// one bit per slot, lowest slot lowest. The last read, of slots 48..63, runs into the marks that
// follow in the record; slot 52 always holds -1, so nothing after it counts (and a mark is never
// -1).
inline int CountCards(const Pile& pile) {
    static_assert(offsetof(Pile, marks) == offsetof(Pile, cards) + kPileSlots * sizeof(Card));
    static_assert(sizeof(Card) == 2 && sizeof(CardMark) == 2);
    static_assert(64 * sizeof(Card) <= sizeof(Pile), "the last read stays inside the pile");
#if defined(__SSE2__)
    const char* bytes = reinterpret_cast<const char*>(pile.cards.data());
    const __m128i none = _mm_set1_epi16(-1);
    for (int n = 0; n < 64; n += 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 2 * n));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 2 * n + 16));
        const auto ends = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_packs_epi16(_mm_cmpeq_epi16(low, none), _mm_cmpeq_epi16(high, none))));
        if (ends != 0) return std::min(n + std::countr_zero(ends), kDeckSize);
    }
    return kDeckSize;
#else
    // Four slots to a word: a slot holding -1 is a 16-bit lane of all ones, found with one
    // subtraction per word.
    static_assert(std::endian::native == std::endian::little, "lanes are read lowest first");
    const char* bytes = reinterpret_cast<const char*>(pile.cards.data());
    constexpr std::uint64_t kLow = 0x0001000100010001ull, kHigh = 0x8000800080008000ull;
    for (int n = 0; n < kPileSlots; n += 4) {
        std::uint64_t word;
        std::memcpy(&word, bytes + n * sizeof(Card), sizeof word);
        const std::uint64_t inverted = ~word;  // a lane of -1 becomes a lane of 0
        const std::uint64_t ends = (inverted - kLow) & ~inverted & kHigh;
        if (ends != 0) return n + std::countr_zero(ends) / 16;
    }
    return kDeckSize;
#endif
}

inline Card TopCard(const Pile& pile) {
    const int n = CountCards(pile);
    return n > 0 ? pile.cards[n - 1] : kNoCard;
}

// The slots before the first -1 read eight at a time with no branch on each card: a hand's
// size changes every turn, and a loop that stopped at its count guessed wrong at each change.
// `live` stays 1 until the first -1 and is 0 for it and every later slot. A card is 0..51, so
// the masks in the shifts below only turn -1 into a shift that the zero `live` makes harmless.
template <class Each>
inline void ForEachLiveSlot(const Pile& pile, Each&& each) {
    unsigned live = 1;
    int i = 0;
    for (; i < 48; i += 8) {
        for (int j = 0; j < 8; ++j) {
            const Card card = pile.cards[i + j];
            live &= static_cast<unsigned>(card != kNoCard);
            each(card, live);
        }
        if (live == 0) return;
    }
    for (; i < kDeckSize; ++i) {
        const Card card = pile.cards[i];
        live &= static_cast<unsigned>(card != kNoCard);
        each(card, live);
    }
}

// The cards of the pile as a set, bit c for card c.
inline std::uint64_t CardSet(const Pile& pile) {
    std::uint64_t set = 0;
    ForEachLiveSlot(
        pile, [&set](Card card, unsigned live) { set |= std::uint64_t{live} << (card & 63); });
    return set;
}

// The ranks the pile holds, bit r for rank r.
inline std::uint16_t RanksHeld(const Pile& pile) {
    unsigned ranks = 0;
    ForEachLiveSlot(
        pile, [&ranks](Card card, unsigned live) { ranks |= live << (((card >> 2) + 1) & 15); });
    return static_cast<std::uint16_t>(ranks);
}

// The ranks of a set of cards (bit c for card c), bit r for rank r.
inline std::uint16_t RanksOfSet(std::uint64_t cards) {
    std::uint64_t any = cards | (cards >> 1);
    any |= any >> 2;  // bit 4k: a card of rank k + 1
    unsigned ranks = 0;
    for (int k = 0; k < kDeckSize / 4; ++k)
        ranks |= static_cast<unsigned>((any >> (4 * k)) & 1) << (k + 1);
    return static_cast<std::uint16_t>(ranks);
}

inline bool HasRank(const Pile& pile, Rank rank) {
    return rank >= 0 && rank < 16 && (RanksHeld(pile) >> rank) & 1;
}
void ClearPile(Pile& pile);
void ClearAllPiles(PileTable& piles);
void FillAndShuffle(Pile& pile, Random& random);
void SortPile(Pile& pile);
// Marks cards of the rank (0: any) from slot 0 upward, stopping after `limit` (0: no limit).
void MarkRank(Pile& pile, Rank rank, int limit);
// Marks the cards of the lowest rank in low..high that the pile holds; false if it holds none.
bool MarkLowestInRange(Pile& pile, Rank low, Rank high, int limit);
// The same for a caller that knows the ranks the pile holds (RanksHeld), which marking does not
// change.
bool MarkLowestInRange(Pile& pile, Rank low, Rank high, int limit, std::uint16_t ranksHeld);
void UnmarkRank(Pile& pile, Rank rank);
// Moves the cards carrying `mark` (and of `rank`, unless 0) onto the destination, the
// highest-placed first, so the lowest-placed one ends on top.
void MoveMarked(Pile& source, Pile& destination, CardMark mark, Rank rank);
// Moves the n top cards one at a time, the top card first, so they arrive in reverse order.
void MoveTop(Pile& source, Pile& destination, int n);
// Moves the selected cards: those of firstRank (if above 0) first, so beneath the others, then
// every other selected card.
void MoveSelection(Pile& source, Pile& destination, Rank firstRank);

}  // namespace kurpalotti
