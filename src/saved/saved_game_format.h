// The saved game as a text file: JSON, version 2, the deal kept as its start and its moves; a file
// of version 1, the position at the human's move, is read too (the format is described in
// docs/DESIGN.md).
// Reading it checks everything a damaged or hand-made file could get wrong, down to the position
// being one the game could be in.
#pragma once

#include <QByteArray>
#include <optional>
#include <string>

#include "game/game_journal.h"

namespace kurpalotti::saved {

inline constexpr const char* kSavedGameKind = "Kurpalotti saved game";
inline constexpr int kSavedGameVersion = 2;
inline constexpr int kOldestSavedGameVersion = 1;

QByteArray EncodeSavedGame(const SavedGame& game);

struct DecodedGame {
    std::optional<SavedGame> game;
    std::string problem;  // what was wrong, when there is no game
};
DecodedGame DecodeSavedGame(const QByteArray& bytes);

}  // namespace kurpalotti::saved
