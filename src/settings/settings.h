// The values that persist between runs, and the two operations that move them between the store
// and a plain value the game holds.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "settings/settings_store.h"
#include "text/catalogue.h"

namespace kurpalotti {

// The frame's preferences.
struct FrameSettings {
    std::array<std::int16_t, 4> AI{};  // stored per seat; nothing in the game reads them
    std::int16_t CardBack = 54;        // back design for face-down cards
    bool debugMode = false;            // stored as Debug: face-up computer hands, halved pauses
    std::int16_t Language = 0;         // 0 Finnish, 1 English possessives, other: names unchanged
    bool Sound = true;                 // beep on a refused card
    std::int16_t Speed = 5;            // 1..10, divides every pause
    bool AnimatedCards = true;         // a moved card glides from pile to pile
    bool operator==(const FrameSettings&) const = default;
};

// The rule values; their meaning is in game/legality.h.
struct RuleSettings {
    std::int16_t GameType = 0;  // 0 Kurpalotti, 1 Valekurpalotti, 2 Espanjalainen kurpalotti
    bool DeucesWild = true;
    bool Only10s = false;
    std::int16_t RoyalsAfter = 7;
    bool RoyalsCanOpen = true;
    bool operator==(const RuleSettings&) const = default;
};

// Everything that persists between runs: the seat names and the two groups of values.
struct Settings {
    std::array<std::string, 4> names;  // exactly as stored, of any length, possibly empty
    FrameSettings frame;
    RuleSettings rules;
    bool operator==(const Settings&) const = default;
};

// Reads all 19 keys. A value that cannot be read takes its key's default, and so does a game
// type outside 0..2 or a speed outside 1..10; an empty name stays empty, the default being only
// for an absent key.
Settings LoadSettings(const SettingsStore& store);
// Writes all 19 keys, changed or not, and commits them as one whole; says whether they reached
// lasting storage.
SaveOutcome SaveSettings(SettingsStore& store, const Settings& settings);

// What the player is told when a save failed: which file, and why.
std::string SaveFailedText(const SaveOutcome& outcome, std::int16_t language = kLanguageFinnish);

}  // namespace kurpalotti
