// Cards, piles and the primitives every other part reads and changes piles with.
// The primitives draw nothing and never wait; the paced, visible transfers are the game's
// (game/deal_engine.h).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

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

// The card slots of a pile, read like an array: slot 0 is the bottom. Only the pile's own
// functions below write them, so that the count and the set of cards a pile keeps beside its
// slots always tell what the slots hold.
class CardSlots {
public:
    const Card& operator[](std::size_t i) const { return slots_[i]; }
    const Card* data() const { return slots_.data(); }
    const Card* begin() const { return slots_.data(); }
    const Card* end() const { return slots_.data() + kPileSlots; }
    static constexpr std::size_t size() { return kPileSlots; }
    bool operator==(const CardSlots&) const = default;

private:
    friend struct Pile;
    friend struct PileWriter;
    std::array<Card, kPileSlots> slots_;
};

// Cards stand in slots 0..n-1 without gaps (slot 0 is the bottom, n-1 the top), -1 after them.
// A mark belongs to its slot, not to the card in it; marks are anyone's to set. The pile keeps
// its count and the set of its cards beside the slots: the engine asks for them many times a
// turn, and the functions that write the slots keep them up as the cards move.
struct Pile {
private:
    // First, so that the record stays 224 bytes.
    friend struct PileWriter;
    std::uint64_t set_ = 0;
    std::int16_t count_ = 0;

public:
    CardSlots cards;
    std::array<CardMark, kPileSlots> marks;

    Pile() {
        cards.slots_.fill(kNoCard);
        marks.fill(kUnmarked);
    }
    bool operator==(const Pile&) const = default;

    int Count() const { return count_; }
    // Bit c for each card c the pile holds.
    std::uint64_t Set() const { return set_; }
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

inline int CountCards(const Pile& pile) {
    return pile.Count();
}

inline Card TopCard(const Pile& pile) {
    const int n = pile.Count();
    return n > 0 ? pile.cards[static_cast<std::size_t>(n - 1)] : kNoCard;
}

// The cards of the pile as a set, bit c for card c.
inline std::uint64_t CardSet(const Pile& pile) {
    return pile.Set();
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

// The ranks the pile holds, bit r for rank r.
inline std::uint16_t RanksHeld(const Pile& pile) {
    return RanksOfSet(pile.Set());
}

inline bool HasRank(const Pile& pile, Rank rank) {
    return rank >= 0 && rank < 16 && (RanksHeld(pile) >> rank) & 1;
}
// A pile of these cards, bottom first, with no card marked; it ends at a -1 among them, and
// holds at most the whole deck.
Pile PileHolding(std::span<const Card> bottomFirst);
inline Pile PileHolding(std::initializer_list<Card> bottomFirst) {
    return PileHolding(std::span<const Card>(bottomFirst.begin(), bottomFirst.size()));
}
// A pile of the set's cards (bit c for card c) in ascending order, as a hand is kept, with no
// card marked.
Pile SortedPile(std::uint64_t cards);
// Lays the card on top of the pile, which keeps its marks; a pile holding the whole deck takes
// no more.
void PutOnTop(Pile& pile, Card card);
// Whether the count and the set the pile keeps are those of the cards in its slots, read slot
// by slot; the invariants' check.
bool TallyAgrees(const Pile& pile);

void ClearPile(Pile& pile);
void ClearAllPiles(PileTable& piles);
void FillAndShuffle(Pile& pile, Random& random);
void SortPile(Pile& pile);
// The slots holding cards of the rank (0: any), bit i for slot i, from slot 0 upward, stopping
// after `limit` (0: no limit).
std::uint64_t SlotsOfRank(const Pile& pile, Rank rank, int limit);
// Marks the slots (bit i for slot i, each below the count) selected.
void MarkSlots(Pile& pile, std::uint64_t slots);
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
// The same, the slots of `alsoSelected` (bit i for slot i) moving as if they were marked
// selected: the pile ends as marking them and moving the selection leaves it, with no mark
// written on the way.
void MoveSelection(Pile& source, Pile& destination, Rank firstRank, std::uint64_t alsoSelected);

}  // namespace kurpalotti
