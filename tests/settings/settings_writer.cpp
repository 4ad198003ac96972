// A stand-in for the game's saving, run by the tests as a program of its own, so that the
// settings folder comes from the environment as it does for the game, and so that it can be
// killed in the middle of a save.
//   settings_writer once NAME0 NAME1 NAME2 NAME3   saves the defaults with these names
//   settings_writer loop                           saves two large settings in turn until killed,
//                                                  writing a line to stdout after every save
#include <cstdio>
#include <string_view>

#include "game/game_state.h"
#include "settings/qt_settings_store.h"
#include "settings/settings.h"
#include "support/settings_io.h"
#include "writer_states.h"

int main(int argc, char** argv) {
    using namespace kurpalotti;
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "once" && argc == 6) {
        QtSettingsStore store;
        GameState game;
        testing::LoadInto(store, game);
        for (int seat = 0; seat < 4; ++seat) {
            game.pileTitles[seat] = argv[2 + seat];
        }
        testing::SaveFrom(store, game);
        return 0;
    }
    if (mode == "loop" && argc == 2) {
        QtSettingsStore store;
        const GameState states[2] = {testing::LoopState(0), testing::LoopState(1)};
        for (int which = 0;; which = 1 - which) {
            testing::SaveFrom(store, states[which]);
            std::fputs("saved\n", stdout);
            std::fflush(stdout);
        }
    }
    std::fputs("usage: settings_writer once NAME0 NAME1 NAME2 NAME3 | settings_writer loop\n",
               stderr);
    return 2;
}
