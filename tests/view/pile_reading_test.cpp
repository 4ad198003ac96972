// What a screen reader reads of each pile: the hand's cards by name with their marks, the trick
// top first (cards without faces where the game hides them), counts for everything else, a seat's
// place once it is out, in both languages.
#include "view/pile_reading.h"

#include <gtest/gtest.h>

#include "support/cards.h"
#include "text/catalogue.h"

namespace kurpalotti {
namespace {

using testing::C;

GameState Table(std::int16_t language) {
    GameState state;
    state.pileTitles = {"Pelaaja 1", "Ville", "Äijä-Pekka", "Pelaaja 4",
                        "Pakka",     "Tikki", "Kaatopakka"};
    state.frame.Language = language;
    return state;
}

std::vector<std::string> Names(const PileReading& reading) {
    std::vector<std::string> names;
    for (const CardReading& card : reading.cards)
        names.push_back(card.name);
    return names;
}

TEST(PileReading, TheHandIsReadLeftToRightWithItsMarks) {
    GameState state = Table(kLanguageFinnish);
    state.piles[0] = PileHolding({C(5, 2), C(7, 0), C(7, 3), C(13, 1)});
    state.piles[0].marks[1] = kSelected;
    state.piles[0].marks[2] = kSelected;
    state.piles[0].marks[3] = kRefused;
    const PileReading hand = ReadingOf(state, 0);
    EXPECT_EQ(hand.name, "Pelaaja 1: 4 korttia");
    EXPECT_EQ(Names(hand), (std::vector<std::string>{"hertta viitonen", "risti seiska",
                                                     "pata seiska", "ruutu kuningas"}));
    EXPECT_EQ(hand.cards[0].selected, false);
    EXPECT_EQ(hand.cards[1].selected, true);
    EXPECT_EQ(hand.cards[2].selected, true);
    EXPECT_EQ(hand.cards[3].refused, true);
    EXPECT_EQ(SelectedInWords(state), "kaksi seiskaa");

    state.frame.Language = kLanguageEnglish;
    EXPECT_EQ(Names(ReadingOf(state, 0)).front(), "five of hearts");
    EXPECT_EQ(SelectedInWords(state), "two sevens");
    state.piles[0].marks[1] = state.piles[0].marks[2] = 0;
    EXPECT_EQ(SelectedInWords(state), "");
}

TEST(PileReading, TheTrickIsReadTopFirstAndAHiddenTrickWithoutFaces) {
    struct Case {
        int gameType;
        bool debug;
        std::int16_t language;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {0, false, kLanguageFinnish, {"pata kolmonen", "risti kakkonen", "hertta ässä"}},
        {0, false, kLanguageEnglish, {"three of spades", "two of clubs", "ace of hearts"}},
        // The game type that lays the trick face down names no card, Debug aside.
        {1, false, kLanguageFinnish, {"kortti", "kortti", "kortti"}},
        {1, false, kLanguageEnglish, {"a card", "a card", "a card"}},
        {1, true, kLanguageFinnish, {"pata kolmonen", "risti kakkonen", "hertta ässä"}},
    };
    for (const Case& c : cases) {
        GameState state = Table(c.language);
        state.rules.GameType = static_cast<std::int16_t>(c.gameType);
        state.frame.debugMode = c.debug;
        state.piles[kTablePile] = PileHolding({C(1, 2), C(2, 0), C(3, 3)});
        const PileReading trick = ReadingOf(state, kTablePile);
        EXPECT_EQ(Names(trick), c.names) << c.gameType << " " << c.debug << " " << c.language;
        EXPECT_EQ(trick.name, c.language == kLanguageFinnish ? "Tikki: 3 korttia" : "Tikki: 3 cards");
    }
}

TEST(PileReading, OtherPilesAreCountsAndASeatOutReadsItsPlace) {
    GameState state = Table(kLanguageFinnish);
    state.piles[1] = PileHolding({C(9, 0), C(10, 1)});
    state.piles[kDeck] = PileHolding({C(4, 0)});
    state.places[2] = 1;  // Äijä-Pekka is out, first
    state.places[3] = 0;  // Pelaaja 4 holds nothing yet and has no place: before the deal
    EXPECT_EQ(ReadingOf(state, 1).name, "Ville: 2 korttia");
    EXPECT_TRUE(ReadingOf(state, 1).cards.empty()) << "a computer seat's cards are never named";
    EXPECT_EQ(ReadingOf(state, kDeck).name, "Pakka: 1 kortti");
    EXPECT_TRUE(ReadingOf(state, kDeck).cards.empty());
    EXPECT_EQ(ReadingOf(state, 2).name, "Äijä-Pekka: 1. sija");
    EXPECT_EQ(ReadingOf(state, 3).name, "Pelaaja 4: 0 korttia");
    state.frame.Language = kLanguageEnglish;
    EXPECT_EQ(ReadingOf(state, 2).name, "Äijä-Pekka: 1st");
    EXPECT_EQ(ReadingOf(state, kTrash).name, "Kaatopakka: 0 cards");
}

}  // namespace
}  // namespace kurpalotti
