// The 19 keys between a store and the game state: defaults, text forms, order, and what a
// damaged or hand-edited value turns into.
#include "settings/settings.h"
#include "support/settings_io.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "awkward_names.h"
#include "game/game_state.h"
#include "support/memory_store.h"

namespace kurpalotti {
namespace {

using testing::MemoryStore;
using Address = MemoryStore::Address;

// Every key, in the order it is read and written.
const std::vector<Address> kKeyOrder = {
    {"Players", "Name0"},  {"Players", "AI0"},       {"Players", "Name1"},
    {"Players", "AI1"},    {"Players", "Name2"},     {"Players", "AI2"},
    {"Players", "Name3"},  {"Players", "AI3"},       {"Settings", "CardBack"},
    {"Settings", "Debug"}, {"Settings", "Language"}, {"Settings", "Sound"},
    {"Settings", "Speed"}, {"Settings", "AnimatedCards"},
    {"Rules", "DeucesWild"},  {"Rules", "GameType"},
    {"Rules", "Only10s"},  {"Rules", "RoyalsAfter"}, {"Rules", "RoyalsCanOpen"},
};

// What a first run saves: every default in its text form.
const std::map<Address, std::string> kDefaultTexts = {
    {{"Players", "Name0"}, "Pelaaja 1"}, {{"Players", "AI0"}, "0"},
    {{"Players", "Name1"}, "Pelaaja 2"}, {{"Players", "AI1"}, "0"},
    {{"Players", "Name2"}, "Pelaaja 3"}, {{"Players", "AI2"}, "0"},
    {{"Players", "Name3"}, "Pelaaja 4"}, {{"Players", "AI3"}, "0"},
    {{"Settings", "CardBack"}, "54"},    {{"Settings", "Debug"}, "False"},
    {{"Settings", "Language"}, "0"},     {{"Settings", "Sound"}, "True"},
    {{"Settings", "Speed"}, "5"},        {{"Settings", "AnimatedCards"}, "True"},
    {{"Rules", "DeucesWild"}, "True"},
    {{"Rules", "GameType"}, "0"},        {{"Rules", "Only10s"}, "False"},
    {{"Rules", "RoyalsAfter"}, "7"},     {{"Rules", "RoyalsCanOpen"}, "True"},
};

// A store filled by hand with a value other than the default for every key, so that a key that
// falls back to its default, or is read from the wrong place, shows.
const std::map<Address, std::string> kCustomTexts = {
    {{"Players", "Name0"}, "Anna"},    {{"Players", "AI0"}, "1"},
    {{"Players", "Name1"}, "Bertta"},  {{"Players", "AI1"}, "2"},
    {{"Players", "Name2"}, "Cecilia"}, {{"Players", "AI2"}, "3"},
    {{"Players", "Name3"}, "Daavid"},  {{"Players", "AI3"}, "-1"},
    {{"Settings", "CardBack"}, "60"},  {{"Settings", "Debug"}, "True"},
    {{"Settings", "Language"}, "1"},   {{"Settings", "Sound"}, "False"},
    {{"Settings", "Speed"}, "8"},      {{"Settings", "AnimatedCards"}, "False"},
    {{"Rules", "DeucesWild"}, "False"},
    {{"Rules", "GameType"}, "2"},      {{"Rules", "Only10s"}, "True"},
    {{"Rules", "RoyalsAfter"}, "11"},  {{"Rules", "RoyalsCanOpen"}, "False"},
};

// A game whose every setting differs from the defaults, as if left over from earlier use.
GameState ScrambledGame() {
    GameState game;
    game.pileTitles = {"a", "b", "c", "d", "e", "f", "g"};
    game.frame.AI = {9, 9, 9, 9};
    game.frame.CardBack = 99;
    game.frame.debugMode = true;
    game.frame.Language = 9;
    game.frame.Sound = false;
    game.frame.Speed = 9;
    game.frame.AnimatedCards = false;
    game.rules = {2, false, true, 13, false};
    return game;
}

// What a load followed by a save makes of the given store: the texts each key ends up with.
std::map<Address, std::string> LoadedAndSaved(const MemoryStore& from) {
    GameState game = ScrambledGame();
    testing::LoadInto(from, game);
    MemoryStore to;
    testing::SaveFrom(to, game);
    return to.values;
}

// Records the order in which a load asks for keys.
class ReadRecordingStore : public MemoryStore {
public:
    mutable std::vector<Address> reads;
    std::optional<std::string> Read(std::string_view section, std::string_view key) const override {
        reads.emplace_back(std::string(section), std::string(key));
        return MemoryStore::Read(section, key);
    }
};

// Notes how many writes had been made when the store was told to commit.
class CommitRecordingStore : public MemoryStore {
public:
    std::vector<std::size_t> writesAtCommit;
    SaveOutcome Commit() override {
        writesAtCommit.push_back(writes.size());
        return MemoryStore::Commit();
    }
};

TEST(SettingsTest, EmptyStoreLoadsEveryDefault) {
    const MemoryStore store;
    GameState game = ScrambledGame();
    testing::LoadInto(store, game);

    EXPECT_EQ(game.pileTitles,
              (std::array<std::string, kPileCount>{"Pelaaja 1", "Pelaaja 2", "Pelaaja 3",
                                                   "Pelaaja 4", "Pakka", "Tikki", "Kaatopakka"}));
    EXPECT_EQ(game.frame.AI, (std::array<std::int16_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(game.frame.CardBack, 54);
    EXPECT_FALSE(game.frame.debugMode);
    EXPECT_EQ(game.frame.Language, 0);
    EXPECT_TRUE(game.frame.Sound);
    EXPECT_EQ(game.frame.Speed, 5);
    EXPECT_TRUE(game.frame.AnimatedCards);
    EXPECT_EQ(game.rules.GameType, 0);
    EXPECT_TRUE(game.rules.DeucesWild);
    EXPECT_FALSE(game.rules.Only10s);
    EXPECT_EQ(game.rules.RoyalsAfter, 7);
    EXPECT_TRUE(game.rules.RoyalsCanOpen);
}

TEST(SettingsTest, FirstSaveWritesAllKeysInOrderThenCommitsOnce) {
    const MemoryStore empty;
    GameState game = ScrambledGame();
    testing::LoadInto(empty, game);
    CommitRecordingStore store;
    testing::SaveFrom(store, game);

    EXPECT_EQ(store.writes, kKeyOrder);
    EXPECT_EQ(store.values, kDefaultTexts);
    EXPECT_EQ(store.writesAtCommit, std::vector<std::size_t>{kKeyOrder.size()});
}

TEST(SettingsTest, LoadReadsEveryKeyOnceInSaveOrder) {
    ReadRecordingStore store;
    GameState game;
    testing::LoadInto(store, game);
    EXPECT_EQ(store.reads, kKeyOrder);
}

TEST(SettingsTest, StoredValuesSurviveALoadAndASave) {
    MemoryStore store;
    store.values = kCustomTexts;
    EXPECT_EQ(LoadedAndSaved(store), kCustomTexts);

    GameState game;
    testing::LoadInto(store, game);
    // The titles of the Deck, the TablePile and the Trash are the stored language's.
    EXPECT_EQ(game.pileTitles[4], "Deck");
    EXPECT_EQ(game.pileTitles[5], "Table");
    EXPECT_EQ(game.pileTitles[6], "Trash");
    EXPECT_EQ(game.rules.RoyalsAfter, 11);
    EXPECT_EQ(game.frame.AI[3], -1);
}

// One stored text replaced in the custom store, and the text that key holds after a load and
// a save. Readable values come back in their written form; anything else gives the key's
// default, and every other key keeps its value.
struct StoredText {
    std::string section;
    std::string key;
    std::string stored;
    std::string saved;
};

void PrintTo(const StoredText& row, std::ostream* out) {
    *out << row.section << '/' << row.key << " stored as \"" << row.stored << "\"";
}

class StoredTextTest : public ::testing::TestWithParam<StoredText> {};

TEST_P(StoredTextTest, OnlyThatKeyChanges) {
    const StoredText& row = GetParam();
    MemoryStore store;
    store.values = kCustomTexts;
    store.Set(row.section, row.key, row.stored);

    std::map<Address, std::string> expected = kCustomTexts;
    expected[{row.section, row.key}] = row.saved;
    EXPECT_EQ(LoadedAndSaved(store), expected);
}

// Flags in any letter case or as numbers; blanks around them do not matter.
INSTANTIATE_TEST_SUITE_P(Flags, StoredTextTest,
                         ::testing::Values(StoredText{"Settings", "Debug", "TRUE", "True"},
                                           StoredText{"Settings", "Debug", "true", "True"},
                                           StoredText{"Settings", "Debug", "-1", "True"},
                                           StoredText{"Settings", "Debug", "0", "False"},
                                           StoredText{"Settings", "Debug", "False", "False"},
                                           StoredText{"Settings", "Sound", "tRuE", "True"},
                                           StoredText{"Settings", "Sound", "2", "True"},
                                           StoredText{"Settings", "Sound", "99999999999999999999",
                                                      "True"},
                                           StoredText{"Settings", "Sound", "000", "False"},
                                           StoredText{"Settings", "Sound", " True ", "True"},
                                           StoredText{"Settings", "AnimatedCards", "true", "True"},
                                           StoredText{"Settings", "AnimatedCards", "0", "False"},
                                           StoredText{"Rules", "DeucesWild", "\t1\t", "True"},
                                           StoredText{"Rules", "Only10s", "FALSE", "False"},
                                           StoredText{"Rules", "RoyalsCanOpen", "+7", "True"}));

// Anything else is no flag. Tried on a key that defaults to false and one that defaults to
// true, so that neither reading as true nor as false can pass for the default.
INSTANTIATE_TEST_SUITE_P(BadFlags, StoredTextTest, ::testing::ValuesIn([] {
                             std::vector<StoredText> rows;
                             for (const char* text : {"yes", "", " ", "on", "Tru", "True1", "1.0",
                                                      "--1", "-", "0x1", "T rue", "1 0"}) {
                                 rows.push_back({"Settings", "Debug", text, "False"});
                                 rows.push_back({"Settings", "Sound", text, "True"});
                                 rows.push_back({"Settings", "AnimatedCards", text, "True"});
                             }
                             return rows;
                         }()));

// Integers: plain decimal within 16 bits, blanks around the digits allowed, written back
// without them.
INSTANTIATE_TEST_SUITE_P(Integers, StoredTextTest,
                         ::testing::Values(StoredText{"Settings", "CardBack", " 7 ", "7"},
                                           StoredText{"Settings", "CardBack", "\t-3", "-3"},
                                           StoredText{"Settings", "CardBack", "+7", "7"},
                                           StoredText{"Settings", "CardBack", "007", "7"},
                                           StoredText{"Settings", "CardBack", "32767", "32767"},
                                           StoredText{"Settings", "CardBack", "-32768", "-32768"},
                                           StoredText{"Settings", "Language", "-1", "-1"},
                                           StoredText{"Players", "AI2", "-1", "-1"},
                                           StoredText{"Rules", "RoyalsAfter", "9", "9"},
                                           StoredText{"Rules", "GameType", "0", "0"},
                                           StoredText{"Settings", "Speed", "1", "1"},
                                           StoredText{"Settings", "Speed", "10", "10"}));

INSTANTIATE_TEST_SUITE_P(
    BadIntegers, StoredTextTest,
    ::testing::Values(
        StoredText{"Settings", "CardBack", "abc", "54"},
        StoredText{"Settings", "CardBack", "12x", "54"},
        StoredText{"Settings", "CardBack", "0x10", "54"},
        StoredText{"Settings", "CardBack", "40000", "54"},
        StoredText{"Settings", "CardBack", "-40000", "54"},
        StoredText{"Settings", "CardBack", "32768", "54"},
        StoredText{"Settings", "CardBack", "-32769", "54"},
        StoredText{"Settings", "CardBack", "99999999999999999999", "54"},
        StoredText{"Settings", "CardBack", "", "54"},
        StoredText{"Settings", "CardBack", "1 2", "54"},
        StoredText{"Settings", "CardBack", "7.0", "54"},
        StoredText{"Settings", "CardBack", "- 7", "54"},
        StoredText{"Settings", "Language", "True", "0"}, StoredText{"Players", "AI0", "x", "0"},
        StoredText{"Rules", "RoyalsAfter", "1e1", "7"}, StoredText{"Rules", "GameType", "3", "0"},
        StoredText{"Rules", "GameType", "-1", "0"}, StoredText{"Settings", "Speed", "0", "5"},
        StoredText{"Settings", "Speed", "11", "5"}, StoredText{"Settings", "Speed", "-5", "5"}));

// A name present but empty stays empty; the default is only for a name never stored.
INSTANTIATE_TEST_SUITE_P(Names, StoredTextTest,
                         ::testing::Values(StoredText{"Players", "Name2", "", ""},
                                           StoredText{"Players", "Name0", " ", " "}));

TEST(SettingsTest, OnlyAnAbsentNameTakesTheDefault) {
    MemoryStore store;
    store.Set("Players", "Name2", "");
    GameState game = ScrambledGame();
    testing::LoadInto(store, game);
    EXPECT_EQ(game.pileTitles[0], "Pelaaja 1");
    EXPECT_EQ(game.pileTitles[2], "");
    EXPECT_EQ(game.pileTitles[3], "Pelaaja 4");
}

TEST(SettingsTest, AwkwardNamesSurviveASaveAndALoad) {
    for (const std::string& name : testing::AwkwardNames()) {
        SCOPED_TRACE(name.substr(0, 40));
        GameState game = ScrambledGame();
        game.pileTitles[1] = name;
        MemoryStore store;
        testing::SaveFrom(store, game);
        GameState loaded;
        testing::LoadInto(store, loaded);
        EXPECT_TRUE(loaded.pileTitles[1] == name);  // not EXPECT_EQ: no 100,000-letter message
        EXPECT_EQ(loaded.pileTitles[0], "a");
    }
}

}  // namespace
}  // namespace kurpalotti
