// The values that persist between runs, and the four operations that move them between the
// store and the game state.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "settings/settings_store.h"

namespace kurpalotti {

struct GameState;

// The frame's preferences. The seat names live in GameState::pileTitles.
struct FrameSettings {
    std::array<std::int16_t, 4> AI{};  // stored per seat; nothing in the game reads them
    std::int16_t CardBack = 54;        // back design for face-down cards
    bool debugMode = false;            // stored as Debug: face-up computer hands, halved pauses
    std::int16_t Language = 0;         // 0 Finnish, 1 English possessives, other: names unchanged
    bool Sound = true;                 // beep on a refused card
    std::int16_t Speed = 5;            // 1..10, divides every pause
};

// The rule values; their meaning is in game/legality.h.
struct RuleSettings {
    std::int16_t GameType = 0;  // 0 Kurpalotti, 1 Valekurpalotti, 2 Espanjalainen kurpalotti
    bool DeucesWild = true;
    bool Only10s = false;
    std::int16_t RoyalsAfter = 7;
    bool RoyalsCanOpen = true;
};

void LoadFrameSettings(const SettingsStore& store, GameState& game);
void SaveFrameSettings(SettingsStore& store, const GameState& game);
// Loads the frame's values, the fixed titles of piles 4..6 and the rule values. It touches no
// window: the start-up, right after it, sets the check mark of the sound menu item from
// frame.Sound and refreshes the rules panel (shown only in the debug view).
// A value that cannot be read takes its key's default, and so does a game type outside 0..2
// or a speed outside 1..10; an empty name stays empty, the default being only for an absent key.
void LoadRules(const SettingsStore& store, GameState& game);
// Writes all 18 keys, changed or not, and commits them as one whole; says whether they reached
// lasting storage.
SaveOutcome SaveRules(SettingsStore& store, const GameState& game);

// What the player is told when a save failed: which file, and why.
std::string SaveFailedText(const SaveOutcome& outcome);

}  // namespace kurpalotti
