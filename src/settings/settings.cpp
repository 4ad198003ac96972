// The 19 stored keys and their text forms.
#include "settings/settings.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "settings/settings_store.h"
#include "text/catalogue.h"
#include "text/fill_in.h"

namespace kurpalotti {

namespace {

constexpr std::string_view kPlayers = "Players";
constexpr std::string_view kSettings = "Settings";
constexpr std::string_view kRules = "Rules";

std::string DefaultSeatName(int seat, std::int16_t language) {
    return std::string(TextsFor(language).defaultSeatNames[seat]);
}

// Seat keys carry the seat's digit: Name0, AI3.
std::string SeatKey(std::string_view stem, int seat) {
    std::string key(stem);
    key += static_cast<char>('0' + seat);
    return key;
}

// A file edited by hand often has blanks around a value; they never carry meaning.
std::string_view TrimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A sign and decimal digits, nothing else. The sign is split off because from_chars takes no
// plus sign, and an empty digit string or a second sign must not pass.
struct Digits {
    bool negative = false;
    std::string_view digits;
};

std::optional<Digits> SplitDecimal(std::string_view text) {
    Digits result;
    text = TrimBlanks(text);
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        result.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    result.digits = text;
    return result;
}

// Every integer in memory is 16 bits wide; a text that is not a decimal number of that size is
// not a value at all, rather than some wrapped or truncated one.
std::optional<std::int16_t> ParseInteger(std::string_view text) {
    const std::optional<Digits> split = SplitDecimal(text);
    if (!split) return std::nullopt;
    std::int32_t magnitude = 0;
    const char* end = split->digits.data() + split->digits.size();
    const auto [stop, error] = std::from_chars(split->digits.data(), end, magnitude);
    if (error != std::errc() || stop != end) return std::nullopt;
    const std::int32_t value = split->negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(value);
}

// In memory a flag is -1 or 0, and a file edited by hand may hold that number instead of a word:
// zero is false, every other number true, however long it is.
std::optional<bool> ParseFlag(std::string_view text) {
    text = TrimBlanks(text);
    const auto equalsIgnoringCase = [text](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            if (lower != word[i]) return false;
        }
        return true;
    };
    if (equalsIgnoringCase("true")) return true;
    if (equalsIgnoringCase("false")) return false;
    const std::optional<Digits> split = SplitDecimal(text);
    if (!split) return std::nullopt;
    return split->digits.find_first_not_of('0') != std::string_view::npos;
}

// A value that cannot be read, or lies outside what the game can use, falls back to the key's
// default alone; the other keys keep what was stored for them.
std::int16_t ReadInteger(const SettingsStore& store, std::string_view section, std::string_view key,
                         std::int16_t fallback,
                         std::int16_t low = std::numeric_limits<std::int16_t>::min(),
                         std::int16_t high = std::numeric_limits<std::int16_t>::max()) {
    const std::optional<std::string> text = store.Read(section, key);
    if (!text) return fallback;
    const std::optional<std::int16_t> value = ParseInteger(*text);
    if (!value || *value < low || *value > high) return fallback;
    return *value;
}

bool ReadFlag(const SettingsStore& store, std::string_view section, std::string_view key,
              bool fallback) {
    const std::optional<std::string> text = store.Read(section, key);
    if (!text) return fallback;
    return ParseFlag(*text).value_or(fallback);
}

// The stored forms are what older files hold too: plain decimal, and the words True and False.
void WriteInteger(SettingsStore& store, std::string_view section, std::string_view key,
                  std::int16_t value) {
    store.Write(section, key, std::to_string(value));
}

void WriteFlag(SettingsStore& store, std::string_view section, std::string_view key, bool value) {
    store.Write(section, key, value ? "True" : "False");
}

}  // namespace

// A name is kept exactly as stored, even when empty: the default is only for a first run,
// when the key is absent.
Settings LoadSettings(const SettingsStore& store) {
    Settings settings;
    FrameSettings& frame = settings.frame;
    std::array<bool, 4> named{};
    for (int seat = 0; seat < 4; ++seat) {
        std::optional<std::string> name = store.Read(kPlayers, SeatKey("Name", seat));
        named[seat] = name.has_value();
        if (name) settings.names[seat] = std::move(*name);
        frame.AI[seat] = ReadInteger(store, kPlayers, SeatKey("AI", seat), 0);
    }
    frame.CardBack = ReadInteger(store, kSettings, "CardBack", 54);
    frame.debugMode = ReadFlag(store, kSettings, "Debug", false);
    frame.Language = ReadInteger(store, kSettings, "Language", 0);
    // A first run's names, in the language it reads.
    for (int seat = 0; seat < 4; ++seat)
        if (!named[seat]) settings.names[seat] = DefaultSeatName(seat, frame.Language);
    frame.Sound = ReadFlag(store, kSettings, "Sound", true);
    // Every pause is divided by the speed, so it must never be 0.
    frame.Speed = ReadInteger(store, kSettings, "Speed", 5, 1, 10);
    frame.AnimatedCards = ReadFlag(store, kSettings, "AnimatedCards", true);
    RuleSettings& rules = settings.rules;
    rules.DeucesWild = ReadFlag(store, kRules, "DeucesWild", true);
    rules.GameType = ReadInteger(store, kRules, "GameType", 0, 0, 2);
    rules.Only10s = ReadFlag(store, kRules, "Only10s", false);
    rules.RoyalsAfter = ReadInteger(store, kRules, "RoyalsAfter", 7);
    rules.RoyalsCanOpen = ReadFlag(store, kRules, "RoyalsCanOpen", true);
    return settings;
}

// Values nothing in the game changes are written back too, so a value put in the file by hand
// survives the next save. One commit for all 19 keys, so a store that writes a whole file never
// holds half a save.
SaveOutcome SaveSettings(SettingsStore& store, const Settings& settings) {
    const FrameSettings& frame = settings.frame;
    for (int seat = 0; seat < 4; ++seat) {
        store.Write(kPlayers, SeatKey("Name", seat), settings.names[seat]);
        WriteInteger(store, kPlayers, SeatKey("AI", seat), frame.AI[seat]);
    }
    WriteInteger(store, kSettings, "CardBack", frame.CardBack);
    WriteFlag(store, kSettings, "Debug", frame.debugMode);
    WriteInteger(store, kSettings, "Language", frame.Language);
    WriteFlag(store, kSettings, "Sound", frame.Sound);
    WriteInteger(store, kSettings, "Speed", frame.Speed);
    WriteFlag(store, kSettings, "AnimatedCards", frame.AnimatedCards);
    const RuleSettings& rules = settings.rules;
    WriteFlag(store, kRules, "DeucesWild", rules.DeucesWild);
    WriteInteger(store, kRules, "GameType", rules.GameType);
    WriteFlag(store, kRules, "Only10s", rules.Only10s);
    WriteInteger(store, kRules, "RoyalsAfter", rules.RoyalsAfter);
    WriteFlag(store, kRules, "RoyalsCanOpen", rules.RoyalsCanOpen);
    return store.Commit();
}

std::string SaveFailedText(const SaveOutcome& outcome, std::int16_t language) {
    const Texts& texts = TextsFor(language);
    std::string_view reason = texts.saveFailedOther;
    switch (outcome.problem) {
        case SaveProblem::FolderNotWritable:
            reason = texts.saveFolderNotWritable;
            break;
        case SaveProblem::DiskFull:
            reason = texts.saveDiskFull;
            break;
        case SaveProblem::Locked:
            reason = texts.saveLocked;
            break;
        case SaveProblem::NotAFile:
            reason = texts.saveNotAFile;
            break;
        case SaveProblem::None:
        case SaveProblem::Failed:
            break;
    }
    if (outcome.unread) reason = texts.saveFileUnread;
    return FillIn(texts.saveFailed, outcome.file) + " " + std::string(reason);
}

}  // namespace kurpalotti
