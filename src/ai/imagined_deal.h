// Deals a seat can imagine: every card it cannot see is shuffled among the places it cannot see
// into, keeping each pile's size and every card it knows where it lies. Each imagined deal is a
// whole DealPosition that the engine can play on to the end.
#pragma once

#include <cstdint>

#include "ai/seat_view.h"
#include "game/deal_position.h"

namespace kurpalotti::ai {

// The strong player's own random numbers (SplitMix64): small, fast, the same on every platform,
// and apart from the game's generator, so that the deals dealt never depend on its use.
class SearchRandom {
public:
    explicit SearchRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A uniform value in 0..n-1 (n small: the bias is below 2^-50).
    int Below(int n) { return static_cast<int>((Next() >> 11) % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t state_;
};

// One of the seat's imaginable deals, drawn at random, into `deal`. The seat to move is the
// seat of the view; the record of positions passed starts empty, since what was passed is
// not the seat's to know.
void ImagineDeal(const SeatView& view, SearchRandom& random, DealPosition& deal);

}  // namespace kurpalotti::ai
