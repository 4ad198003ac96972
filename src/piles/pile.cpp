#include "piles/pile.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace kurpalotti {

void ClearPile(Pile& pile) {
    pile = Pile{};
}

void ClearAllPiles(PileTable& piles) {
    for (Pile& pile : piles)
        ClearPile(pile);
}

// Each card in turn draws random slots until it finds a free one, so every order is possible
// and a seed always gives the same order.
void FillAndShuffle(Pile& pile, Random& random) {
    ClearPile(pile);
    for (Card card = 0; card < kDeckSize; ++card) {
        int slot;
        do {
            slot = static_cast<int>(random.Next() * kDeckSize);
        } while (pile.cards[slot] != kNoCard);
        pile.cards[slot] = card;
    }
}

// The pile is rebuilt: the same cards in ascending order, -1 after them, and every mark cleared.
// The cards of a table are each there once, so the pile is a set of card values, read back in
// order.
void SortPile(Pile& pile) {
    const int n = CountCards(pile);
    std::uint64_t held = 0;
    bool twice = false;
    for (int i = 0; i < n; ++i) {
        const std::uint64_t bit = std::uint64_t{1} << pile.cards[i];
        twice = twice || (held & bit) != 0;
        held |= bit;
    }
    if (!twice) {
        for (int i = 0; held != 0; ++i, held &= held - 1)
            pile.cards[i] = static_cast<Card>(std::countr_zero(held));
    } else {  // the same card twice: only a test lays out such a pile
        std::sort(pile.cards.begin(), pile.cards.begin() + n);
    }
    std::fill(pile.cards.begin() + n, pile.cards.end(), kNoCard);
    pile.marks.fill(kUnmarked);
}

void MarkRank(Pile& pile, Rank rank, int limit) {
    const int n = CountCards(pile);
    int k = 0;
    for (int i = 0; i < n; ++i) {
        if (rank != 0 && RankOf(pile.cards[i]) != rank) continue;
        pile.marks[i] = kSelected;
        if (++k == limit) return;
    }
}

bool MarkLowestInRange(Pile& pile, Rank low, Rank high, int limit) {
    return MarkLowestInRange(pile, low, high, limit, RanksHeld(pile));
}

bool MarkLowestInRange(Pile& pile, Rank low, Rank high, int limit, std::uint16_t ranksHeld) {
    if (low > high || low < 0 || high > 13) return false;
    const unsigned inRange = (ranksHeld >> low) & ((2u << (high - low)) - 1);
    if (inRange == 0) return false;
    MarkRank(pile, static_cast<Rank>(low + std::countr_zero(inRange)), limit);
    return true;
}

void UnmarkRank(Pile& pile, Rank rank) {
    const int n = CountCards(pile);
    for (int i = 0; i < n; ++i)
        if (rank == 0 || RankOf(pile.cards[i]) == rank) pile.marks[i] = kUnmarked;
}

// The walk goes downward, so closing a gap only shifts slots already looked at; the remaining
// cards keep their marks because marks shift with them. Every gap closed moves slots i+1..52
// down one while slot 52 keeps its own values, so the record ends, after k cards moved, with k
// more copies of slot 52: the pile is closed up in one pass to the same result.
void MoveMarked(Pile& source, Pile& destination, CardMark mark, Rank rank) {
    const int n = CountCards(source);
    int j = CountCards(destination);
    std::uint64_t moved = 0;  // bit i: slot i's card has gone
    for (int i = n - 1; i >= 0; --i) {
        if (source.marks[i] != mark) continue;
        if (rank != 0 && RankOf(source.cards[i]) != rank) continue;
        if (j >= kDeckSize) break;  // a pile never holds more than the deck
        destination.cards[j++] = source.cards[i];
        moved |= std::uint64_t{1} << i;
    }
    if (moved == 0) return;
    // The slots between the gaps, and after the last, move down run by run.
    int kept = std::countr_zero(moved);
    for (std::uint64_t gaps = moved; gaps != 0;) {
        const int from = std::countr_zero(gaps) + 1;
        gaps &= gaps - 1;
        const int to = gaps != 0 ? std::countr_zero(gaps) : kPileSlots;
        std::copy(source.cards.begin() + from, source.cards.begin() + to,
                  source.cards.begin() + kept);
        std::copy(source.marks.begin() + from, source.marks.begin() + to,
                  source.marks.begin() + kept);
        kept += to - from;
    }
    for (; kept < kPileSlots; ++kept) {
        source.cards[kept] = source.cards[kPileSlots - 1];
        source.marks[kept] = source.marks[kPileSlots - 1];
    }
}

void MoveTop(Pile& source, Pile& destination, int n) {
    const int c = CountCards(source);
    int j = CountCards(destination);
    n = std::min({n, c, kDeckSize - j});  // never more than the source holds or the pile takes
    for (int t = 1; t <= n; ++t) {
        destination.cards[j++] = source.cards[c - t];
        source.cards[c - t] = kNoCard;
    }
}

void MoveSelection(Pile& source, Pile& destination, Rank firstRank) {
    if (firstRank > 0) MoveMarked(source, destination, kSelected, firstRank);
    MoveMarked(source, destination, kSelected, 0);
}

}  // namespace kurpalotti
