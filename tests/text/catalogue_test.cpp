// The catalogue walked whole in both languages: each text has both forms with the same places
// for words, menus have usable access keys, English is free of Finnish letters and holds the
// agreed wording.
#include "text/catalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "text/fill_in.h"
#include "text/possessive.h"
#include "text/rank_name.h"
#include "text/utf8.h"
#include "text_walk.h"

namespace kurpalotti {
namespace {

const Texts& Finnish() {
    return TextsFor(kLanguageFinnish);
}
const Texts& English() {
    return TextsFor(kLanguageEnglish);
}

std::size_t Count(std::string_view text, std::string_view part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Every field once, in the struct's order, and nothing else in the struct: the other tests walk
// the whole catalogue only if this holds.
TEST(Catalogue, WalkCoversEveryField) {
    const std::vector<NamedText> all = Walk(English());
    const auto base = reinterpret_cast<std::uintptr_t>(&English());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(all[i].where) - base,
                  i * sizeof(std::string_view))
            << all[i].name;
    }
    EXPECT_EQ(all.size() * sizeof(std::string_view), sizeof(Texts));
}

TEST(Catalogue, LanguageOnePicksEnglishAndAnyOtherValueFinnish) {
    constexpr std::int16_t kValues[] = {0, 1, 2, -1, 255, 32767, -32768};
    for (const std::int16_t language : kValues) {
        const std::string_view expected = language == 1 ? "Play Card" : "Pelaa kortti tikkiin";
        EXPECT_EQ(TextsFor(language).playCard, expected) << "language " << language;
        EXPECT_EQ(&TextsFor(language), language == 1 ? &English() : &Finnish()) << language;
    }
}

// A form without its word, or with one too many, shows "%s" or drops the name; any other "%"
// would be shown as it is, since FillIn knows only "%s".
TEST(Catalogue, EachTextHasBothFormsWithTheSamePlacesForWords) {
    const std::vector<NamedText> fi = Walk(Finnish());
    const std::vector<NamedText> en = Walk(English());
    ASSERT_EQ(fi.size(), en.size());
    for (std::size_t i = 0; i < fi.size(); ++i) {
        SCOPED_TRACE(fi[i].name);
        EXPECT_FALSE(fi[i].text.empty());
        EXPECT_FALSE(en[i].text.empty());
        EXPECT_EQ(Count(fi[i].text, "%s"), Count(en[i].text, "%s"));
        EXPECT_EQ(Count(fi[i].text, "%"), Count(fi[i].text, "%s"));
        EXPECT_EQ(Count(en[i].text, "%"), Count(en[i].text, "%s"));
    }
}

char32_t FoldCase(char32_t c) {
    const bool upper = (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
    return upper ? c + 0x20 : c;
}

// Each menu caption marks exactly one letter, and no two captions of one menu mark the same
// letter, or the key would only reach the first. No other text marks one: a check box or a
// button would hide the "&".
TEST(Catalogue, MenuCaptionsHaveOneAccessKeyEachUniqueInTheirMenu) {
    const std::vector<std::vector<std::string_view>> kMenus = {
        {"menuGame", "menuNetwork", "menuHelp"},
        {"menuGameNew", "menuGameSettings", "menuGameScore", "menuGameStatistics", "menuGameHint",
         "menuGameSound", "menuGameDemo", "menuGameExit", "menuGameUndo", "menuGameFullScreen",
         "menuGameMoves"},
        {"menuHelpContents", "menuHelpAbout"},
        {"menuNetworkHost", "menuNetworkJoin", "menuNetworkLeave"},
    };
    for (const Texts* texts : {&Finnish(), &English()}) {
        const std::vector<NamedText> all = Walk(*texts);
        std::set<std::string_view> menuNames;
        for (const auto& menu : kMenus) {
            std::set<char32_t> keys;
            for (const std::string_view name : menu) {
                menuNames.insert(name);
                const std::u32string caption = utf8::Decode(Find(all, name));
                SCOPED_TRACE(utf8::Encode(caption));
                ASSERT_EQ(Count(Find(all, name), "&"), 1u);
                const std::size_t at = caption.find(U'&');
                ASSERT_LT(at + 1, caption.size());
                const char32_t key = FoldCase(caption[at + 1]);
                EXPECT_NE(key, U' ');
                EXPECT_TRUE(keys.insert(key).second) << "the key is taken in its menu";
            }
        }
        for (const NamedText& entry : all) {
            if (menuNames.count(entry.name) == 0) {
                EXPECT_EQ(entry.text.find('&'), std::string_view::npos) << entry.name;
            }
        }
    }
}

TEST(Catalogue, EnglishHoldsNoFinnishLetters) {
    for (const NamedText& entry : Walk(English())) {
        for (const std::string_view letter : {"ä", "ö", "å", "Ä", "Ö", "Å"}) {
            EXPECT_EQ(entry.text.find(letter), std::string_view::npos)
                << entry.name << ": " << entry.text;
        }
    }
}

// The English wording agreed for the game, letter by letter (the rank names: RankName's test).
TEST(Catalogue, EnglishHoldsTheAgreedWording) {
    struct Pair {
        std::string_view name;
        std::string_view english;
    };
    constexpr Pair kPairs[] = {
        {"gameTypes[0]", "Kurpalotti"},
        {"gameTypes[1]", "Fake Kurpalotti"},
        {"gameTypes[2]", "Spanish Kurpalotti"},
        {"playCard", "Play Card"},
        {"playCards", "Play Cards"},
        {"pickUpTrick", "Pick Up Cards"},
        {"tryFromDeck", "Try From Deck"},
        {"cardSingular", "card"},
        {"cardPlural", "cards"},
        {"deckTitle", "Deck"},
        {"nameHeading", "Name"},
        {"player", "Player"},
        {"scoreHeading", "Score"},
        {"scoreBoxCaption", "Game Score"},
        {"tablePileTitle", "Table"},
        {"picksUpCards", "%s is picking up cards..."},
        {"trashTitle", "Trash"},
        {"turnOf", "%s turn..."},
        {"version", "Version"},
        {"dealingCards", "Dealing cards..."},
        {"demoRunning", "Demo running..."},
        {"newGameStarting", "Starting new game..."},
        {"confirmNewGame",
         "Are you sure you want to start a new game? You must restart the game after changing "
         "the rules."},
        {"lowestCardOpens", "Smallest rank begins. Choose %s."},
        {"chooseCardsToPlay", "Choose cards."},
        {"chooseRankOrHigher", "Choose %s or a larger card."},
        {"chooseRank", "Choose %s."},
        {"cardDeckUnreadable", "Could not read the card deck %s."},
        {"defaultSeatNames[0]", "Player 1"},
        {"defaultSeatNames[3]", "Player 4"},
        {"playerNameLabels[0]", "Player 1:"},
        {"speedSlow", "Slow"},
        {"speedFast", "Fast"},
        {"moreSettingsTitle", "Other settings"},
        {"languageNames[0]", "Suomi"},
        {"languageNames[1]", "English"},
        {"cardBackLabel", "Card back:"},
        {"soundOption", "Sound"},
        {"animatedCardsOption", "Animated cards"},
        {"levelLabel", "Level:"},
        {"levelNames[0]", "Classic"},
        {"levelNames[1]", "Strong"},
        {"menuGameHint", "&Hint"},
        {"menuGameStatistics", "&Statistics..."},
        {"menuGameFullScreen", "&Full Screen"},
        {"hintTryFromDeck", "Hint: try from the deck."},
        {"hintPickUpTrick", "Hint: pick up the cards."},
        {"statisticsCaption", "Statistics"},
        {"resetStatistics", "Reset"},
        {"confirmResetStatistics", "Are you sure you want to reset the statistics?"},
        {"close", "Close"},
        {"saveFailed", "Could not save the settings to the file %s."},
        {"saveFolderNotWritable", "The folder cannot be written to."},
        {"saveDiskFull", "The disk is full."},
        {"saveLocked",
         "Another program was saving at the same time and did not finish within a second."},
        {"saveNotAFile", "Something other than a file is in its place."},
        {"saveFailedOther", "The file could not be written."},
    };
    const std::vector<NamedText> all = Walk(English());
    for (const Pair& pair : kPairs) {
        EXPECT_EQ(Find(all, pair.name), pair.english) << pair.name;
    }
}

// Texts as the player reads them with Language 1, built the way the game builds them.
TEST(Catalogue, BuildsTheEnglishStatusTexts) {
    const Texts& en = English();
    EXPECT_EQ(FillIn(en.turnOf, Possessive(en.defaultSeatNames[2], kLanguageEnglish)),
              "Player 3's turn...");
    EXPECT_EQ(FillIn(en.turnOf, Possessive("Markus", kLanguageEnglish)), "Markus' turn...");
    EXPECT_EQ(FillIn(en.chooseRankOrHigher, RankName(7, kLanguageEnglish)),
              "Choose seven or a larger card.");
    EXPECT_EQ(FillIn(en.lowestCardOpens, RankName(3, kLanguageEnglish)),
              "Smallest rank begins. Choose three.");
    EXPECT_EQ(FillIn(en.cardDeckUnreadable, "/usr/share/cards/deck.svgz"),
              "Could not read the card deck /usr/share/cards/deck.svgz.");
    EXPECT_EQ(FillIn(Finnish().cardDeckUnreadable, "/tmp/pakka.svg"),
              "Korttipakan /tmp/pakka.svg lukeminen epäonnistui.");
}

}  // namespace
}  // namespace kurpalotti
