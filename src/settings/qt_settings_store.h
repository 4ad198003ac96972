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

    // False when a file stands there that could not be read (no permission, larger than any
    // settings, no memory to parse it): the game then plays with the defaults and never writes
    // over the file, which may hold everything the player has set.
    bool fileRead() const { return fileRead_; }
    // From now on nothing is written: another copy of the game may be using the file.
    void KeepFile() { kept_ = true; }
    // Saves under this lock of the file's folder, held for the whole run, instead of waiting
    // for it. The lock must outlive the store's saves.
    void SaveUnder(const files::FolderLock* lock) { lock_ = lock; }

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
    bool fileRead_ = true;
    bool kept_ = false;
    const files::FolderLock* lock_ = nullptr;
};

}  // namespace kurpalotti
