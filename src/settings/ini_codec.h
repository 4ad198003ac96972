// The settings file's text and the values in it, in QSettings' INI format, so that files written
// by any version of the game read the same. QSettings itself does the work for anything but
// plain lines: it reads the text from memory (an anonymous in-memory file, in no folder that
// could be full or be left behind by a kill), and writes into a scratch file beside the
// player's file, named so that the next save clears it away should the game be killed.
//
// Plain lines are sections and keys of letters, digits and "_" whose values QSettings would take
// exactly as they stand (no quotes, escapes, commas, semicolons, control characters or leading
// "@"). Those are read and written directly, with the same result as QSettings, so that a name
// of megabytes costs a copy instead of a parse. Bytes that are not UTF-8 in a plain value are
// kept as they are, where QSettings would turn them into U+FFFD: a name stays byte for byte what
// the player put in the file.
#pragma once

#include <QString>
#include <QVariant>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace kurpalotti {

// One stored value: text (UTF-8) written by the game, text read plainly (a view into the file's
// text, which whoever decoded it keeps), or a value as QSettings decoded it from a line that was
// not plain.
using IniValue = std::variant<std::string, std::string_view, QVariant>;
using IniValues = std::map<QString, IniValue>;  // "Section/Key" → value

// The values of the file's text; nothing when the text could not be handed to QSettings (no
// memory). Plain values are views into `text`: keep it while they live.
std::optional<IniValues> DecodeIni(std::string_view text);
// The same through QSettings alone: the reference the plain reading is measured against.
std::optional<IniValues> DecodeIniThroughQSettings(std::string_view text);

// The file's text for these values; nothing when QSettings could not write it. QSettings writes
// into a new file whose path begins with `scratch` (created, read and removed again).
std::optional<std::string> EncodeIni(const IniValues& values, const std::string& scratch);

// A value as text: a value with no text form (a hand-written "@Rect(...)") has none, and a
// list that an unquoted comma made is joined back as it most likely stood.
std::optional<std::string> TextOf(const IniValue& value);

}  // namespace kurpalotti
