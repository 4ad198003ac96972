// The game's one random generator: uniform values in [0, 1), seeded once.
// The engine is fixed (mt19937) and the value is built from its raw output, so a seed gives
// the same deal with every compiler and standard library.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <random>
#include <type_traits>

namespace kurpalotti {

// mt19937 kept as libstdc++ keeps std::mt19937, so that the numbers drawn, the state and the
// text it is written as and read from are the same, word for word: 624 words of
// std::uint_fast32_t (a 64-bit word, of which the engine itself only ever fills 32 bits) and the
// place of the next word. The one difference is the twist: libstdc++ branches on the lowest bit
// of every word, a coin toss the processor guesses wrong half the time; here it is a mask.
class Mt19937 {
public:
    using Word = std::uint_fast32_t;
    static_assert(std::is_same_v<Word, std::mt19937::result_type>);
    static constexpr std::size_t kWords = 624;

    explicit Mt19937(Word seed) { Seed(seed); }

    void Seed(Word seed) {
        x_[0] = seed & 0xFFFFFFFFu;
        for (std::size_t i = 1; i < kWords; ++i) {
            Word word = x_[i - 1];
            word ^= word >> 30;
            word *= 1812433253u;
            word += i;
            x_[i] = word & 0xFFFFFFFFu;
        }
        p_ = kWords;
    }

    Word operator()() {
        if (p_ >= kWords) Twist();
        return Temper(x_[p_++]);
    }

    // (draw * n) >> 32 of draw after draw, each handed to `take` until it returns false: the
    // same values as drawing one at a time, and the engine left where those draws leave it. The
    // values are worked out a block at a time, a loop with nothing to wait for between its
    // steps, and only handed out one by one.
    template <class Take>
    void DrawScaled(std::uint32_t n, Take&& take) {
        constexpr std::size_t kBlock = 32;
        std::array<std::uint32_t, kBlock> block;
        for (;;) {
            if (p_ >= kWords) Twist();
            const std::size_t start = p_;
            const std::size_t count = kWords - start < kBlock ? kWords - start : kBlock;
            for (std::size_t k = 0; k < count; ++k)
                block[k] = static_cast<std::uint32_t>((Temper(x_[start + k]) * n) >> 32);
            for (std::size_t k = 0; k < count; ++k) {
                if (!take(block[k])) {
                    p_ = start + k + 1;
                    return;
                }
            }
            p_ = start + count;
        }
    }

    // The state as libstdc++ writes and reads std::mt19937: each word in decimal followed by a
    // blank, then the place; read back with the same flags.
    template <class Char, class Traits>
    friend std::basic_ostream<Char, Traits>& operator<<(std::basic_ostream<Char, Traits>& out,
                                                        const Mt19937& engine) {
        using Base = std::basic_ios<Char, Traits>;
        const typename Base::fmtflags flags = out.flags();
        const Char fill = out.fill();
        const Char space = out.widen(' ');
        out.flags(Base::dec | Base::fixed | Base::left);
        out.fill(space);
        for (std::size_t i = 0; i < kWords; ++i)
            out << engine.x_[i] << space;
        out << engine.p_;
        out.flags(flags);
        out.fill(fill);
        return out;
    }
    template <class Char, class Traits>
    friend std::basic_istream<Char, Traits>& operator>>(std::basic_istream<Char, Traits>& in,
                                                        Mt19937& engine) {
        using Base = std::basic_ios<Char, Traits>;
        const typename Base::fmtflags flags = in.flags();
        in.flags(Base::dec | Base::skipws);
        for (std::size_t i = 0; i < kWords; ++i)
            in >> engine.x_[i];
        in >> engine.p_;
        in.flags(flags);
        return in;
    }

private:
    static constexpr std::size_t kShift = 397;
    static constexpr Word kUpper = ~Word{} << 31;  // of the whole word, as libstdc++ masks it
    static constexpr Word kLower = ~kUpper;
    static constexpr Word kMatrix = 0x9908B0DFu;

    static Word Temper(Word z) {
        z ^= (z >> 11) & 0xFFFFFFFFu;
        z ^= (z << 7) & 0x9D2C5680u;
        z ^= (z << 15) & 0xEFC60000u;
        z ^= z >> 18;
        return z;
    }

    static Word Next(Word far, Word word, Word following) {
        const Word y = (word & kUpper) | (following & kLower);
        return far ^ (y >> 1) ^ ((Word{0} - (y & 1)) & kMatrix);
    }

    void Twist() {
        std::size_t k = 0;
        for (; k < kWords - kShift; ++k)
            x_[k] = Next(x_[k + kShift], x_[k], x_[k + 1]);
        for (; k < kWords - 1; ++k)
            x_[k] = Next(x_[k + kShift - kWords], x_[k], x_[k + 1]);
        x_[kWords - 1] = Next(x_[kShift - 1], x_[kWords - 1], x_[0]);
        p_ = 0;
    }

    std::array<Word, kWords> x_;
    std::size_t p_ = kWords;
};

class Random {
public:
    explicit Random(std::uint32_t seed = 0) : engine_(seed) {}
    void Seed(std::uint32_t seed) { engine_.Seed(seed); }
    // A uniform value in [0, 1) with 32 bits of resolution.
    double Next() { return static_cast<double>(engine_()) * (1.0 / 4294967296.0); }
    // floor(Next() * n) for 0 < n <= 2^21, from the same draw: the product of the 32-bit value and
    // n is exact in a double, so whole numbers give it bit for bit.
    int Below(int n) {
        return static_cast<int>(
            (static_cast<std::uint64_t>(engine_()) * static_cast<unsigned>(n)) >> 32);
    }
    // Below(n) again and again, each value handed to `take(int)` until it returns false: the
    // same values, and the generator left where as many calls of Below leave it.
    template <class Take>
    void DrawBelow(int n, Take&& take) {
        engine_.DrawScaled(static_cast<std::uint32_t>(n), [&take](std::uint32_t value) {
            return take(static_cast<int>(value));
        });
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
    Mt19937 engine_;
};

}  // namespace kurpalotti
