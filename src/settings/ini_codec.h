// The settings file's text and the values in it, in QSettings' INI format, so that files written
// by any version of the game read the same. QSettings itself does the work for anything but
// plain lines: it only ever sees private copies, never the player's file.
//
// Plain lines are sections and keys of letters, digits and "_" whose values QSettings would take
// exactly as they stand (no quotes, escapes, commas, semicolons, control characters or leading
// "@", and well-formed UTF-8). Those are read and written directly, with the same result as
// QSettings, so that a name of megabytes costs a copy instead of a parse.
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

// The values of the file's text. Plain values are views into `text`: keep it while they live.
IniValues DecodeIni(std::string_view text);
// The same through QSettings alone: the reference the plain reading is measured against.
IniValues DecodeIniThroughQSettings(std::string_view text);

// The file's text for these values; nothing when QSettings could not write it.
std::optional<std::string> EncodeIni(const IniValues& values);

// A value as text: a value with no text form (a hand-written "@Rect(...)") has none, and a
// list that an unquoted comma made is joined back as it most likely stood.
std::optional<std::string> TextOf(const IniValue& value);

}  // namespace kurpalotti
