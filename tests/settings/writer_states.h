// The two settings that settings_writer saves in turn, forever, until it is killed. They differ
// in every key and in the file's length, so that a file mixing them, or cut short, shows.
#pragma once

#include <string>

#include "game/game_state.h"

namespace kurpalotti::testing {

inline GameState LoopState(int which) {
    GameState game;
    for (int seat = 0; seat < 4; ++seat) {
        const std::size_t length = which == 0 ? 200000 : 150000;
        game.pileTitles[seat] = std::string(length, which == 0 ? 'a' : 'b') + std::to_string(seat);
        game.frame.AI[seat] = static_cast<std::int16_t>(which == 0 ? seat : -seat);
    }
    game.frame.CardBack = which == 0 ? 54 : 60;
    game.frame.debugMode = which == 1;
    game.frame.Language = which == 0 ? 0 : 1;
    game.frame.Sound = which == 0;
    game.frame.Speed = which == 0 ? 3 : 8;
    game.rules.GameType = which == 0 ? 1 : 2;
    game.rules.DeucesWild = which == 1;
    game.rules.Only10s = which == 0;
    game.rules.RoyalsAfter = which == 0 ? 8 : 9;
    game.rules.RoyalsCanOpen = which == 1;
    return game;
}

}  // namespace kurpalotti::testing
