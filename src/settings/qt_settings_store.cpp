#include "settings/qt_settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

QString HomeFolder() {
    const QString home = qEnvironmentVariable("HOME");
    return QDir::isAbsolutePath(home) ? home : QDir::homePath();
}

std::string PathOf(const QString& file) {
    return QFile::encodeName(file).toStdString();
}

}  // namespace

// The XDG rules: a relative XDG_CONFIG_HOME is no folder at all, and the default one is used.
QString QtSettingsStore::DefaultFile() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(config)) config = HomeFolder() + QStringLiteral("/.config");
    return config + QStringLiteral("/Kurpalotti/Kurpalotti.conf");
}

// An unreadable file, a folder or FIFO in its place, or garbage in it all read as a store
// without the key; the caller then uses the key's default.
QtSettingsStore::QtSettingsStore(QString file) : file_(std::move(file)) {
    files::ReadResult read = files::ReadWhole(PathOf(file_), kLargestFile);
    if (read.status == files::ReadStatus::Ok) {
        text_ = std::move(read.bytes);
        std::optional<IniValues> values = DecodeIni(text_);
        fileRead_ = values.has_value();
        if (values) values_ = std::move(*values);
        known_ = read.identity;
    } else {
        fileRead_ = read.status != files::ReadStatus::Unreadable &&
                    read.status != files::ReadStatus::TooLarge;
    }
}

// A key stored empty gives "", an absent one nothing.
std::optional<std::string> QtSettingsStore::Read(std::string_view section,
                                                 std::string_view key) const {
    const auto found = values_.find(KeyPath(section, key));
    if (found == values_.end()) return std::nullopt;
    return TextOf(found->second);
}

void QtSettingsStore::Write(std::string_view section, std::string_view key, std::string_view text) {
    const QString path = KeyPath(section, key);
    written_[path] = std::string(text);
    values_[path] = std::string(text);
}

// Keys the game does not know, or that the player edited in the file while the game ran, are
// kept as the file holds them now.
// A file that cannot be read now (made unreadable while the game ran, say by a run as root) is
// left as it is, and so is one that could not be read at the start.
SaveOutcome QtSettingsStore::Commit() {
    SaveOutcome outcome;
    outcome.file = file_.toStdString();
    if (!fileRead_ || kept_) {
        outcome.withheld = true;
        return outcome;
    }
    const std::string path = PathOf(file_);
    if (!known_ || files::Identify(path) != *known_) {
        files::ReadResult now = files::ReadWhole(path, kLargestFile);
        if (now.status == files::ReadStatus::NotAFile) {
            outcome.problem = SaveProblem::NotAFile;
            return outcome;
        }
        std::optional<IniValues> fresh;  // views into the new text, kept below
        if (now.status == files::ReadStatus::Ok) fresh = DecodeIni(now.bytes);
        if (now.status == files::ReadStatus::Unreadable ||
            now.status == files::ReadStatus::TooLarge ||
            (now.status == files::ReadStatus::Ok && !fresh)) {
            outcome.problem = SaveProblem::Failed;
            outcome.unread = true;
            return outcome;
        }
        if (fresh) {
            values_ = std::move(*fresh);
            text_ = std::move(now.bytes);
        } else {
            values_.clear();
        }
        for (const auto& [key, value] : written_)
            values_[key] = value;
    }
    const std::string folder = QFileInfo(file_).path().toStdString();
    if (const SaveProblem made = files::MakeFolders(folder); made != SaveProblem::None) {
        outcome.problem = made;
        return outcome;
    }
    const std::optional<std::string> text = EncodeIni(values_, path + ".save-");
    if (!text) {
        outcome.problem = SaveProblem::Failed;
        return outcome;
    }
    outcome.problem = files::ReplaceWhole(path, *text, files::kLockWait, lock_);
    known_ = outcome.ok() ? std::optional(files::Identify(path)) : std::nullopt;
    return outcome;
}

}  // namespace kurpalotti
