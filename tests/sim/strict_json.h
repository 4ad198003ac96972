// The simulator's trace lines and its summary read as JSON, strictly: one whole value and nothing
// after it, and no key written twice in an object (a plain parse would keep the last one and
// hide the first).
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace kurpalotti::sim::testing {

using Json = nlohmann::json;

// The value of `text`, or nothing with the reason in `error`.
std::optional<Json> ParseStrictJson(std::string_view text, std::string* error = nullptr);

}  // namespace kurpalotti::sim::testing
