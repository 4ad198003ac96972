#include "game/loop_record.h"

#include <array>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kurpalotti {

namespace {

constexpr std::uint64_t Mix(std::uint64_t hash, std::uint64_t word) {
    hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
    return hash ^ (hash >> 29);
}

// The digest's start mixed with each seat to move, worked out once: one multiplication fewer in
// the chain of them that each digest waits for.
constexpr std::uint64_t kStart = 0x243F6A8885A308D3ull;
constexpr std::array<std::uint64_t, kSeats> kSeatStarts = {Mix(kStart, 0), Mix(kStart, 1),
                                                           Mix(kStart, 2), Mix(kStart, 3)};

// Slots i..i+7 of the pile (i + 8 <= 53) as eight bytes, card + 1 each, slot i highest.
std::uint64_t EightSlots(const Pile& pile, int i) {
#if defined(__SSE2__)
    __m128i slots = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pile.cards.data() + i));
    slots = _mm_and_si128(_mm_add_epi16(slots, _mm_set1_epi16(1)), _mm_set1_epi16(0xFF));
    const auto bytes =
        static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(slots, slots)));
    return __builtin_bswap64(bytes);
#else
    std::uint64_t word = 0;
    for (int j = 0; j < 8; ++j)
        word = (word << 8) | static_cast<std::uint8_t>(pile.cards[i + j] + 1);
    return word;
#endif
}

// Within one record the hands are always sorted and the Deck only ever loses its top cards, so a
// position is the seat, the set of cards in each hand, the Deck's count and the TablePile card
// by card: all of it mixed into 64 bits.
std::uint64_t Digest(int seat, const PileTable& piles) {
    std::uint64_t hash = seat >= 0 && seat < kSeats
                             ? kSeatStarts[static_cast<std::size_t>(seat)]
                             : Mix(kStart, static_cast<std::uint64_t>(seat));
    for (int p = 0; p < kSeats; ++p)
        hash = Mix(hash, CardSet(piles[p]));
    hash = Mix(hash, static_cast<std::uint64_t>(CountCards(piles[kDeck])));
    // The TablePile eight cards to a word, each as card + 1, the first of them highest; the
    // last word, never full, ends with 0xFF.
    const Pile& table = piles[kTablePile];
    const int n = CountCards(table);
    int i = 0;
    for (; i + 8 <= n; i += 8)
        hash = Mix(hash, EightSlots(table, i));
    const int rest = n - i;
    std::uint64_t word = 0;
    if (i + 8 <= kPileSlots) {
        // The slots after the cards are read too and shifted out, with no branch on the count.
        word = rest == 0 ? 0 : EightSlots(table, i) >> (64 - 8 * rest);
    } else {
        for (; i < n; ++i)
            word = (word << 8) | static_cast<std::uint8_t>(table.cards[i] + 1);
    }
    hash = Mix(hash, (word << 8) | 0xFF);
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ull;
    return hash ^ (hash >> 33);
}

}  // namespace

bool LoopRecord::SeenBefore(int seat, const PileTable& piles) {
    const std::uint64_t digest = Digest(seat, piles);
    std::uint64_t& word = summary_[SummaryWord(digest)];
    const std::uint64_t bit = SummaryBit(digest);
    if ((word & bit) != 0 &&
        std::find(seen_.begin(), seen_.begin() + count_, digest) != seen_.begin() + count_)
        return true;
    if (count_ == kCapacity) return true;
    seen_[count_++] = digest;
    word |= bit;
    return false;
}

}  // namespace kurpalotti
