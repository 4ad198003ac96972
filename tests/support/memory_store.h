// A settings store in memory that remembers the order of its writes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/settings_store.h"

namespace kurpalotti::testing {

// Keeps settings in a map by section and key. A Write shows in the next Read at once, without
// waiting for Commit, which only counts the call and returns the chosen outcome; a reported
// failure leaves the values in place.
class MemoryStore : public SettingsStore {
public:
    using Address = std::pair<std::string, std::string>;  // section, key

    std::map<Address, std::string> values;
    std::vector<Address> writes;  // every write, in order
    int commits = 0;
    SaveProblem failure = SaveProblem::None;  // what every commit reports

    std::optional<std::string> Read(std::string_view section, std::string_view key) const override {
        auto it = values.find({std::string(section), std::string(key)});
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void Write(std::string_view section, std::string_view key, std::string_view text) override {
        Address address{std::string(section), std::string(key)};
        values[address] = text;
        // Moved only now, after the map has made its own copy of the key.
        writes.push_back(std::move(address));
    }
    SaveOutcome Commit() override {
        ++commits;
        return {failure, "memory"};
    }

    // Lays down a starting value without an entry in `writes`, so that list shows only what came
    // through Write.
    void Set(std::string_view section, std::string_view key, std::string_view text) {
        values[{std::string(section), std::string(key)}] = text;
    }
};

}  // namespace kurpalotti::testing
