// The levels a computer seat plays at, as stored per seat (AI0..AI3), and their names: the one
// table that the simulator's options, the settings dialog's lists and the rating script read.
// A level is added here, with its player, and nowhere else needs to list it.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "game/game_journal.h"

namespace kurpalotti::ai {

// The stored numbers: 0 the classic strategy, 1 the strong player, 2 the easy one. The number 3
// is kept for a level still to come. Any other value plays as 0.
enum class Level { Classic = kLevelClassic, Strong = kLevelStrong, Easy = kLevelEasy };
inline constexpr int kLevelCount = kHighestLevel + 1;  // the stored numbers in use: 0..2
Level LevelOf(int stored);

struct LevelName {
    Level level;
    std::string_view name;  // as the simulator takes it: lowercase ASCII
};

// The levels that exist, weakest first: the order in which the player is offered them.
std::span<const LevelName> Levels();

// The level of a simulator name or stored number ("easy", "2"); nothing for an unknown name.
// A number is taken as it is stored, an unknown one included (it plays classic).
std::optional<int> StoredLevelNamed(std::string_view text);

// The simulator's name of a stored level ("classic" for any value that plays classic).
std::string_view NameOf(int stored);

}  // namespace kurpalotti::ai
