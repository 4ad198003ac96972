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
// and a seed always gives the same order. The draws run in one loop that moves on to the next
// card only when the slot drawn was free: how many draws a card takes is chance, and a loop per
// card guessed its end wrong about once a card.
void FillAndShuffle(Pile& pile, Random& random) {
    ClearPile(pile);
    std::array<std::int8_t, kDeckSize> slotOf{};
    std::uint64_t taken = 0;
    for (int card = 0; card < kDeckSize;) {
        const int slot = random.Below(kDeckSize);
        const std::uint64_t free = ~(taken >> slot) & 1;
        taken |= free << slot;
        slotOf[card] = static_cast<std::int8_t>(slot);  // a taken slot is written over next time
        card += static_cast<int>(free);
    }
    for (int card = 0; card < kDeckSize; ++card)
        pile.cards[slotOf[card]] = static_cast<Card>(card);
}

// The pile is rebuilt: the same cards in ascending order, -1 after them, and every mark cleared.
// The cards of a table are each there once, so the pile is a set of card values, read back in
// order.
void SortPile(Pile& pile) {
    std::uint64_t held = 0;
    bool twice = false;
    ForEachLiveSlot(pile, [&](Card card, unsigned live) {
        const std::uint64_t bit = std::uint64_t{live} << (card & 63);
        twice = twice || (held & bit) != 0;
        held |= bit;
    });
    if (!twice) {
        pile.cards.fill(kNoCard);  // all of it, which costs less than a fill from the count on
        for (int i = 0; held != 0; ++i, held &= held - 1)
            pile.cards[i] = static_cast<Card>(std::countr_zero(held));
    } else {  // the same card twice: only a test lays out such a pile
        const int n = CountCards(pile);
        std::sort(pile.cards.begin(), pile.cards.begin() + n);
        std::fill(pile.cards.begin() + n, pile.cards.end(), kNoCard);
    }
    pile.marks.fill(kUnmarked);
}

#if defined(__SSE2__)
namespace {

// Of the sixteen values from `slots`, those equal to `wanted`, bit i for slot i; with `byRank`,
// those whose card is of rank `wanted` (card / 4 == rank - 1).
unsigned SixteenMatching(const std::int16_t* slots, std::int16_t wanted, bool byRank) {
    const __m128i* from = reinterpret_cast<const __m128i*>(slots);
    __m128i low = _mm_loadu_si128(from), high = _mm_loadu_si128(from + 1);
    if (byRank) {
        low = _mm_srai_epi16(low, 2);
        high = _mm_srai_epi16(high, 2);
        wanted = static_cast<std::int16_t>(wanted - 1);
    }
    const __m128i value = _mm_set1_epi16(wanted);
    return static_cast<unsigned>(_mm_movemask_epi8(
        _mm_packs_epi16(_mm_cmpeq_epi16(low, value), _mm_cmpeq_epi16(high, value))));
}

}  // namespace
#endif

void MarkRank(Pile& pile, Rank rank, int limit) {
    const int n = CountCards(pile);
#if defined(__SSE2__)
    if (n <= 16) {  // a hand mostly: its sixteen slots at once, with no branch on each card
        __m128i* marks = reinterpret_cast<__m128i*>(pile.marks.data());
        unsigned chosen = (1u << n) - 1;
        if (rank != 0) chosen &= SixteenMatching(pile.cards.data(), rank, true);
        if (limit > 0) {  // the lowest `limit` of them
            unsigned first = 0;
            for (int k = 0; k < limit && chosen != 0; ++k, chosen &= chosen - 1)
                first |= chosen & (0u - chosen);
            chosen = first;
        }
        // Each slot's bit spread over its mark: all ones where the slot is marked.
        const __m128i lanes = _mm_setr_epi16(1, 2, 4, 8, 16, 32, 64, 128);
        const __m128i low = _mm_set1_epi16(static_cast<std::int16_t>(chosen & 0xFF));
        const __m128i high = _mm_set1_epi16(static_cast<std::int16_t>(chosen >> 8));
        const __m128i selected = _mm_set1_epi16(kSelected);
        for (int half = 0; half < 2; ++half) {
            const __m128i bits = half == 0 ? low : high;
            const __m128i set = _mm_cmpeq_epi16(_mm_and_si128(bits, lanes), lanes);
            const __m128i old = _mm_loadu_si128(marks + half);
            _mm_storeu_si128(marks + half, _mm_or_si128(_mm_andnot_si128(set, old),
                                                        _mm_and_si128(set, selected)));
        }
        return;
    }
#endif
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

namespace {

// Takes the slots of `gone` (bit i for slot i, every one below the count n) out of the pile. As
// if each slot taken out moved slots i+1..52 down one while slot 52 kept its own values: the
// remaining cards close up keeping their marks, the slots from n on move down behind them, and the
// record ends with as many more copies of slot 52 as slots were taken out.
void TakeOut(Pile& pile, int n, std::uint64_t gone) {
    // Every slot is copied down and only the kept ones move the write on: which slots go is the
    // player's choice, and a branch on each guessed it wrong.
    int kept = std::countr_zero(gone);
    if (n <= 16) {
        // Sixteen slots whatever the count: a slot at n or above moves the write on no further,
        // and its copy lands below n, where the slots from n on are copied over it next.
        kept = 0;
        for (int i = 0; i < 16; ++i) {
            pile.cards[kept] = pile.cards[i];
            pile.marks[kept] = pile.marks[i];
            kept += static_cast<int>((~(gone >> i) & 1) & static_cast<unsigned>(i < n));
        }
    } else {
        for (int i = kept + 1; i < n; ++i) {
            pile.cards[kept] = pile.cards[i];
            pile.marks[kept] = pile.marks[i];
            kept += static_cast<int>(~(gone >> i) & 1);
        }
    }
    std::copy(pile.cards.begin() + n, pile.cards.end(), pile.cards.begin() + kept);
    std::copy(pile.marks.begin() + n, pile.marks.end(), pile.marks.begin() + kept);
    kept += kPileSlots - n;
    std::fill(pile.cards.begin() + kept, pile.cards.end(), pile.cards[kPileSlots - 1]);
    std::fill(pile.marks.begin() + kept, pile.marks.end(), pile.marks[kPileSlots - 1]);
}

// Moves the cards of `slots` onto the destination, whose count is j, the highest-placed first;
// stops when the destination holds the whole deck. Returns the slots moved.
std::uint64_t MoveSlots(const Pile& source, Pile& destination, int& j, std::uint64_t slots) {
    std::uint64_t moved = 0;
    while (slots != 0 && j < kDeckSize) {
        const int i = 63 - std::countl_zero(slots);
        destination.cards[j++] = source.cards[i];
        moved |= std::uint64_t{1} << i;
        slots &= ~(std::uint64_t{1} << i);
    }
    return moved;
}

// The slots below n whose mark is `mark`, and among them those holding a card of `rank`.
struct MarkedSlots {
    std::uint64_t all = 0;
    std::uint64_t ofRank = 0;
};
MarkedSlots FindMarked(const Pile& pile, int n, CardMark mark, Rank rank) {
    MarkedSlots found;
#if defined(__SSE2__)
    if (n <= 16) {  // a hand mostly: its sixteen slots compared at once, one bit per slot
        found.all = SixteenMatching(pile.marks.data(), mark, false) & ((1u << n) - 1);
        found.ofRank = found.all & SixteenMatching(pile.cards.data(), rank, true);
        return found;
    }
#endif
    for (int i = 0; i < n; ++i) {
        if (pile.marks[i] != mark) continue;
        found.all |= std::uint64_t{1} << i;
        if (RankOf(pile.cards[i]) == rank) found.ofRank |= std::uint64_t{1} << i;
    }
    return found;
}

}  // namespace

void MoveMarked(Pile& source, Pile& destination, CardMark mark, Rank rank) {
    const int n = CountCards(source);
    int j = CountCards(destination);
    const MarkedSlots found = FindMarked(source, n, mark, rank);
    const std::uint64_t moved =
        MoveSlots(source, destination, j, rank != 0 ? found.ofRank : found.all);
    if (moved != 0) TakeOut(source, n, moved);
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

// In one pass: the cards of firstRank go first, then every selected card still there, and the
// hand closes up once, as the two moves one after the other would leave it.
void MoveSelection(Pile& source, Pile& destination, Rank firstRank) {
    const int n = CountCards(source);
    int j = CountCards(destination);
    const MarkedSlots found = FindMarked(source, n, kSelected, firstRank);
    std::uint64_t moved = firstRank > 0 ? MoveSlots(source, destination, j, found.ofRank) : 0;
    moved |= MoveSlots(source, destination, j, found.all & ~moved);
    if (moved != 0) TakeOut(source, n, moved);
}

}  // namespace kurpalotti
