// The player's settings as they live on disk: the INI file of QSettings' native format,
// $XDG_CONFIG_HOME/Kurpalotti/Kurpalotti.conf (~/.config/... when the variable is unset or not an
// absolute path), with one group per section.
//
// QSettings only turns text into values and back, on private copies: the file itself is read and
// replaced by safe_file.h, so that nothing in its place can hang the game and a save never leaves
// it half-written.
#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>
#include <string>
#include <string_view>

#include "files/safe_file.h"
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
    QVariantMap values_;   // every key of the file as read, with what has been written over it
    QVariantMap written_;  // what has been written since the store was made
    // The file that values_ holds, as it was when read or saved: while it stands unchanged a
    // save need not read it again.
    std::optional<files::FileIdentity> known_;
};

// The INI text of these keys ("Section/Key" → value) as QSettings writes it, and back.
// Exposed for tests; nothing on the player's disk is touched.
std::optional<QByteArray> EncodeSettings(const QVariantMap& values);
QVariantMap DecodeSettings(const QByteArray& text);

}  // namespace kurpalotti
