// A settings folder of the test's own, for the tests of the real window and the program.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <map>
#include <string>

namespace kurpalotti::testing {

// The settings file as it lies on disk: "Section/Key" → text, the quotes QSettings puts around
// some values taken off.
inline std::map<std::string, std::string> ParseSettingsFile(const QString& path) {
    std::map<std::string, std::string> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return values;
    QString section;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty()) continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        QString value = QString::fromUtf8(raw).section(u'=', 1);
        if (value.endsWith(u'\r')) value.chop(1);
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"')) {
            value = value.mid(1, value.size() - 2);
            value.replace(QStringLiteral("\\\""), QStringLiteral("\""))
                .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        }
        values[(section + u'/' + line.left(eq).trimmed()).toStdString()] = value.toStdString();
    }
    return values;
}

// A settings folder of the test's own, with the state folder of the saved game and statistics
// inside it. The window's store reads it when the window is made, so make the folder (and Store
// into it) first. Each folder is new, so QSettings never serves a file it has cached for another
// test, and no test resumes another's game.
class SettingsFolder {
public:
    SettingsFolder() {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path()));
        qputenv("XDG_STATE_HOME", QFile::encodeName(state()));
    }
    QString path() const { return dir_.path(); }
    QString state() const { return dir_.path() + QStringLiteral("/state"); }
    QString file() const { return dir_.path() + QStringLiteral("/Kurpalotti/Kurpalotti.conf"); }
    bool Exists() const { return QFile::exists(file()); }
    // Puts a settings file in place, as a player's earlier run (or their editor) left it.
    void Store(const char* ini) const {
        QDir().mkpath(dir_.path() + QStringLiteral("/Kurpalotti"));
        QFile out(file());
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(ini);
    }
    // Puts a copy of another folder's settings file in place.
    bool CopyFrom(const QString& other) const {
        QDir().mkpath(dir_.path() + QStringLiteral("/Kurpalotti"));
        return QFile::copy(other, file());
    }
    QByteArray Bytes() const {
        QFile in(file());
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    std::map<std::string, std::string> Stored() const { return ParseSettingsFile(file()); }

private:
    QTemporaryDir dir_;
};

}  // namespace kurpalotti::testing
