// A play in words, in both languages: a card alone by its suit and rank, cards of one rank
// counted, runs of ranks joined, cards the trick hides only counted, counts past eight in figures.
#include "text/move_caption.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/catalogue.h"

namespace kurpalotti {
namespace {

constexpr Card Of(int rank, int suit) {  // suits: clubs, diamonds, hearts, spades
    return static_cast<Card>((rank - 1) * 4 + suit);
}

struct PlayCase {
    std::vector<Card> cards;  // bottom first
    bool hidden;
    const char* finnish;
    const char* english;
};

TEST(MoveCaption, TellsEveryKindOfPlayInBothLanguages) {
    const PlayCase cases[] = {
        {{Of(5, 2)}, false, "hertta viitonen", "five of hearts"},
        {{Of(1, 3)}, false, "pata ässä", "ace of spades"},
        {{Of(13, 0)}, false, "risti kuningas", "king of clubs"},
        {{Of(7, 0), Of(7, 1)}, false, "kaksi seiskaa", "two sevens"},
        {{Of(11, 0), Of(11, 1), Of(11, 3)}, false, "kolme jätkää", "three jacks"},
        {{Of(9, 0), Of(9, 1), Of(9, 2), Of(9, 3)}, false, "neljä ysiä", "four nines"},
        {{Of(2, 1), Of(7, 0), Of(7, 3)}, false, "ruutu kakkonen ja kaksi seiskaa",
         "two of diamonds and two sevens"},
        {{Of(2, 0), Of(2, 2), Of(6, 1), Of(12, 3)}, false,
         "kaksi kakkosta, ruutu kuutonen ja pata rouva",
         "two twos, six of diamonds and queen of spades"},
        {{Of(5, 2)}, true, "kortti", "a card"},
        {{Of(7, 0), Of(7, 1), Of(8, 1)}, true, "kolme korttia", "three cards"},
        {{}, false, "", ""},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.finnish);
        EXPECT_EQ(PlayedCards(c.cards, c.hidden, kLanguageFinnish), c.finnish);
        EXPECT_EQ(PlayedCards(c.cards, c.hidden, kLanguageEnglish), c.english);
    }
    EXPECT_EQ(PlayCaption("Pelaaja 2", std::vector<Card>{Of(7, 0), Of(7, 2)}, false,
                          kLanguageFinnish),
              "Pelaaja 2: kaksi seiskaa");
    EXPECT_EQ(PlayCaption("Player 2", std::vector<Card>{Of(7, 0), Of(7, 2)}, false,
                          kLanguageEnglish),
              "Player 2: two sevens");
}

// A name is put in as it is, even one that looks like a place for a word; a hand of many cards
// laid at once (a Valekurpalotti lead) is counted in figures past eight; a value that is no card
// ends what is told rather than being read as one.
TEST(MoveCaption, KeepsNamesAsTheyAreAndStaysWithinItsWords) {
    EXPECT_EQ(PlayCaption("%s & <b>", std::vector<Card>{Of(3, 1)}, false, kLanguageFinnish),
              "%s & <b>: ruutu kolmonen");
    std::vector<Card> many;
    for (int i = 0; i < 11; ++i)
        many.push_back(static_cast<Card>(i));
    EXPECT_EQ(PlayedCards(many, true, kLanguageFinnish), "11 korttia");
    EXPECT_EQ(PlayedCards(many, true, kLanguageEnglish), "11 cards");
    const std::vector<Card> eight(many.begin(), many.begin() + 8);
    EXPECT_EQ(PlayedCards(eight, true, kLanguageFinnish), "kahdeksan korttia");
    EXPECT_EQ(CardName(-1, kLanguageFinnish), "");
    EXPECT_EQ(CardName(52, kLanguageEnglish), "");
    EXPECT_EQ(PlayedCards(std::vector<Card>{Of(4, 0), -1, Of(4, 1)}, false, kLanguageEnglish),
              "four of clubs");
}

}  // namespace
}  // namespace kurpalotti
