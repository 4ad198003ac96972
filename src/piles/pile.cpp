#include "piles/pile.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace kurpalotti {

int CountCards(const Pile& pile) {
    int n = 0;
    while (n < kPileSlots && pile.cards[n] != kNoCard)
        ++n;
    return n;
}

Card TopCard(const Pile& pile) {
    const int n = CountCards(pile);
    return n > 0 ? pile.cards[n - 1] : kNoCard;
}

bool HasRank(const Pile& pile, Rank rank) {
    const int n = CountCards(pile);
    for (int i = 0; i < n; ++i)
        if (RankOf(pile.cards[i]) == rank) return true;
    return false;
}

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

// Rebuilding the pile (rather than sorting in place) is what clears every mark. The cards of a
// table are each there once, so the pile is a set of card values, read back in order.
void SortPile(Pile& pile) {
    const int n = CountCards(pile);
    std::uint64_t held = 0;
    for (int i = 0; i < n; ++i)
        held |= std::uint64_t{1} << pile.cards[i];
    Pile sorted;
    if (std::popcount(held) == n) {
        for (int i = 0; held != 0; ++i, held &= held - 1)
            sorted.cards[i] = static_cast<Card>(std::countr_zero(held));
    } else {  // the same card twice: only a test lays out such a pile
        std::copy_n(pile.cards.begin(), n, sorted.cards.begin());
        std::sort(sorted.cards.begin(), sorted.cards.begin() + n);
    }
    pile = sorted;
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
    for (Rank r = low; r <= high; ++r) {
        if (HasRank(pile, r)) {
            MarkRank(pile, r, limit);
            return true;
        }
    }
    return false;
}

void UnmarkRank(Pile& pile, Rank rank) {
    const int n = CountCards(pile);
    for (int i = 0; i < n; ++i)
        if (rank == 0 || RankOf(pile.cards[i]) == rank) pile.marks[i] = kUnmarked;
}

// The walk goes downward, so closing a gap only shifts slots already looked at; the remaining
// cards keep their marks because marks shift with them.
void MoveMarked(Pile& source, Pile& destination, CardMark mark, Rank rank) {
    const int n = CountCards(source);
    int j = CountCards(destination);
    for (int i = n - 1; i >= 0; --i) {
        if (source.marks[i] != mark) continue;
        if (rank != 0 && RankOf(source.cards[i]) != rank) continue;
        if (j >= kDeckSize) return;  // a pile never holds more than the deck
        destination.cards[j++] = source.cards[i];
        // Slots i+1..52 move down one; slot 52 keeps its own values.
        std::copy(source.cards.begin() + i + 1, source.cards.end(), source.cards.begin() + i);
        std::copy(source.marks.begin() + i + 1, source.marks.end(), source.marks.begin() + i);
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
