// The player's settings as they live on disk: QSettings' native format, which on Linux is the
// INI file $XDG_CONFIG_HOME/Kurpalotti/Kurpalotti.conf (~/.config/... when the variable is
// unset), with one group per section.
#pragma once

#include <QSettings>
#include <optional>
#include <string>
#include <string_view>

#include "settings/settings_store.h"

namespace kurpalotti {

class QtSettingsStore final : public SettingsStore {
public:
    QtSettingsStore();

    std::optional<std::string> Read(std::string_view section, std::string_view key) const override;
    void Write(std::string_view section, std::string_view key, std::string_view text) override;
    // Replaces the file as a whole (a new file renamed over the old one), so that a program
    // killed while saving leaves the previous settings or the new ones, never a mix.
    void Commit() override;

private:
    // Empty when the file's place holds something that is neither a file nor a folder (a FIFO
    // would block the game at start): the game then plays with the defaults and saves nothing.
    std::optional<QSettings> settings_;
};

}  // namespace kurpalotti
