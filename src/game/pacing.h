// The pace of the table: every pause of the game is a base time, scaled by the player's speed.
#pragma once

namespace kurpalotti {

// The base times of the game's pauses, in milliseconds before Speed and Debug scale them.
inline constexpr int kPauseCardStep = 250;  // twice per card moved; before a play is shown
inline constexpr int kPauseBurn = 750;      // before and after the table burns
inline constexpr int kPauseTurn = 1000;     // after the next seat is announced
inline constexpr int kPausePlay = 1500;     // around a play; after the shuffle; a failed try
inline constexpr int kPauseRefused = 1600;  // while a refused card flashes

// Milliseconds that a pause of `baseTime` sleeps: halved under Debug, then divided by Speed,
// each rounded to the nearest whole number with halves to even. A Speed below 1 counts as 1.
int PauseMilliseconds(int baseTime, bool debugMode, int speed);

}  // namespace kurpalotti
