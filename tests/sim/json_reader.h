// A small, strict JSON reader for the simulator's trace lines and its summary object. It reads
// one whole value and nothing after it, so a line with trailing rubbish is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kurpalotti::sim::testing {

struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    bool integral = false;  // a number written without fraction or exponent
    std::string text;
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> members;  // in the order written

    const JsonValue* Find(std::string_view key) const;
};

// The value of `text`, or nothing with the reason in `error`. Duplicate keys are refused.
std::optional<JsonValue> ParseJson(std::string_view text, std::string* error = nullptr);

}  // namespace kurpalotti::sim::testing
