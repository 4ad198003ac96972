#include "settings/ini_codec.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QMetaType>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>

#include "files/safe_file.h"
#include "text/utf8.h"

namespace kurpalotti {

namespace {

bool IsWordByte(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsWord(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsWordByte);
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool IsPlainValue(std::string_view value) {
    if (!value.empty() && (value.front() == '@' || value.front() == ' ' || value.back() == ' '))
        return false;
    for (const char c : value) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7f || c == '"' || c == '\\' || c == ',' || c == ';') return false;
    }
    return utf8::IsWellFormed(value);
}

// A "Section/Key" path the plain lines can hold.
bool SplitPlainPath(const QString& path, std::string& section, std::string& key) {
    const qsizetype slash = path.indexOf(u'/');
    if (slash < 0 || path.indexOf(u'/', slash + 1) >= 0) return false;
    section = path.first(slash).toStdString();
    key = path.sliced(slash + 1).toStdString();
    return IsWord(section) && IsWord(key) &&
           QString::fromStdString(section).compare(QStringLiteral("General"),
                                                   Qt::CaseInsensitive) != 0;
}

// The file line by line, or nothing as soon as a line is more than blank, a section or a plain
// key. QSettings' own rules for these lines: blanks around keys and values do not count, a later
// key replaces an earlier one, and a section named again goes on where it was.
std::optional<IniValues> DecodePlainLines(std::string_view text) {
    IniValues values;
    std::string section;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find('\r') != std::string_view::npos) return std::nullopt;
        line = Trimmed(line);
        if (line.empty()) continue;
        if (line.front() == '[') {
            if (line.back() != ']' || !IsWord(line.substr(1, line.size() - 2))) return std::nullopt;
            section = line.substr(1, line.size() - 2);
            if (QString::fromStdString(section).compare(QStringLiteral("General"),
                                                        Qt::CaseInsensitive) == 0)
                return std::nullopt;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || section.empty()) return std::nullopt;
        const std::string_view key = Trimmed(line.substr(0, equals));
        const std::string_view value = Trimmed(line.substr(equals + 1));
        if (!IsWord(key) || !IsPlainValue(value)) return std::nullopt;
        values[QString::fromStdString(section + '/' + std::string(key))] = value;
    }
    return values;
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

std::optional<QString> QtTextOf(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QStringList>()) {
        return value.toStringList().join(QStringLiteral(", "));
    }
    if (value.metaType() == QMetaType::fromType<QVariantList>()) {
        QStringList parts;
        for (const QVariant& part : value.toList()) {
            std::optional<QString> text = QtTextOf(part);
            if (!text) return std::nullopt;
            parts.append(*text);
        }
        return parts.join(QStringLiteral(", "));
    }
    QVariant text = value;
    if (!text.isValid() || !text.convert(QMetaType::fromType<QString>())) return std::nullopt;
    return text.toString();
}

}  // namespace

std::optional<std::string> TextOf(const IniValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* view = std::get_if<std::string_view>(&value)) {
        std::string text;
        files::ReserveLarge(text, view->size());
        text.append(*view);
        return text;
    }
    const std::optional<QString> text = QtTextOf(std::get<QVariant>(value));
    if (!text) return std::nullopt;
    return text->toStdString();
}

IniValues DecodeIni(std::string_view text) {
    if (std::optional<IniValues> plain = DecodePlainLines(text)) return std::move(*plain);
    return DecodeIniThroughQSettings(text);
}

IniValues DecodeIniThroughQSettings(std::string_view text) {
    IniValues values;
    if (text.empty()) return values;
    std::optional<QTemporaryDir> scratch = ScratchFolder();
    if (!scratch) return values;
    const QString path = scratch->filePath(QStringLiteral("settings.conf"));
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) ||
            out.write(text.data(), static_cast<qint64>(text.size())) !=
                static_cast<qint64>(text.size()))
            return values;
    }
    const QSettings settings(path, QSettings::IniFormat);
    for (const QString& key : settings.allKeys()) {
        // A key with an empty part ("Rules/RoyalsCanOpen//") is looked up as the key without it,
        // so written back it would shadow the real one when the file is read again: the game
        // has no such key, and it is dropped.
        if (key.contains(QStringLiteral("//")) || key.endsWith(u'/') || key.startsWith(u'/'))
            continue;
        values[key] = settings.value(key);
    }
    return values;
}

std::optional<std::string> EncodeIni(const IniValues& values) {
    // Plain values are written directly, section by section; the paths come sorted, so each
    // section's keys stand together.
    std::string plain;
    std::string section, key, previous;
    bool allPlain = true;
    for (const auto& [path, value] : values) {
        if (std::holds_alternative<QVariant>(value) || !SplitPlainPath(path, section, key)) {
            allPlain = false;
            break;
        }
        const std::string_view text = std::holds_alternative<std::string>(value)
                                          ? std::string_view(std::get<std::string>(value))
                                          : std::get<std::string_view>(value);
        if (!IsPlainValue(text)) {
            allPlain = false;
            break;
        }
        if (section != previous) {
            plain += (plain.empty() ? "[" : "\n[") + section + "]\n";
            previous = section;
        }
        plain += key;
        plain += '=';
        plain += text;
        plain += '\n';
    }
    if (allPlain) return plain;

    std::optional<QTemporaryDir> scratch = ScratchFolder();
    if (!scratch) return std::nullopt;
    const QString path = scratch->filePath(QStringLiteral("settings.conf"));
    {
        QSettings settings(path, QSettings::IniFormat);
        for (const auto& [key, value] : values) {
            if (const auto* variant = std::get_if<QVariant>(&value))
                settings.setValue(key, *variant);
            else
                settings.setValue(key, QString::fromStdString(*TextOf(value)));
        }
        settings.sync();
        if (settings.status() != QSettings::NoError) return std::nullopt;
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
    return in.readAll().toStdString();
}

}  // namespace kurpalotti
