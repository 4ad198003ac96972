// The per-user store of settings: text values addressed by section and key.
// The program's own store is QSettings-backed (qt_settings_store.h); tests use a fake.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kurpalotti {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The stored text, or nothing when the key is absent; a key stored empty gives "".
    virtual std::optional<std::string> Read(std::string_view section,
                                            std::string_view key) const = 0;
    // Creates or replaces the value. What is written may be held back until Commit.
    virtual void Write(std::string_view section, std::string_view key, std::string_view text) = 0;
    // Puts everything written so far into lasting storage, as one whole. The outcome is not
    // reported: a store that cannot be written keeps what it had.
    virtual void Commit() {}
};

}  // namespace kurpalotti
