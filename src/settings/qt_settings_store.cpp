// The settings file through QSettings, with the file's odd cases turned into plain text or
// absence.
#include "settings/qt_settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaType>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include "files/safe_file.h"

namespace kurpalotti {

namespace {

// Larger than any settings a player could have made: four names of 10 MB and then some.
constexpr std::size_t kLargestFile = 256u << 20;

QString KeyPath(std::string_view section, std::string_view key) {
    QString path = QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size()));
    path += u'/';
    path += QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
    return path;
}

// One value as text. A value always comes back a string when we wrote it, but a hand-edited
// file may hold other forms: an unquoted comma makes QSettings split the value into a list,
// which is joined back as it most likely stood; and a value starting with "@" may decode to a
// type with no text form, which counts as absent, so that the key takes its default.
std::optional<QString> TextOf(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QStringList>()) {
        return value.toStringList().join(QStringLiteral(", "));
    }
    if (value.metaType() == QMetaType::fromType<QVariantList>()) {
        QStringList parts;
        for (const QVariant& part : value.toList()) {
            std::optional<QString> text = TextOf(part);
            if (!text) return std::nullopt;
            parts.append(*text);
        }
        return parts.join(QStringLiteral(", "));
    }
    QVariant text = value;
    if (!text.isValid() || !text.convert(QMetaType::fromType<QString>())) return std::nullopt;
    return text.toString();
}

// A private folder for QSettings to read and write its copies in: the session's runtime folder
// (memory on most desktops) when there is one, else the temporary folder.
std::optional<QTemporaryDir> ScratchFolder() {
    QStringList places;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime)) places << runtime;
    places << QDir::tempPath();
    for (const QString& place : places) {
        std::optional<QTemporaryDir> dir;
        dir.emplace(place + QStringLiteral("/kurpalotti-XXXXXX"));
        if (dir->isValid()) return dir;
    }
    return std::nullopt;
}

QString HomeFolder() {
    const QString home = qEnvironmentVariable("HOME");
    return QDir::isAbsolutePath(home) ? home : QDir::homePath();
}

files::WriteProblem ProblemOf(files::ReadStatus status) {
    return status == files::ReadStatus::NotAFile ? files::WriteProblem::NotAFile
                                                 : files::WriteProblem::Failed;
}

}  // namespace

std::optional<QByteArray> EncodeSettings(const QVariantMap& values) {
    std::optional<QTemporaryDir> scratch = ScratchFolder();
    if (!scratch) return std::nullopt;
    const QString path = scratch->filePath(QStringLiteral("settings.conf"));
    {
        QSettings settings(path, QSettings::IniFormat);
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            settings.setValue(it.key(), it.value());
        settings.sync();
        if (settings.status() != QSettings::NoError) return std::nullopt;
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
    return in.readAll();
}

QVariantMap DecodeSettings(const QByteArray& text) {
    QVariantMap values;
    if (text.isEmpty()) return values;
    std::optional<QTemporaryDir> scratch = ScratchFolder();
    if (!scratch) return values;
    const QString path = scratch->filePath(QStringLiteral("settings.conf"));
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size()) return values;
    }
    const QSettings settings(path, QSettings::IniFormat);
    for (const QString& key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

// The XDG rules: a relative XDG_CONFIG_HOME is no folder at all, and the default one is used.
QString QtSettingsStore::DefaultFile() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(config)) config = HomeFolder() + QStringLiteral("/.config");
    return config + QStringLiteral("/Kurpalotti/Kurpalotti.conf");
}

// An unreadable file, a folder or FIFO in its place, or garbage in it all read as a store
// without the key; the caller then uses the key's default.
QtSettingsStore::QtSettingsStore(QString file) : file_(std::move(file)) {
    const files::ReadResult read =
        files::ReadWhole(QFile::encodeName(file_).toStdString(), kLargestFile);
    if (read.status == files::ReadStatus::Ok) {
        values_ = DecodeSettings(QByteArray::fromStdString(read.bytes));
        known_ = read.identity;
    }
}

// An absent key comes back from QSettings as an invalid value, a key stored empty as an empty
// string.
std::optional<std::string> QtSettingsStore::Read(std::string_view section,
                                                 std::string_view key) const {
    const std::optional<QString> text = TextOf(values_.value(KeyPath(section, key)));
    if (!text) return std::nullopt;
    return text->toStdString();
}

void QtSettingsStore::Write(std::string_view section, std::string_view key, std::string_view text) {
    const QString value = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    written_.insert(KeyPath(section, key), value);
    values_.insert(KeyPath(section, key), value);
}

// Keys the game does not know, or that the player edited in the file while the game ran, are
// kept as the file holds them now; an unreadable file is replaced by what was read at start.
SaveOutcome QtSettingsStore::Commit() {
    SaveOutcome outcome;
    outcome.file = file_.toStdString();
    const std::string path = QFile::encodeName(file_).toStdString();
    QVariantMap merged = values_;
    if (!known_ || files::Identify(path) != *known_) {
        const files::ReadResult now = files::ReadWhole(path, kLargestFile);
        if (now.status == files::ReadStatus::NotAFile) {
            outcome.problem = ProblemOf(now.status);
            return outcome;
        }
        if (now.status == files::ReadStatus::Ok)
            merged = DecodeSettings(QByteArray::fromStdString(now.bytes));
        else if (now.status == files::ReadStatus::Absent)
            merged.clear();
        for (auto it = written_.constBegin(); it != written_.constEnd(); ++it)
            merged.insert(it.key(), it.value());
    }
    const std::optional<QByteArray> text = EncodeSettings(merged);
    if (!text) {
        outcome.problem = files::WriteProblem::Failed;
        return outcome;
    }
    outcome.problem = files::ReplaceWhole(
        path, std::string_view(text->constData(), static_cast<std::size_t>(text->size())),
        files::kLockWait);
    if (outcome.ok()) {
        values_ = std::move(merged);
        known_ = files::Identify(path);
    }
    return outcome;
}

}  // namespace kurpalotti
