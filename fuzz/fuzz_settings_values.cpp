// Any texts under the 19 keys: load, save, load again.
//
// The input is a run of records, each one byte choosing the key (modulo 19, in the order of
// settings_checks.h), one byte giving the length of the text and that many bytes of text (fewer
// at the end of the input). A later record for the same key replaces the earlier one; a key
// with no record is absent.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/game_state.h"
#include "settings/settings.h"
#include "settings_checks.h"
#include "support/memory_store.h"
#include "support/settings_io.h"

namespace kurpalotti::fuzz {
namespace {

using testing::MemoryStore;

struct Expected {
    long long fallback;
    long long low;
    long long high;
};

// Defaults and usable ranges of the integer and flag keys, by index into kKeys.
Expected Bounds(std::size_t k) {
    constexpr long long kMin = -32768, kMax = 32767;
    const std::string_view key = kKeys[k].key;
    if (key.starts_with("AI")) return {0, kMin, kMax};
    if (key == "CardBack") return {54, kMin, kMax};
    if (key == "Debug") return {0, 0, 1};
    if (key == "Language") return {0, kMin, kMax};
    if (key == "Sound") return {1, 0, 1};
    if (key == "Speed") return {5, 1, 10};
    if (key == "AnimatedCards") return {1, 0, 1};
    if (key == "DeucesWild") return {1, 0, 1};
    if (key == "GameType") return {0, 0, 2};
    if (key == "Only10s") return {0, 0, 1};
    if (key == "RoyalsAfter") return {7, kMin, kMax};
    return {1, 0, 1};  // RoyalsCanOpen
}

long long Loaded(const GameState& game, std::size_t k) {
    const std::string_view key = kKeys[k].key;
    if (key.starts_with("AI")) return game.frame.AI[key[2] - '0'];
    if (key == "CardBack") return game.frame.CardBack;
    if (key == "Debug") return game.frame.debugMode;
    if (key == "Language") return game.frame.Language;
    if (key == "Sound") return game.frame.Sound;
    if (key == "Speed") return game.frame.Speed;
    if (key == "AnimatedCards") return game.frame.AnimatedCards;
    if (key == "DeucesWild") return game.rules.DeucesWild;
    if (key == "GameType") return game.rules.GameType;
    if (key == "Only10s") return game.rules.Only10s;
    if (key == "RoyalsAfter") return game.rules.RoyalsAfter;
    return game.rules.RoyalsCanOpen;
}

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// A minus sign or none, then decimal digits: the value, or nothing for any other text. Values
// past the 16-bit range come back as +-100000, which is all a check needs of them.
std::optional<long long> Decimal(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    text.remove_prefix(std::min(text.find_first_not_of('0'), text.size()));
    long long value = 0;
    if (text.size() > 5) {
        value = 100000;
    } else {
        for (char c : text)
            value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

bool OnlyOf(std::string_view text, std::string_view allowed) {
    return text.find_first_not_of(allowed) == std::string_view::npos;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// What the load must have made of one integer or flag text, when that is certain: decimal
// numbers (blanks around them allowed; out of the 16-bit range or the key's range they give the
// default), the words True and False in any case for a flag, and texts that cannot be a value at
// all. Anything in between (a plus sign, a tab inside) is only held to the key's range.
std::optional<long long> Certain(std::size_t k, const std::optional<std::string>& stored) {
    const Expected bounds = Bounds(k);
    if (!stored) return bounds.fallback;
    const std::string_view text = TrimSpaces(*stored);
    if (kKeys[k].form == Form::Flag) {
        const std::string lower = Lower(text);
        if (lower == "true") return 1;
        if (lower == "false") return 0;
        if (const auto number = Decimal(text)) return *number != 0 ? 1 : 0;
        if (!OnlyOf(*stored, " \t+-0123456789truefalsTRUEFALS")) return bounds.fallback;
        return std::nullopt;
    }
    if (const auto number = Decimal(text)) {
        return *number >= bounds.low && *number <= bounds.high ? *number : bounds.fallback;
    }
    if (!OnlyOf(*stored, " \t+-0123456789")) return bounds.fallback;
    return std::nullopt;
}

void CheckLoad(const GameState& game, const std::array<std::optional<std::string>, kKeys.size()>& stored) {
    CheckUsable(game);
    for (std::size_t k = 0; k < kKeys.size(); ++k) {
        const std::string what = "load of " + std::string(kKeys[k].key);
        if (kKeys[k].form == Form::Name) {
            const int seat = kKeys[k].key[4] - '0';
            // An absent name is the default of the language read.
            const std::string expected = stored[k]
                                             ? *stored[k]
                                             : (game.frame.Language == 1 ? "Player " : "Pelaaja ") +
                                                   std::to_string(seat + 1);
            Check(game.pileTitles[seat] == expected, what.c_str(), game.pileTitles[seat]);
            continue;
        }
        const long long value = Loaded(game, k);
        const Expected bounds = Bounds(k);
        Check(value >= bounds.low && value <= bounds.high, what.c_str(), std::to_string(value));
        if (const auto expected = Certain(k, stored[k])) {
            Check(value == *expected, what.c_str(),
                  std::to_string(value) + " instead of " + std::to_string(*expected));
        }
    }
}

// A save writes each of the 19 keys once, in order, in its plain form, and commits once.
void CheckSave(const MemoryStore& store, const GameState& game) {
    Check(store.writes.size() == kKeys.size(), "save: number of writes",
          std::to_string(store.writes.size()));
    Check(store.commits == 1, "save: commits", std::to_string(store.commits));
    for (std::size_t k = 0; k < kKeys.size(); ++k) {
        const auto& [section, key] = store.writes[k];
        Check(section == kKeys[k].section && key == kKeys[k].key, "save: key order", key);
        const std::string& text = store.values.at(store.writes[k]);
        std::string expected;
        if (kKeys[k].form == Form::Name) {
            expected = game.pileTitles[kKeys[k].key[4] - '0'];
        } else if (kKeys[k].form == Form::Flag) {
            expected = Loaded(game, k) != 0 ? "True" : "False";
        } else {
            expected = std::to_string(Loaded(game, k));
        }
        Check(text == expected, "save: text of", key + " = \"" + text + "\"");
    }
}

}  // namespace
}  // namespace kurpalotti::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kurpalotti;
    using namespace kurpalotti::fuzz;

    testing::MemoryStore store;
    std::array<std::optional<std::string>, kKeys.size()> stored;
    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::size_t k = data[at] % kKeys.size();
        const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
        const std::string text(reinterpret_cast<const char*>(data + at + 2), length);
        store.Set(kKeys[k].section, kKeys[k].key, text);
        stored[k] = text;
        at += 2 + length;
    }

    GameState first;
    testing::LoadInto(store, first);
    CheckLoad(first, stored);

    testing::SaveFrom(store, first);
    CheckSave(store, first);

    GameState second;
    testing::LoadInto(store, second);
    CheckSameSettings(first, second, "reload after save");
    return 0;
}
