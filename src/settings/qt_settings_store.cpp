// The settings file through QSettings, with the file's odd cases turned into plain text or
// absence.
#include "settings/qt_settings_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QMetaType>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kurpalotti {

namespace {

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

// A save killed right after creating its lock file, before writing its process number into it,
// leaves the lock file empty. QSettings cannot tell whose it is and waits until it is 30 seconds
// old, which would hold the game that long at its next save. The maker of a lock file flocks it
// right after creating it, so an empty one that can be flocked has no living maker.
void RemoveAbandonedLock(const QString& settingsFile) {
    const QByteArray path = QFile::encodeName(settingsFile + QStringLiteral(".lock"));
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && status.st_size == 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        ::unlink(path.constData());
    }
    ::close(fd);
}

}  // namespace

// The application and organisation are both the game's title, which puts the file in a folder
// of its own.
QtSettingsStore::QtSettingsStore() {
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/Kurpalotti/Kurpalotti.conf");
    const QFileInfo info(file);
    if (info.exists() && !info.isFile() && !info.isDir()) return;
    settings_.emplace(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kurpalotti"),
                      QStringLiteral("Kurpalotti"));
}

// An unreadable file, a directory in its place or garbage in it all read as a store without
// the key; the caller then uses the key's default. An absent key comes back from QSettings as an
// invalid value, a key stored empty as an empty string.
std::optional<std::string> QtSettingsStore::Read(std::string_view section,
                                                 std::string_view key) const {
    if (!settings_) return std::nullopt;
    const std::optional<QString> text = TextOf(settings_->value(KeyPath(section, key)));
    if (!text) return std::nullopt;
    return text->toStdString();
}

void QtSettingsStore::Write(std::string_view section, std::string_view key, std::string_view text) {
    if (!settings_) return;
    settings_->setValue(KeyPath(section, key),
                        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

// QSettings saves through QSaveFile: it writes a temporary file beside the old one and renames
// it over it, and by default it never falls back to writing the file in place. When the file
// cannot be written (a read-only folder, a directory in its place) the old one stays as it was
// and the failure is left unreported, as the game does not act on it.
void QtSettingsStore::Commit() {
    if (!settings_) return;
    RemoveAbandonedLock(settings_->fileName());
    settings_->sync();
}

}  // namespace kurpalotti
