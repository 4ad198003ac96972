// The command-line tools' numbers: a whole decimal number within [low, high] and nothing else
// (no sign but a leading minus, no spaces, no trailing characters).
#pragma once

#include <charconv>
#include <string_view>
#include <system_error>

namespace kurpalotti::tools {

inline bool WholeNumber(std::string_view text, long long low, long long high, long long& out) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < low || value > high)
        return false;
    out = value;
    return true;
}

}  // namespace kurpalotti::tools
