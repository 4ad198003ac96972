// A game kept across the program's end: the game as it can be put back, the result of a deal as
// the statistics count it, and the journal the game reports both to. The journal that keeps them
// in files is the program's (src/saved); the game itself only says when.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "game/deal_position.h"
#include "piles/random.h"
#include "settings/settings.h"

namespace kurpalotti {

// The level a computer seat plays at: any stored value but the strong one plays the classic way.
inline constexpr std::int16_t kLevelClassic = 0;
inline constexpr std::int16_t kLevelStrong = 1;

// The levels of the computer seats 1..3 as they play under these settings.
using ComputerLevels = std::array<std::int16_t, 3>;
ComputerLevels LevelsOf(const FrameSettings& frame);

// Everything that decides how a game goes on from the moment it was saved: at the human's move,
// or at the end of a deal with the next deal still to come.
struct SavedGame {
    DealPosition position;
    std::array<std::int32_t, 4> scores{};
    RuleSettings rules;
    ComputerLevels levels{};
    bool newDealPending = false;  // saved at a deal's end: the next deal is dealt on resuming
    std::string random;           // the random generator's state as text
    std::uint64_t gameId = 0;     // tells one game from another; never 0
    std::int32_t dealsEnded = 0;  // deals of this game scored so far
};

// A deal that ended outside demo mode, as the statistics count it.
struct DealResult {
    std::array<int, 4> places{};  // 1..4 by seat
    ComputerLevels levels{};
    std::uint64_t gameId = 0;
    std::int32_t dealNumber = 0;  // 1 for the game's first deal
};

// What the game tells whoever keeps its record. Every hook does nothing unless overridden.
class GameJournal {
public:
    virtual ~GameJournal() = default;
    // The game kept at the last run's end, asked once at the start.
    virtual std::optional<SavedGame> Load() { return std::nullopt; }
    // The game as it stands: the one to resume should the program end now.
    virtual void Save(const SavedGame&) {}
    // A deal has ended; told before the Save of that moment, so that a deal played again after
    // an end in between is known by its game and number.
    virtual void DealEnded(const DealResult&) {}
    // A new game (or a demo) has begun: the game kept before is not to be resumed.
    virtual void Discard() {}
};

// Why a saved game cannot be the position it claims, or nothing when it can: the 52 cards each
// once, seats, places and counts that agree, a generator state that can be put back, and, unless
// a new deal is due, a position where the human is to move and can.
std::optional<std::string> FindImpossibleSave(const SavedGame& saved);

// The generator's state as SavedGame keeps it, and back; false when the text is no state a
// generator could be in (or one that would draw only zeros, and hang the shuffle).
std::string RandomText(const Random& random);
bool RandomFromText(const std::string& text, Random& random);

}  // namespace kurpalotti
