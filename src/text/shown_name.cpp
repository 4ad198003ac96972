#include "text/shown_name.h"

#include "text/utf8.h"

namespace kurpalotti {

std::string ShownName(std::string_view name) {
    // A byte is at most one character, so a short name needs no counting at all.
    if (name.size() <= kShownNameLength) return std::string(name);
    if (utf8::PrefixLength(name, kShownNameLength) == name.size()) return std::string(name);
    std::string shown(name.substr(0, utf8::PrefixLength(name, kShownNameLength - 1)));
    shown += "…";
    return shown;
}

}  // namespace kurpalotti
