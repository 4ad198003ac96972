/*
 * Spells the position out as bytes, hashes them and searches the entries kept so far, appending
 * the position only when it is new.
 */
#include "game/position_record.h"

#include <algorithm>
#include <cstring>

namespace kurpalotti {

bool PositionRecord::SeenBefore(const GameState& state) {
    Entry entry{};
    entry.position.fill(0xFE);
    std::size_t k = 0;
    auto put = [&](int byte) {
        if (k < entry.position.size()) entry.position[k++] = static_cast<std::uint8_t>(byte);
    };
    put(state.currentSeat);
    for (int p = 0; p <= kTablePile; ++p) {
        const Pile& pile = state.piles[p];
        for (int i = 0; i < kDeckSize && pile.cards[i] != kNoCard; ++i)
            put(pile.cards[i]);
        // The end byte keeps different splits apart: hands {5, 9} and {} give 5 9 FF FF, while {5}
        // and {9} give 5 FF 9 FF.
        put(0xFF);
    }
    std::uint64_t hash = 0;
    for (std::size_t i = 0; i + 8 <= entry.position.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, entry.position.data() + i, 8);
        hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
        hash ^= hash >> 29;
    }
    entry.hash = hash;

    const bool seen = std::any_of(seen_.begin(), seen_.end(), [&](const Entry& e) {
        // The hash rules out most entries cheaply; the bytes decide, so colliding hashes make no
        // false repeat.
        return e.hash == entry.hash && e.position == entry.position;
    });
    if (!seen) seen_.push_back(entry);
    return seen;
}

}  // namespace kurpalotti
