#include "piles/pile.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kurpalotti {

// The pile's own functions reach its slots and its tally through here.
struct PileWriter {
    static std::array<Card, kPileSlots>& Slots(Pile& pile) { return pile.cards.slots_; }
    static void Tally(Pile& pile, int count, std::uint64_t set) {
        pile.count_ = static_cast<std::int16_t>(count);
        pile.set_ = set;
    }
};

namespace {

constexpr std::uint64_t kWholeDeck = (std::uint64_t{1} << kDeckSize) - 1;

constexpr std::uint64_t BitOf(Card card) {
    return std::uint64_t{1} << (card & 63);
}

}  // namespace

// A pile holds a card at most once, as the table does: a card it holds already is not laid on
// it again, so its set of cards tells its count.
Pile PileHolding(std::span<const Card> bottomFirst) {
    Pile pile;
    auto& slots = PileWriter::Slots(pile);
    int n = 0;
    std::uint64_t set = 0;
    for (const Card card : bottomFirst) {
        if (card == kNoCard || n == kDeckSize) break;
        if ((set & BitOf(card)) != 0) continue;
        slots[static_cast<std::size_t>(n++)] = card;
        set |= BitOf(card);
    }
    PileWriter::Tally(pile, n, set);
    return pile;
}

Pile SortedPile(std::uint64_t cards) {
    Pile pile;
    auto& slots = PileWriter::Slots(pile);
    cards &= kWholeDeck;
    int n = 0;
    for (std::uint64_t rest = cards; rest != 0; rest &= rest - 1)
        slots[static_cast<std::size_t>(n++)] = static_cast<Card>(std::countr_zero(rest));
    PileWriter::Tally(pile, n, cards);
    return pile;
}

void PutOnTop(Pile& pile, Card card) {
    const int n = pile.Count();
    if (card == kNoCard || n == kDeckSize || (pile.Set() & BitOf(card)) != 0) return;
    PileWriter::Slots(pile)[static_cast<std::size_t>(n)] = card;
    PileWriter::Tally(pile, n + 1, pile.Set() | BitOf(card));
}

bool TallyAgrees(const Pile& pile) {
    int n = 0;
    std::uint64_t set = 0;
    bool twice = false;
    for (; n < kPileSlots && pile.cards[static_cast<std::size_t>(n)] != kNoCard; ++n) {
        const Card card = pile.cards[static_cast<std::size_t>(n)];
        twice = twice || (set & BitOf(card)) != 0;
        set |= BitOf(card);
    }
    return !twice && n == pile.Count() && set == pile.Set();
}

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
// card guessed its end wrong about once a card. The generator works the draws out a block at a
// time (DrawBelow), some 236 of them a deal.
void FillAndShuffle(Pile& pile, Random& random) {
    ClearPile(pile);
    std::array<std::int8_t, kDeckSize> slotOf{};
    std::uint64_t taken = 0;
    int card = 0;
    random.DrawBelow(kDeckSize, [&](int slot) {
        const std::uint64_t free = ~(taken >> slot) & 1;
        taken |= std::uint64_t{1} << slot;  // whether it was free or not
        slotOf[card] = static_cast<std::int8_t>(slot);  // a taken slot is written over next time
        card += static_cast<int>(free);
        return card < kDeckSize;
    });
    auto& slots = PileWriter::Slots(pile);
    for (int card = 0; card < kDeckSize; ++card)
        slots[static_cast<std::size_t>(slotOf[card])] = static_cast<Card>(card);
    PileWriter::Tally(pile, kDeckSize, kWholeDeck);
}

// The pile is rebuilt: the same cards in ascending order, -1 after them, and every mark cleared.
// A pile holds each card once, so its set of cards, read back in order, is the pile sorted; the
// slots after the cards hold -1 already.
void SortPile(Pile& pile) {
    auto& slots = PileWriter::Slots(pile);
    int i = 0;
    for (std::uint64_t held = pile.Set(); held != 0; ++i, held &= held - 1)
        slots[static_cast<std::size_t>(i)] = static_cast<Card>(std::countr_zero(held));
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

std::uint64_t SlotsOfRank(const Pile& pile, Rank rank, int limit) {
    const int n = CountCards(pile);
    std::uint64_t chosen = 0;
#if defined(__SSE2__)
    if (n <= 16) {  // a hand mostly: its sixteen slots at once, with no branch on each card
        chosen = (1u << n) - 1;
        if (rank != 0) chosen &= SixteenMatching(pile.cards.data(), rank, true);
    } else
#endif
    {
        for (int i = 0; i < n; ++i)
            if (rank == 0 || RankOf(pile.cards[static_cast<std::size_t>(i)]) == rank)
                chosen |= std::uint64_t{1} << i;
    }
    if (limit == 1) {
        chosen &= 0 - chosen;
    } else if (limit > 1) {  // the lowest `limit` of them
        std::uint64_t first = 0;
        for (int k = 0; k < limit && chosen != 0; ++k, chosen &= chosen - 1)
            first |= chosen & (0 - chosen);
        chosen = first;
    }
    return chosen;
}

void MarkSlots(Pile& pile, std::uint64_t slots) {
#if defined(__SSE2__)
    if ((slots >> 16) == 0) {  // sixteen marks at once
        __m128i* marks = reinterpret_cast<__m128i*>(pile.marks.data());
        // Each slot's bit spread over its mark: all ones where the slot is marked.
        const __m128i lanes = _mm_setr_epi16(1, 2, 4, 8, 16, 32, 64, 128);
        const __m128i low = _mm_set1_epi16(static_cast<std::int16_t>(slots & 0xFF));
        const __m128i high = _mm_set1_epi16(static_cast<std::int16_t>(slots >> 8));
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
    for (; slots != 0; slots &= slots - 1)
        pile.marks[static_cast<std::size_t>(std::countr_zero(slots))] = kSelected;
}

void MarkRank(Pile& pile, Rank rank, int limit) {
    MarkSlots(pile, SlotsOfRank(pile, rank, limit));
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

// Takes the m slots of `gone` (bit i for slot i, every one below the count n), which hold the
// cards `goneCards`, out of the pile. As if each slot taken out moved slots i+1..52 down one
// while slot 52 kept its own values: the remaining cards close up keeping their marks, the marks
// of the slots from n on move down behind them, and the marks end with as many more copies of
// slot 52's as slots were taken out. (The card slots from n on all hold -1, so they only need
// -1 behind the cards.)
#if defined(__SSE2__)
// Slots 0..23 in three registers, lanes 0..7, 8..15 and 16..23.
struct Slots24 {
    __m128i low, middle, high;
};

Slots24 Load24(const std::int16_t* slots) {
    const __m128i* at = reinterpret_cast<const __m128i*>(slots);
    return {_mm_loadu_si128(at), _mm_loadu_si128(at + 1), _mm_loadu_si128(at + 2)};
}

// The slots with those of `gone` (each below 16) taken out, the highest first, each moving the
// lanes above it down one: lanes 0..15 come out right for up to eight slots taken out. How many
// cards go is the player's choice, and this costs a few instructions a card, with no branch on
// each slot.
Slots24 CloseUp(Slots24 slots, std::uint64_t gone) {
    const __m128i lanesLow = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
    const __m128i lanesMiddle = _mm_setr_epi16(8, 9, 10, 11, 12, 13, 14, 15);
    while (gone != 0) {
        const int i = 63 - std::countl_zero(gone);
        gone &= ~(std::uint64_t{1} << i);
        const __m128i below = _mm_set1_epi16(static_cast<std::int16_t>(i - 1));
        const __m128i movesLow = _mm_cmpgt_epi16(lanesLow, below);  // the lanes from i up
        const __m128i movesMiddle = _mm_cmpgt_epi16(lanesMiddle, below);
        const __m128i downLow =
            _mm_or_si128(_mm_srli_si128(slots.low, 2), _mm_slli_si128(slots.middle, 14));
        const __m128i downMiddle =
            _mm_or_si128(_mm_srli_si128(slots.middle, 2), _mm_slli_si128(slots.high, 14));
        slots.low = _mm_or_si128(_mm_and_si128(movesLow, downLow),
                                 _mm_andnot_si128(movesLow, slots.low));
        slots.middle = _mm_or_si128(_mm_and_si128(movesMiddle, downMiddle),
                                    _mm_andnot_si128(movesMiddle, slots.middle));
        slots.high = _mm_srli_si128(slots.high, 2);
    }
    return slots;
}

void Store16(std::int16_t* to, const Slots24& slots) {
    __m128i* at = reinterpret_cast<__m128i*>(to);
    _mm_storeu_si128(at, slots.low);
    _mm_storeu_si128(at + 1, slots.middle);
}
#endif

void TakeOut(Pile& pile, int n, std::uint64_t gone, int m, std::uint64_t goneCards) {
    auto& cards = PileWriter::Slots(pile);
    auto& marks = pile.marks;
#if defined(__SSE2__)
    if (n <= 16 && m <= 8) {
        // A hand, mostly: its sixteen slots closed up in registers, with the slots above them
        // coming down behind the cards (the card slots from n on all hold -1). The marks from
        // slot 16 on move down in memory, read after the registers were loaded and written
        // where the registers are not.
        const Slots24 keptCards = CloseUp(Load24(cards.data()), gone);
        const Slots24 keptMarks = CloseUp(Load24(marks.data()), gone);
        std::copy(marks.begin() + 16 + m, marks.end(), marks.begin() + 16);
        std::fill(marks.end() - m, marks.end(), marks[kPileSlots - 1]);
        Store16(cards.data(), keptCards);
        Store16(marks.data(), keptMarks);
        PileWriter::Tally(pile, n - m, pile.Set() & ~goneCards);
        return;
    }
#endif
    // Every slot is copied down and only the kept ones move the write on: which slots go is the
    // player's choice, and a branch on each guessed it wrong.
    int kept = std::countr_zero(gone);
    if (n <= 16) {
        // Sixteen slots whatever the count: a slot at n or above moves the write on no further,
        // and its copy lands below n, where the slots from n on are copied over it next.
        kept = 0;
        for (int i = 0; i < 16; ++i) {
            cards[static_cast<std::size_t>(kept)] = cards[static_cast<std::size_t>(i)];
            marks[static_cast<std::size_t>(kept)] = marks[static_cast<std::size_t>(i)];
            kept += static_cast<int>((~(gone >> i) & 1) & static_cast<unsigned>(i < n));
        }
    } else {
        for (int i = kept + 1; i < n; ++i) {
            cards[static_cast<std::size_t>(kept)] = cards[static_cast<std::size_t>(i)];
            marks[static_cast<std::size_t>(kept)] = marks[static_cast<std::size_t>(i)];
            kept += static_cast<int>(~(gone >> i) & 1);
        }
    }
    std::fill(cards.begin() + kept, cards.begin() + n, kNoCard);
    PileWriter::Tally(pile, kept, pile.Set() & ~goneCards);
    std::copy(marks.begin() + n, marks.end(), marks.begin() + kept);
    kept += kPileSlots - n;
    std::fill(marks.begin() + kept, marks.end(), marks[kPileSlots - 1]);
}

// Moves the cards of `slots` onto the destination, the highest-placed first; stops when the
// destination holds the whole deck. Returns the slots moved and, in `cards`, their cards.
std::uint64_t MoveSlots(const Pile& source, Pile& destination, std::uint64_t slots,
                        std::uint64_t& cards) {
    auto& to = PileWriter::Slots(destination);
    int j = destination.Count();
    std::uint64_t moved = 0;
    cards = 0;
    while (slots != 0 && j < kDeckSize) {
        const int i = 63 - std::countl_zero(slots);
        const Card card = source.cards[static_cast<std::size_t>(i)];
        to[static_cast<std::size_t>(j++)] = card;
        cards |= BitOf(card);
        moved |= std::uint64_t{1} << i;
        slots &= ~(std::uint64_t{1} << i);
    }
    PileWriter::Tally(destination, j, destination.Set() | cards);
    return moved;
}

// The slots below n whose mark is `mark` or that are among `also`, and among them those
// holding a card of `rank`.
struct MarkedSlots {
    std::uint64_t all = 0;
    std::uint64_t ofRank = 0;
};
MarkedSlots FindMarked(const Pile& pile, int n, CardMark mark, Rank rank, std::uint64_t also = 0) {
    MarkedSlots found;
#if defined(__SSE2__)
    if (n <= 16) {  // a hand mostly: its sixteen slots compared at once, one bit per slot
        found.all = (SixteenMatching(pile.marks.data(), mark, false) | also) & ((1u << n) - 1);
        found.ofRank = found.all & SixteenMatching(pile.cards.data(), rank, true);
        return found;
    }
#endif
    for (int i = 0; i < n; ++i) {
        if (pile.marks[i] != mark && ((also >> i) & 1) == 0) continue;
        found.all |= std::uint64_t{1} << i;
        if (RankOf(pile.cards[i]) == rank) found.ofRank |= std::uint64_t{1} << i;
    }
    return found;
}

}  // namespace

void MoveMarked(Pile& source, Pile& destination, CardMark mark, Rank rank) {
    const int n = CountCards(source);
    const int before = CountCards(destination);
    const MarkedSlots found = FindMarked(source, n, mark, rank);
    std::uint64_t cards = 0;
    const std::uint64_t moved =
        MoveSlots(source, destination, rank != 0 ? found.ofRank : found.all, cards);
    if (moved != 0) TakeOut(source, n, moved, CountCards(destination) - before, cards);
}

void MoveTop(Pile& source, Pile& destination, int n) {
    auto& from = PileWriter::Slots(source);
    auto& to = PileWriter::Slots(destination);
    const int c = source.Count();
    int j = destination.Count();
    // Never more than the source holds or the pile takes.
    n = std::max(0, std::min({n, c, kDeckSize - j}));
    std::uint64_t moved = 0;
    for (int t = 1; t <= n; ++t) {
        const Card card = from[static_cast<std::size_t>(c - t)];
        to[static_cast<std::size_t>(j++)] = card;
        from[static_cast<std::size_t>(c - t)] = kNoCard;
        moved |= BitOf(card);
    }
    PileWriter::Tally(source, c - n, source.Set() & ~moved);
    PileWriter::Tally(destination, j, destination.Set() | moved);
}

// In one pass: the cards of firstRank go first, then every selected card still there, and the
// hand closes up once, as the two moves one after the other would leave it.
void MoveSelection(Pile& source, Pile& destination, Rank firstRank) {
    MoveSelection(source, destination, firstRank, 0);
}

// The slots of `alsoSelected` that stay (when the destination is full) are marked, as they
// would have been before the move.
void MoveSelection(Pile& source, Pile& destination, Rank firstRank, std::uint64_t alsoSelected) {
    const int n = CountCards(source);
    const int before = CountCards(destination);
    const MarkedSlots found = FindMarked(source, n, kSelected, firstRank, alsoSelected);
    std::uint64_t cards = 0, more = 0;
    std::uint64_t moved = firstRank > 0 ? MoveSlots(source, destination, found.ofRank, cards) : 0;
    moved |= MoveSlots(source, destination, found.all & ~moved, more);
    if ((found.all & ~moved) != 0) MarkSlots(source, found.all & ~moved);
    if (moved != 0) TakeOut(source, n, moved, CountCards(destination) - before, cards | more);
}

}  // namespace kurpalotti
