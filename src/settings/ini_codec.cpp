#include "settings/ini_codec.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArrayView>
#include <QFile>
#include <QMetaType>
#include <QSettings>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cerrno>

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
    return true;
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

// Whether QSettings reads a line on into the next: it ends inside quotes, or on a backslash that
// escapes the line's end. A backslash escapes whatever byte follows it (an escaped quote opens
// nothing), and a ";" outside quotes starts a comment that runs to the line's end.
bool ReadsOnIntoNextLine(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\') {
            if (++i == line.size()) return true;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ';' && !quoted) {
            return false;
        }
    }
    return quoted;
}

// The plain key lines of a file that is not plain throughout whose values are not UTF-8, by
// "Section/Key": QSettings turns such bytes into U+FFFD, and these are the bytes to put back.
// Only lines in sections of plain names count; after a line that QSettings could read on into
// the next (a continuation, an open quote) nothing more is taken.
std::map<QString, std::string_view> BytesNotUtf8(std::string_view text) {
    std::map<QString, std::string_view> found;
    std::string section;
    bool continued = false;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (continued) return found;
        line = Trimmed(line);
        if (line.empty()) continue;
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            if (!IsWord(section) || QString::fromStdString(section).compare(
                                        QStringLiteral("General"), Qt::CaseInsensitive) == 0)
                section.clear();
            continue;
        }
        const std::size_t equals = line.find('=');
        const std::string_view key =
            Trimmed(line.substr(0, std::min(equals, line.size())));
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : Trimmed(line.substr(equals + 1));
        if (!section.empty() && equals != std::string_view::npos && IsWord(key) &&
            IsPlainValue(value) && line.find('\r') == std::string_view::npos) {
            if (!utf8::IsWellFormed(value))
                found[QString::fromStdString(section + '/' + std::string(key))] = value;
            continue;
        }
        if (ReadsOnIntoNextLine(line)) continued = true;
    }
    return found;
}

// A text with its U+FFFD left out: QSettings and QString::fromUtf8 do not always make as many
// of them from one run of bytes.
QString WithoutReplacements(QString text) {
    return text.remove(QChar(0xfffd));
}

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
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

std::optional<IniValues> DecodeIni(std::string_view text) {
    if (std::optional<IniValues> plain = DecodePlainLines(text)) return plain;
    std::optional<IniValues> values = DecodeIniThroughQSettings(text);
    if (!values) return values;
    for (const auto& [key, bytes] : BytesNotUtf8(text)) {
        const auto read = values->find(key);
        if (read == values->end()) continue;
        const QVariant* variant = std::get_if<QVariant>(&read->second);
        if (variant && variant->metaType() == QMetaType::fromType<QString>() &&
            WithoutReplacements(variant->toString()) ==
                WithoutReplacements(QString::fromUtf8(bytes.data(),
                                                      static_cast<qsizetype>(bytes.size()))))
            read->second = bytes;
    }
    return values;
}

// QSettings reads the text from an anonymous file in memory, through its name in /proc: nothing
// is written to any folder, and nothing outlives the process. QSettings only reads it; a write
// through that name would land elsewhere.
//
// QSettings keeps what it parsed by the file's name, and reads the file again only when its size
// or time has changed; the name of a descriptor comes back, so every file read gets a time of
// its own.
std::optional<IniValues> DecodeIniThroughQSettings(std::string_view text) {
    static std::atomic<long long> reads{0};
    IniValues values;
    if (text.empty()) return values;
    const Descriptor memory{::memfd_create("kurpalotti-settings", MFD_CLOEXEC)};
    if (memory.fd < 0 || !WriteAll(memory.fd, text)) return std::nullopt;
    const timespec stamp{static_cast<time_t>(++reads), 0};
    const timespec times[2] = {stamp, stamp};
    if (::futimens(memory.fd, times) != 0) return std::nullopt;
    const QSettings settings(QStringLiteral("/proc/self/fd/%1").arg(memory.fd),
                             QSettings::IniFormat);
    // A format error still gives every key QSettings could make out, as a player's editor may
    // leave; only a file it could not read at all is no reading.
    if (settings.status() == QSettings::AccessError) return std::nullopt;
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

std::optional<std::string> EncodeIni(const IniValues& values, const std::string& scratch) {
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

    // Plain values that are not UTF-8 are written as they are, after what QSettings writes,
    // which would turn their bytes into U+FFFD; the sections named again go on where they were.
    std::string notUtf8;
    previous.clear();
    for (const auto& [path, value] : values) {
        if (std::holds_alternative<QVariant>(value) || !SplitPlainPath(path, section, key))
            continue;
        const std::string_view text = std::holds_alternative<std::string>(value)
                                          ? std::string_view(std::get<std::string>(value))
                                          : std::get<std::string_view>(value);
        if (!IsPlainValue(text) || utf8::IsWellFormed(text)) continue;
        if (section != previous) {
            notUtf8 += "\n[" + section + "]\n";
            previous = section;
        }
        notUtf8 += key + '=';
        notUtf8 += text;
        notUtf8 += '\n';
    }

    // A name of our own beside the player's file; QSettings adds its lock file and its own
    // new file beside it, with names that begin the same way.
    std::string name = scratch + "XXXXXX";
    const Descriptor made{::mkostemp(name.data(), O_CLOEXEC)};
    if (made.fd < 0) return std::nullopt;
    const QString path = QFile::decodeName(QByteArray::fromStdString(name));
    struct Removed {
        QString path;
        ~Removed() {
            QFile::remove(path);
            QFile::remove(path + QStringLiteral(".lock"));
        }
    } removed{path};
    {
        QSettings settings(path, QSettings::IniFormat);
        for (const auto& [key, value] : values) {
            if (const auto* variant = std::get_if<QVariant>(&value)) {
                settings.setValue(key, *variant);
                continue;
            }
            const std::string text = *TextOf(value);
            if (!utf8::IsWellFormed(text) && SplitPlainPath(key, section, previous) &&
                IsPlainValue(text))
                continue;  // among the lines written as they are
            settings.setValue(key, QString::fromStdString(text));
        }
        settings.sync();
        if (settings.status() != QSettings::NoError) return std::nullopt;
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
    return in.readAll().toStdString() + notUtf8;
}

}  // namespace kurpalotti
