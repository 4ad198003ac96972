// A game kept across the program's end: the game as it can be put back, the result of a deal as
// the statistics count it, and the journal the game reports both to. The journal that keeps them
// in files is the program's (src/saved); the game itself only says when.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "game/deal_log.h"
#include "game/deal_position.h"
#include "piles/random.h"
#include "settings/settings.h"

namespace kurpalotti {

// The level a computer seat plays at, as stored: the classic strategy, the strong player, the
// easy one (their players are in src/ai). Any other stored value plays the classic way.
inline constexpr std::int16_t kLevelClassic = 0;
inline constexpr std::int16_t kLevelStrong = 1;
inline constexpr std::int16_t kLevelEasy = 2;
inline constexpr std::int16_t kHighestLevel = kLevelEasy;

// Scores and deals of a game are counted up to this and no further.
inline constexpr std::int32_t kMostCount = 2'147'483'647;

// The levels of the computer seats 1..3 as they play under these settings.
using ComputerLevels = std::array<std::int16_t, 3>;
ComputerLevels LevelsOf(const FrameSettings& frame);

// Everything that decides how a game goes on from the moment it was saved: after any move of the
// deal (where the seat to move decides next, or the deal has just ended), or at the end of a deal
// with the next deal still to come.
struct SavedGame {
    // The deal as it stands, where its log leads.
    DealPosition position;
    // The deal as its moves, from which the position follows (for a deal's end: the position,
    // without moves).
    DealLog log;
    // Undo has taken back a move of this deal: its result is not counted.
    bool undone = false;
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
    bool undone = false;          // Undo was used in the deal: it is told, but not counted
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
    // A new game has begun: the game kept before is not to be resumed.
    virtual void Discard() {}
    // Waits, at most about a second, until everything told so far is in the files.
    virtual void Flush() {}
    // Where the game could not be saved, once, the first time a save has failed since the start.
    virtual std::optional<std::string> TakeFailure() { return std::nullopt; }
};

// Why a saved game cannot be the position it claims, or nothing when it can: the 52 cards each
// once, seats, places and counts that agree, a generator state that can be put back, a log whose
// every move the seat could make and that leads to the position, and, unless a new deal is due,
// a position at a decision or at the deal's end.
std::optional<std::string> FindImpossibleSave(const SavedGame& saved);

// The generator's state as SavedGame keeps it, and back; false when the text is no state a
// generator could be in (or one that would draw only zeros, and hang the shuffle).
std::string RandomText(const Random& random);
bool RandomFromText(const std::string& text, Random& random);

}  // namespace kurpalotti
