#include "game/pacing.h"

#include <algorithm>
#include <cstdint>

namespace kurpalotti {

namespace {

// a / b rounded to the nearest whole number, halves to even; b > 0.
int RoundDivide(int a, int b) {
    const bool negative = a < 0;
    const int m = negative ? -a : a;
    int q = m / b;
    const int twiceRemainder = 2 * (m % b);
    if (twiceRemainder > b || (twiceRemainder == b && q % 2 == 1)) ++q;
    return negative ? -q : q;
}

}  // namespace

// The halved time is held in 16 bits, as every time of the game is.
int PauseMilliseconds(int baseTime, bool debugMode, int speed) {
    int time = static_cast<std::int16_t>(baseTime);
    if (debugMode) time = static_cast<std::int16_t>(RoundDivide(time, 2));
    return std::max(0, RoundDivide(time, std::max(1, speed)));
}

}  // namespace kurpalotti
