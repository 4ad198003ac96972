// The visible card movements: every card the players see moving goes through TransferTop or
// PlayMarked, which interleave the pile primitives with redraws, pauses and event pumps so the
// table animates at a pace the players can follow while the window stays responsive.
#pragma once

#include "piles/pile.h"

namespace kurpalotti {

struct GameState;
class TableView;

// The base times of the game's pauses, in milliseconds before Speed and Debug scale them.
inline constexpr int kPauseCardStep = 250;  // twice per card moved; before a play is shown
inline constexpr int kPauseBurn = 750;      // before and after the table burns
inline constexpr int kPauseTurn = 1000;     // after the next seat is announced
inline constexpr int kPausePlay = 1500;     // around a play; after the shuffle; a failed try
inline constexpr int kPauseRefused = 1600;  // while a refused card flashes

// Milliseconds that a pause of `baseTime` sleeps: halved under Debug, then divided by Speed,
// each rounded to the nearest whole number with halves to even. A Speed below 1 counts as 1.
int PauseMilliseconds(int baseTime, bool debugMode, int speed);

// Sleeps PauseMilliseconds of the game's settings; processes no window event.
void Pause(const GameState& game, TableView& view, int baseTime);

// Moves the n top cards of pile `from` to pile `to` one at a time, redrawing both piles and
// pausing twice per card, sorting the destination after each card when asked.
void TransferTop(GameState& game, TableView& view, int from, int to, int n, bool sortDestination);

// Shows the selection of pile `from`, moves it onto pile `to` (cards of firstRank first, so
// beneath the others) and shows both piles again.
void PlayMarked(GameState& game, TableView& view, int from, int to, Rank firstRank);

// The selected cards of firstRank (if above 0) go first, then every other selected card.
void MoveSelection(Pile& source, Pile& destination, Rank firstRank);

}  // namespace kurpalotti
