// A settings folder of a test's own, and the ways a test looks at what was saved.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <map>
#include <string>

#include "game/game_state.h"
#include "settings/qt_settings_store.h"
#include "settings/settings.h"
#include "support/memory_store.h"
#include "support/settings_io.h"

namespace kurpalotti::testing {

// Points QSettings at a fresh temporary folder, so that no test sees the player's own settings
// or another test's. The path is per process and is read when a store is made.
class SettingsDir {
public:
    SettingsDir() { Use(); }
    void Use() const { qputenv("XDG_CONFIG_HOME", QFile::encodeName(Root())); }
    QString Root() const { return dir_.path(); }
    QString Folder() const { return Root() + QStringLiteral("/Kurpalotti"); }
    QString File() const { return Folder() + QStringLiteral("/Kurpalotti.conf"); }

    // Puts a settings file in place as a player or a damaged disk might have left it.
    void WriteFile(const QByteArray& bytes) const {
        QDir().mkpath(Folder());
        QFile file(File());
        if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    }

private:
    QTemporaryDir dir_;
};

// The texts a save of these settings writes: a whole game's settings in a form that compares
// and prints.
inline std::map<MemoryStore::Address, std::string> SavedTexts(const GameState& game) {
    MemoryStore store;
    testing::SaveFrom(store, game);
    return store.values;
}

// The settings loaded from a copy of the file in a folder of its own. QSettings keeps the files
// it has parsed in a per-process cache, which would answer a second read of the same path from
// memory; a copy is sure to be read from disk. Leaves QSettings pointed at the copy's folder.
inline GameState LoadFromCopy(const QString& file, const SettingsDir& copy) {
    QDir().mkpath(copy.Folder());
    QFile::copy(file, copy.File());
    copy.Use();
    const QtSettingsStore store;
    GameState game;
    testing::LoadInto(store, game);
    return game;
}

inline QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace kurpalotti::testing
