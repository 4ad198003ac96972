#include "text/possessive.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>

namespace kurpalotti {
namespace {

constexpr std::int16_t kFinnish = 0;
constexpr std::int16_t kEnglish = 1;

struct Example {
    std::string_view name;
    std::string_view finnish;
    std::string_view english;
};

// The name forms the turn text is built from, in all three languages.
TEST(Possessive, FormsTheUsualNamesInEveryLanguage) {
    constexpr Example kExamples[] = {
        {"Pelaaja 1", "Pelaaja 1:n", "Pelaaja 1's"},
        {"Pelaaja 10", "Pelaaja 10n", "Pelaaja 10's"},
        {"Pekka", "Pekan", "Pekka's"},
        {"Matti", "Matin", "Matti's"},
        {"Seppo", "Sepon", "Seppo's"},
        {"Virtanen", "Virtasen", "Virtanen's"},
        {"Kuningatar", "Kuningattaren", "Kuningatar's"},
        {"Kangas", "Kankaan", "Kangas'"},
        {"Ystävyys", "Ystävyyden", "Ystävyys'"},
        {"Totuus", "Totuuden", "Totuus'"},
        {"Kyllästys", "Kyllästyksen", "Kyllästys'"},
        {"Markus", "Markuksen", "Markus'"},
        {"Rakkaus", "Rakkauksen", "Rakkaus'"},
        {"Aatos", "Aatoksen", "Aatos'"},
        {"Tuomas", "Tuomasin", "Tuomas'"},
        {"Bob", "Bobin", "Bob's"},
        {"Kalle", "Kallen", "Kalle's"},
        {"Raj", "Rajn", "Raj's"},
        {"PEKKA", "PEKKAn", "PEKKA's"},
    };
    for (const Example& e : kExamples) {
        EXPECT_EQ(Possessive(e.name, kFinnish), e.finnish) << e.name;
        EXPECT_EQ(Possessive(e.name, kEnglish), e.english) << e.name;
        for (const std::int16_t other : {2, -1, 32767}) {
            EXPECT_EQ(Possessive(e.name, other), e.name) << e.name << ", language " << other;
        }
    }
}

// Each case pins one place where a plausible rule slips: where the gradation looks, case,
// one ending replaced only once, the letters that take "i", short and empty names.
TEST(Possessive, FinnishRulesAtTheirEdges) {
    constexpr std::pair<std::string_view, std::string_view> kCases[] = {
        {"Ukko", "Ukon"},        // double k just before the last letter
        {"Antti", "Antin"},      // double t just before the last letter
        {"Pekkaa", "Pekkaan"},   // the pair must sit right before the last letter
        {"Ukk", "Ukkin"},        // the last letter itself is not part of the pair
        {"KK", "KKn"},           // upper case matches nothing
        {"Appi", "Apin"},        // pp grades like kk and tt
        {"Ossi", "Ossin"},       // ss does not grade
        {"kk", "kin"},           // a two-character name: the pair is the whole name
        {"Totuus", "Totuuden"},  // "uus" wins, and "us" then finds nothing
        {"Kyllästys", "Kyllästyksen"},
        {"Hannes", "Hannesin"},  // "s" alone is just a consonant
        {"Tuomas", "Tuomasin"},
        {"Taneli j", "Taneli jn"},  // "j" takes a plain "n"
        {"Agent 0", "Agent 0n"},    // as does the digit 0
        {"Agent 9", "Agent 9:n"},
        {"Tom S", "Tom Sn"},  // capitals take a plain "n"
        {"Ana ", "Ana n"},    // a blank too
        {"", "n"},
    };
    for (const auto& [name, expected] : kCases) {
        EXPECT_EQ(Possessive(name, kFinnish), expected) << name;
    }
}

TEST(Possessive, EnglishTakesABareApostropheOnlyAfterLowerCaseS) {
    EXPECT_EQ(Possessive("JAMES", kEnglish), "JAMES's");
    EXPECT_EQ(Possessive("James", kEnglish), "James'");
    EXPECT_EQ(Possessive("", kEnglish), "'s");
}

// "ä" and "ö" are two bytes each; counting bytes instead of characters would look at the wrong
// letters in each of these.
TEST(Possessive, FinnishCountsCharactersNotBytes) {
    constexpr std::pair<std::string_view, std::string_view> kCases[] = {
        {"Jukkä", "Jukän"},                  // bytes would see "k\xC3" before the last
        {"Seppö", "Sepön"}, {"kkä", "kän"},  // three characters, four bytes
        {"äkkö", "äkön"},   {"Ättä", "Ätän"}, {"Äijä", "Äijän"},  // capital Ä and ä match nothing
        {"Jukk€", "Juk€n"},                                       // a three-byte last letter
        {"Ott𝄞", "Ot𝄞n"},                                         // a four-byte last letter
    };
    for (const auto& [name, expected] : kCases) {
        EXPECT_EQ(Possessive(name, kFinnish), expected) << name;
    }
}

// A name the player typed, or one that was stored by hand, may hold bytes that are not UTF-8.
// Each such byte stays a character of its own and comes back unchanged.
TEST(Possessive, KeepsInvalidUtf8ByteForByte) {
    constexpr std::pair<std::string_view, std::string_view> kCases[] = {
        {"Pekk\xFF", "Pek\xFFn"},  // a stray byte is one character
        {"Matt\xC3", "Mat\xC3n"},  // a sequence cut off at the end
        {"Pekk\xE2\x82"
         "a",
         "Pekk\xE2\x82"
         "an"},                                           // a cut-off sequence does not eat the "a"
        {"Ukk\xED\xA0\x80", "Ukk\xED\xA0\x80n"},          // an encoded surrogate is three bytes
        {"Ott\xC0\x80", "Ott\xC0\x80n"},                  // an overlong form is two bytes
        {"Ott\xF4\x90\x80\x80", "Ott\xF4\x90\x80\x80n"},  // past U+10FFFF: four bytes
        {"\x80\x80", "\x80\x80n"},
        {std::string_view("Bo\0b", 4), std::string_view("Bo\0bin", 6)},
    };
    for (const auto& [name, expected] : kCases) {
        EXPECT_EQ(Possessive(name, kFinnish), expected);
        EXPECT_EQ(Possessive(name, kEnglish), std::string(name) + "'s");
    }
}

// Whatever bytes a name holds, adding "xa" gives an ending no rule changes, so the Finnish form
// must be exactly the name followed by "xan".
TEST(Possessive, KeepsEveryRandomByteStringIntact) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> length(0, 12);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 20000; ++round) {
        std::string name(static_cast<std::size_t>(length(random)), '\0');
        for (char& c : name)
            c = static_cast<char>(byte(random));
        ASSERT_EQ(Possessive(name + "xa", kFinnish), name + "xan") << "round " << round;
    }
}

TEST(Possessive, HandlesVeryLongNamesPromptly) {
    std::string name;
    for (int i = 0; i < 100000; ++i)
        name += "ä";
    std::string prefix = name;
    name += "Pekka";

    const auto start = std::chrono::steady_clock::now();
    const std::string finnish = Possessive(name, kFinnish);
    const std::string english = Possessive(name, kEnglish);
    const auto elapsed = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(finnish, prefix + "Pekan");
    EXPECT_EQ(english, name + "'s");
    EXPECT_LT(elapsed, std::chrono::seconds(1));
}

}  // namespace
}  // namespace kurpalotti
