/*
 * Moves cards between piles of the game state and shows each step on the table view. TransferTop
 * and PlayMarked alternate changes to the piles with draws, and pump events around each step
 * because Pause only sleeps. Pause reads Speed and debugMode at each call, so a changed setting
 * counts from the next pause on.
 */
#include "piles/transfers.h"

#include <algorithm>

#include "game/game_state.h"
#include "game/table_view.h"

namespace kurpalotti {

namespace {

// a / b rounded to the nearest whole number, halves to even; b > 0.
int RoundDivide(int a, int b) {
    const bool negative = a < 0;
    const int m = negative ? -a : a;
    int q = m / b;
    const int twiceRemainder = 2 * (m % b);
    // A tie goes to the even quotient: 5 / 2 stays at 2, while 7 / 2 goes from 3 to 4.
    if (twiceRemainder > b || (twiceRemainder == b && q % 2 == 1)) ++q;
    return negative ? -q : q;
}

}  // namespace

int PauseMilliseconds(int baseTime, bool debugMode, int speed) {
    // The base is cut to 16 bits first, so 40000 becomes -25536 and ends as 0. With 250, debug and
    // Speed 2 the steps are 125, then 62.5, rounded to 62.
    int time = static_cast<std::int16_t>(baseTime);
    if (debugMode) time = static_cast<std::int16_t>(RoundDivide(time, 2));
    return std::max(0, RoundDivide(time, std::max(1, speed)));
}

void Pause(const GameState& game, TableView& view, int baseTime) {
    view.Sleep(PauseMilliseconds(baseTime, game.frame.debugMode, game.frame.Speed));
}

void TransferTop(GameState& game, TableView& view, int from, int to, int n, bool sortDestination) {
    for (int i = 0; i < n; ++i) {
        view.PumpEvents();
        MoveTop(game.piles[from], game.piles[to], 1);
        view.PumpEvents();
        Pause(game, view, kPauseCardStep);
        view.PumpEvents();
        view.DrawPile(from);
        view.PumpEvents();
        Pause(game, view, kPauseCardStep);
        view.PumpEvents();
        // Sorting comes before the draw, so that the draw shows the card in its sorted place.
        if (sortDestination) SortPile(game.piles[to]);
        view.PumpEvents();
        view.DrawPile(to);
        view.PumpEvents();
    }
}

void PlayMarked(GameState& game, TableView& view, int from, int to, Rank firstRank) {
    Pause(game, view, kPausePlay);
    view.PumpEvents();
    view.DrawPile(from);
    view.PumpEvents();
    MoveSelection(game.piles[from], game.piles[to], firstRank);
    view.PumpEvents();
    Pause(game, view, kPausePlay);
    view.PumpEvents();
    view.DrawPile(from);
    view.PumpEvents();
    Pause(game, view, kPauseCardStep);
    view.PumpEvents();
    view.DrawPile(to);
    view.PumpEvents();
}

void MoveSelection(Pile& source, Pile& destination, Rank firstRank) {
    if (firstRank > 0) MoveMarked(source, destination, kSelected, firstRank);
    // The cards of firstRank have left the source by now, so rank 0, which stands for any rank,
    // takes just the rest.
    MoveMarked(source, destination, kSelected, 0);
}

}  // namespace kurpalotti
