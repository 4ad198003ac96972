/*
 * Keeps one table of levels with their names and converts between stored numbers, levels and names
 * by searching it. An unknown number is accepted and falls back to classic, while an unknown name
 * gives nothing.
 */
#include "ai/levels.h"

#include <array>
#include <charconv>

namespace kurpalotti::ai {

namespace {

constexpr std::array kLevels{
    LevelName{Level::Easy, "easy"},
    LevelName{Level::Classic, "classic"},
    LevelName{Level::Strong, "strong"},
};

static_assert(kLevels.size() == kLevelCount);

}  // namespace

Level LevelOf(int stored) {
    for (const LevelName& level : kLevels)
        if (static_cast<int>(level.level) == stored) return level.level;
    return Level::Classic;
}

std::span<const LevelName> Levels() {
    return kLevels;
}

std::optional<int> StoredLevelNamed(std::string_view text) {
    for (const LevelName& level : kLevels)
        if (level.name == text) return static_cast<int>(level.level);
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The number must fill the whole text and fit 16 signed bits: "2x" and "40000" give nothing,
    // but "7" gives 7, which LevelOf then plays as classic.
    if (text.empty() || ec != std::errc() || ptr != end || value < -32768 || value > 32767)
        return std::nullopt;
    return value;
}

std::string_view NameOf(int stored) {
    const Level level = LevelOf(stored);
    for (const LevelName& named : kLevels)
        if (named.level == level) return named.name;
    return "classic";
}

}  // namespace kurpalotti::ai
