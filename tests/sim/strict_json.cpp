/*
 * Parses one JSON value with nlohmann's parser and turns malformed text, trailing text or a
 * repeated key into an empty result with a reason, so no parse error reaches the caller.
 */
#include "strict_json.h"

#include <cstddef>
#include <vector>

namespace kurpalotti::sim::testing {

std::optional<Json> ParseStrictJson(std::string_view text, std::string* error) {
    // Keys counted per open object: an object that ends with fewer members than keys read had
    // a key twice.
    std::vector<std::size_t> keys;
    bool duplicate = false;
    auto count = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                keys.push_back(0);
                break;
            case Json::parse_event_t::key:
                ++keys.back();
                break;
            case Json::parse_event_t::object_end:
                // For {"a":1,"a":2} two keys were counted but the finished object holds one
                // member, so 1 != 2 marks the duplicate; inner objects have their own count on the
                // stack.
                if (parsed.size() != keys.back()) duplicate = true;
                keys.pop_back();
                break;
            default:
                break;
        }
        return true;
    };
    try {
        Json value = Json::parse(text, count);
        if (!duplicate) return value;
        if (error) *error = "a key written twice in an object";
    } catch (const Json::parse_error& e) {
        if (error) *error = e.what();
    }
    return std::nullopt;
}

}  // namespace kurpalotti::sim::testing
