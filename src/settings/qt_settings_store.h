// The player's settings as they live on disk: the INI file of QSettings' native format,
// $XDG_CONFIG_HOME/Kurpalotti/Kurpalotti.conf (~/.config/... when the variable is unset or not an
// absolute path), with one group per section.
//
// The file itself is read and replaced by safe_file.h, so that nothing in its place can hang the
// game and a save never leaves it half-written; ini_codec.h turns its text into values and back.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "files/safe_file.h"
#include "settings/ini_codec.h"
#include "settings/settings_store.h"

namespace kurpalotti {

class QtSettingsStore final : public SettingsStore {
public:
    // Reads the whole file at once; `file` defaults to the player's settings file.
    explicit QtSettingsStore(QString file = DefaultFile());

    static QString DefaultFile();
    QString file() const { return file_; }

    std::optional<std::string> Read(std::string_view section, std::string_view key) const override;
    void Write(std::string_view section, std::string_view key, std::string_view text) override;
    // Replaces the file by its present keys with the written ones over them.
    SaveOutcome Commit() override;

private:
    QString file_;
    std::string text_;   // the file's text as read: plain values are views into it
    IniValues values_;   // every key of the file as read, with what has been written over it
    IniValues written_;  // what has been written since the store was made
    // The file that values_ holds, as it was when read or saved: while it stands unchanged a
    // save need not read it again.
    std::optional<files::FileIdentity> known_;
};

}  // namespace kurpalotti
