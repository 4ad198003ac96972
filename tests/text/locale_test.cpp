#include "support/locale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "text/catalogue.h"
#include "text/possessive.h"
#include "text/rank_name.h"

namespace kurpalotti {
namespace {

TEST(FillIn, ReplacesEveryPlaceholderAndNothingElse) {
    struct Case {
        std::string_view text;
        std::string_view word;
        std::string_view expected;
    };
    constexpr Case kCases[] = {
        {"%s vuoro...", "Pekan", "Pekan vuoro..."},
        {"%s ja %s, %s", "x", "x ja x, x"},
        {"%s%s", "ab", "abab"},
        {"Valitse pelattavat kortit.", "ässä", "Valitse pelattavat kortit."},
        {"%S ja % s ja %", "x", "%S ja % s ja %"},  // only "%s" exactly
        {"%%s", "x", "%x"},
        {"Valitse %s.", "", "Valitse ."},
        {"", "x", ""},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(FillIn(c.text, c.word), c.expected) << c.text << " / " << c.word;
    }
}

// A player may well be named "%s"; the name is shown as typed and filling in still ends.
TEST(FillIn, InsertsAWordHoldingAPlaceholderAsItIs) {
    EXPECT_EQ(FillIn("%s vuoro...", "%s"), "%s vuoro...");
    EXPECT_EQ(FillIn("%s-%s", "%s%s"), "%s%s-%s%s");
    EXPECT_EQ(FillIn("a%sb", "%"), "a%b");
    EXPECT_EQ(FillIn("%ss", "%"), "%s");
}

// Texts typed letter by letter from the catalogue: the ones with ä and ö, the three dots, the
// access-key marks, and sentences long enough to hide a slip.
TEST(Locale, HoldsTheTextsExactly) {
    EXPECT_EQ(Locale::DemoRunning, "Demo käynnissä...");
    EXPECT_EQ(Locale::TurnOf, "%s vuoro...");
    EXPECT_EQ(Locale::CannotPlayFaceCardsOnLowCards,
              "Et voi pelata kuvakortteja seiskaa pienempien korttien päälle. Valitse ysi tai "
              "pienempi kortti.");
    EXPECT_EQ(Locale::CannotBurnLowCardsWithAce,
              "Et voi kaataa ässällä kuvakortteja pienempiä kortteja. Valitse kymppi.");
    EXPECT_EQ(Locale::ConfirmNewGame,
              "Haluatko varmasti aloittaa uuden pelin? Peli täytyy aloittaa alusta, jos muutat "
              "sääntöjä.");
    EXPECT_EQ(Locale::MenuGameSound, "&Äänet");
    EXPECT_EQ(Locale::MenuHelpAbout, "&Tietoja...");
    EXPECT_EQ(Locale::DeucesWildOption, "Kakkosen päälle käy mikä tahansa kortti");
}

// The letters must be UTF-8 and the dots plain full stops, whatever the editor did.
TEST(Locale, UsesUtf8LettersAndPlainDots) {
    EXPECT_EQ(Locale::DemoRunning, "Demo k\xC3\xA4ynniss\xC3\xA4...");
    EXPECT_EQ(Locale::MenuGameSound, "&\xC3\x84\xC3\xA4net");
    EXPECT_EQ(Locale::ConfirmNewGame.find("\xE2\x80\xA6"), std::string_view::npos);
    EXPECT_EQ(Locale::NewGameStarting.find("\xE2\x80\xA6"), std::string_view::npos);
}

// A text that takes a word must hold exactly one place for it, in both languages.
TEST(Locale, TextsTakingAWordHaveOnePlaceForIt) {
    for (const std::int16_t language : {kLanguageFinnish, kLanguageEnglish}) {
        const Texts& t = TextsFor(language);
        for (const std::string_view text :
             {t.turnOf, t.picksUpCards, t.lowestCardOpens, t.chooseRank, t.chooseRankOrHigher,
              t.saveFailed, t.cardDeckUnreadable, t.levelsLine}) {
            const auto first = text.find("%s");
            ASSERT_NE(first, std::string_view::npos) << text;
            EXPECT_EQ(text.find("%s", first + 1), std::string_view::npos) << text;
        }
    }
}

// The status texts as the player reads them, built the way the game builds them.
TEST(Locale, BuildsTheStatusTexts) {
    for (std::size_t seat = 0; seat < Locale::DefaultSeatNames.size(); ++seat) {
        const std::string expected = "Pelaaja " + std::to_string(seat + 1) + ":n vuoro...";
        EXPECT_EQ(FillIn(Locale::TurnOf, Possessive(Locale::DefaultSeatNames[seat], 0)), expected);
    }
    EXPECT_EQ(FillIn(Locale::TurnOf, Possessive("Pekka", 2)), "Pekka vuoro...");
    EXPECT_EQ(FillIn(Locale::TurnOf, Possessive("Pekka", 1)), "Pekka's vuoro...");
    EXPECT_EQ(FillIn(Locale::ChooseRankOrHigher, RankName(7)), "Valitse seiska tai isompi kortti.");
    EXPECT_EQ(FillIn(Locale::LowestCardOpens, RankName(3)),
              "Pienin kortti aloittaa. Valitse kolmonen.");
}

}  // namespace
}  // namespace kurpalotti
