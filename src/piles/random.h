// The game's one random generator: uniform values in [0, 1), seeded once.
// The engine is fixed (mt19937) and the value is built from its raw output, so a seed gives
// the same deal with every compiler and standard library.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <random>

namespace kurpalotti {

class Random {
public:
    explicit Random(std::uint32_t seed = 0) : engine_(seed) {}
    void Seed(std::uint32_t seed) { engine_.seed(seed); }
    // A uniform value in [0, 1) with 32 bits of resolution.
    double Next() { return static_cast<double>(engine_()) * (1.0 / 4294967296.0); }
    // floor(Next() * n) for 0 < n <= 2^21, from the same draw: the product of the 32-bit value and
    // n is exact in a double, so whole numbers give it bit for bit.
    int Below(int n) {
        return static_cast<int>(
            (static_cast<std::uint64_t>(engine_()) * static_cast<unsigned>(n)) >> 32);
    }

    // The whole state as text, as the standard library writes the engine, and back: a saved game
    // goes on drawing exactly the numbers it would have drawn.
    friend std::ostream& operator<<(std::ostream& out, const Random& random) {
        return out << random.engine_;
    }
    friend std::istream& operator>>(std::istream& in, Random& random) {
        return in >> random.engine_;
    }

private:
    std::mt19937 engine_;
};

}  // namespace kurpalotti
