#include "game/loop_record.h"

namespace kurpalotti {

namespace {

std::uint64_t Mix(std::uint64_t hash, std::uint64_t word) {
    hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
    return hash ^ (hash >> 29);
}

// Within one record the hands are always sorted and the Deck only ever loses its top cards, so a
// position is the seat, the set of cards in each hand, the Deck's count and the TablePile card
// by card: all of it mixed into 64 bits.
std::uint64_t Digest(int seat, const PileTable& piles) {
    std::uint64_t hash = Mix(0x243F6A8885A308D3ull, static_cast<std::uint64_t>(seat));
    for (int p = 0; p < kSeats; ++p)
        hash = Mix(hash, CardSet(piles[p]));
    hash = Mix(hash, static_cast<std::uint64_t>(CountCards(piles[kDeck])));
    // The TablePile eight cards to a word, each as card + 1, the first of them highest; the
    // last word, never full, ends with 0xFF.
    const Pile& table = piles[kTablePile];
    const int n = CountCards(table);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word = 0;
        for (int j = 0; j < 8; ++j)
            word = (word << 8) | static_cast<std::uint8_t>(table.cards[i + j] + 1);
        hash = Mix(hash, word);
    }
    std::uint64_t word = 0;
    for (; i < n; ++i)
        word = (word << 8) | static_cast<std::uint8_t>(table.cards[i] + 1);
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
