// Tests lay out positions, settings and scores directly, where the window may only read them.
#pragma once

#include "game/game.h"

namespace kurpalotti {

struct GameTestAccess {
    static GameState& State(Game& game) { return game.state_; }
};

namespace testing {

// The game's state, open to the test.
inline GameState& Writable(Game& game) {
    return GameTestAccess::State(game);
}
inline const GameState& Writable(const Game& game) {
    return game.state();
}

}  // namespace testing
}  // namespace kurpalotti
