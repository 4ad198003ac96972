// The per-user store of settings: text values addressed by section and key.
// The program's own store is the settings file (qt_settings_store.h); tests use a fake.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "files/safe_file.h"

namespace kurpalotti {

// Why a save did not reach lasting storage.
using SaveProblem = files::WriteProblem;

struct SaveOutcome {
    SaveProblem problem = SaveProblem::None;
    std::string file;  // the file the save was for, to name it to the player
    // The file stands as it was on purpose, and the player was told so when the game started:
    // it could not be read, or another copy of the game may be using it.
    bool withheld = false;
    // The file was changed while the game ran into one the game cannot read, and was left as
    // it is (the save failed).
    bool unread = false;
    bool ok() const { return problem == SaveProblem::None; }
};

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The stored text, or nothing when the key is absent; a key stored empty gives "".
    virtual std::optional<std::string> Read(std::string_view section,
                                            std::string_view key) const = 0;
    // Creates or replaces the value. What is written may be held back until Commit.
    virtual void Write(std::string_view section, std::string_view key, std::string_view text) = 0;
    // Puts everything written so far into lasting storage, as one whole, and says whether it
    // got there. A store that cannot be written keeps what it had.
    virtual SaveOutcome Commit() { return {}; }
};

}  // namespace kurpalotti
