// The game's texts, UTF-8 in standard strings, as Qt shows them.
#pragma once

#include <QString>
#include <string_view>

namespace kurpalotti {

inline QString ToQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace kurpalotti
