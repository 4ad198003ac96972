// A game state's settings read from and written to a store, as the game does it at start-up and
// at a save.
#pragma once

#include "game/game_state.h"
#include "settings/settings.h"
#include "settings/settings_store.h"

namespace kurpalotti::testing {

inline void LoadInto(const SettingsStore& store, GameState& state) {
    TakeSettings(state, LoadSettings(store));
}

inline SaveOutcome SaveFrom(SettingsStore& store, const GameState& state) {
    return SaveSettings(store, SettingsOf(state));
}

}  // namespace kurpalotti::testing
