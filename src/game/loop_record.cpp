#include "game/loop_record.h"

#include <cstring>

namespace kurpalotti {

namespace {

// The seat, then each pile's cards followed by an end byte (at most 1 + 52 + 6 bytes), padded to
// 64 bytes, mixed word by word into 64 bits.
std::uint64_t Digest(int seat, const PileTable& piles) {
    std::array<std::uint8_t, 64> key;
    key.fill(0xFE);
    std::size_t k = 0;
    key[k++] = static_cast<std::uint8_t>(seat);
    for (int p = 0; p <= kTablePile; ++p) {
        const Pile& pile = piles[p];
        for (int i = 0; i < kDeckSize && pile.cards[i] != kNoCard && k < key.size(); ++i)
            key[k++] = static_cast<std::uint8_t>(pile.cards[i]);
        if (k < key.size()) key[k++] = 0xFF;
    }
    std::uint64_t hash = 0x243F6A8885A308D3ull;
    for (std::size_t i = 0; i < key.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, key.data() + i, 8);
        hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
        hash ^= hash >> 29;
    }
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ull;
    return hash ^ (hash >> 33);
}

}  // namespace

bool LoopRecord::SeenBefore(int seat, const PileTable& piles) {
    const std::uint64_t digest = Digest(seat, piles);
    if (std::find(seen_.begin(), seen_.begin() + count_, digest) != seen_.begin() + count_)
        return true;
    if (count_ == kCapacity) return true;
    seen_[count_++] = digest;
    return false;
}

}  // namespace kurpalotti
