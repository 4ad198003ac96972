// What the settings fuzz targets check, whatever the stored texts were: the 19 keys, the
// comparison of two loaded games, and the values the game itself relies on.
#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/game_state.h"
#include "settings/settings.h"

namespace kurpalotti::fuzz {

// A failed check aborts, which libFuzzer reports as a crash and keeps the input for.
[[noreturn]] inline void Fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "CHECK FAILED: %s %s\n", what, detail.c_str());
    std::abort();
}

inline void Check(bool holds, const char* what, const std::string& detail = {}) {
    if (!holds) Fail(what, detail);
}

enum class Form { Name, Integer, Flag };

struct Key {
    std::string_view section;
    std::string_view key;
    Form form;
};

// All 19 keys, in the order a save writes them.
inline constexpr std::array<Key, 19> kKeys = {{
    {"Players", "Name0", Form::Name},
    {"Players", "AI0", Form::Integer},
    {"Players", "Name1", Form::Name},
    {"Players", "AI1", Form::Integer},
    {"Players", "Name2", Form::Name},
    {"Players", "AI2", Form::Integer},
    {"Players", "Name3", Form::Name},
    {"Players", "AI3", Form::Integer},
    {"Settings", "CardBack", Form::Integer},
    {"Settings", "Debug", Form::Flag},
    {"Settings", "Language", Form::Integer},
    {"Settings", "Sound", Form::Flag},
    {"Settings", "Speed", Form::Integer},
    {"Settings", "AnimatedCards", Form::Flag},
    {"Rules", "DeucesWild", Form::Flag},
    {"Rules", "GameType", Form::Integer},
    {"Rules", "Only10s", Form::Flag},
    {"Rules", "RoyalsAfter", Form::Integer},
    {"Rules", "RoyalsCanOpen", Form::Flag},
}};

// Every value a load sets, compared field by field, so that a failure names the field.
inline void CheckSameSettings(const GameState& a, const GameState& b, const char* when) {
    for (std::size_t i = 0; i < a.pileTitles.size(); ++i) {
        Check(a.pileTitles[i] == b.pileTitles[i], when,
              "pileTitles[" + std::to_string(i) + "]: \"" + a.pileTitles[i] + "\" vs \"" +
                  b.pileTitles[i] + "\"");
    }
    const auto same = [when](auto x, auto y, const char* field) {
        Check(x == y, when,
              std::string(field) + ": " + std::to_string(x) + " vs " + std::to_string(y));
    };
    for (std::size_t seat = 0; seat < 4; ++seat)
        same(a.frame.AI[seat], b.frame.AI[seat], "AI");
    same(a.frame.CardBack, b.frame.CardBack, "CardBack");
    same(a.frame.debugMode, b.frame.debugMode, "Debug");
    same(a.frame.Language, b.frame.Language, "Language");
    same(a.frame.Sound, b.frame.Sound, "Sound");
    same(a.frame.Speed, b.frame.Speed, "Speed");
    same(a.frame.AnimatedCards, b.frame.AnimatedCards, "AnimatedCards");
    same(a.rules.DeucesWild, b.rules.DeucesWild, "DeucesWild");
    same(a.rules.GameType, b.rules.GameType, "GameType");
    same(a.rules.Only10s, b.rules.Only10s, "Only10s");
    same(a.rules.RoyalsAfter, b.rules.RoyalsAfter, "RoyalsAfter");
    same(a.rules.RoyalsCanOpen, b.rules.RoyalsCanOpen, "RoyalsCanOpen");
}

// What the game needs of any load: Pause divides by the speed, the game type picks one of three
// layouts, and the titles of the Deck, the TablePile and the Trash are fixed.
inline void CheckUsable(const GameState& game) {
    Check(game.frame.Speed >= 1 && game.frame.Speed <= 10, "Speed outside 1..10",
          std::to_string(game.frame.Speed));
    Check(game.rules.GameType >= 0 && game.rules.GameType <= 2, "GameType outside 0..2",
          std::to_string(game.rules.GameType));
    // The Deck's, the TablePile's and the Trash's titles are those of the language read: English
    // for 1, Finnish for any other value.
    const bool english = game.frame.Language == 1;
    Check(game.pileTitles[4] == (english ? "Deck" : "Pakka") &&
              game.pileTitles[5] == (english ? "Table" : "Tikki") &&
              game.pileTitles[6] == (english ? "Trash" : "Kaatopakka"),
          "pile titles of the language read");
}

}  // namespace kurpalotti::fuzz
