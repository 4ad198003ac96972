// Tests lay out positions, settings and scores directly, where the window may only read them.
#pragma once

#include <utility>

#include "game/game.h"

namespace kurpalotti {

struct GameTestAccess {
    static GameState& State(Game& game) { return game.state_; }
    static void ResetDeal(Game& game) { game.ResetDeal(); }
    static void DealCards(Game& game) { game.DealCards(); }
    static void FindOpener(Game& game) { game.FindOpener(); }
    static void EndDeal(Game& game) { game.EndDeal(); }
    static bool PlayTurn(Game& game) { return game.PlayTurn(); }
    // The human is to move in the position as it now stands: the prompt and the input, as the
    // turn engine opens the human's turn.
    static void HumanToMove(Game& game) { game.shown_.HumanToMove(); }
    template <class Act>
    static void OnShownTable(Game& game, Act&& act) {
        auto driver = game.Driver();
        act(driver.engine());
    }
};

namespace testing {

// The game's state, open to the test.
inline GameState& Writable(Game& game) {
    return GameTestAccess::State(game);
}
inline const GameState& Writable(const Game& game) {
    return game.state();
}

// The steps RunGame takes, one at a time: a deal's start (ResetDeal, DealCards, FindOpener), one
// turn (PlayTurn: false when the human is to move or the deal is over) and a deal's end.
inline void ResetDeal(Game& game) {
    GameTestAccess::ResetDeal(game);
}
inline void DealCards(Game& game) {
    GameTestAccess::DealCards(game);
}
inline void FindOpener(Game& game) {
    GameTestAccess::FindOpener(game);
}
inline void EndDeal(Game& game) {
    GameTestAccess::EndDeal(game);
}
inline bool PlayTurn(Game& game) {
    return GameTestAccess::PlayTurn(game);
}
// Hands `act` the window's deal engine, so that a test shows one transfer or move exactly as the
// game shows it: act(DealEngine<...>& engine).
template <class Act>
void OnShownTable(Game& game, Act&& act) {
    GameTestAccess::OnShownTable(game, std::forward<Act>(act));
}

}  // namespace testing
}  // namespace kurpalotti
