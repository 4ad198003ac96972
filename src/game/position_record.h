// The positions a deal has passed through, to notice a deal that goes round for ever: with
// every move decided by the position, a position seen twice will come again and again.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/game_state.h"

namespace kurpalotti {

class PositionRecord {
public:
    PositionRecord() { seen_.reserve(1024); }
    // Records the position of the seat to move and the cards of the hands, the Deck and the
    // TablePile in slot order; true when it was recorded before.
    bool SeenBefore(const GameState& state);
    void Clear() { seen_.clear(); }

private:
    // The seat, then each pile's cards followed by an end byte: at most 1 + 52 + 6 bytes,
    // padded to whole 8-byte words for hashing.
    using Position = std::array<std::uint8_t, 64>;
    struct Entry {
        std::uint64_t hash;
        Position position;
    };
    std::vector<Entry> seen_;
};

}  // namespace kurpalotti
