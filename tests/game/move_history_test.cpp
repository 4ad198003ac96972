// The deal's moves in words: every kind of move in both languages with the seats' names as the
// table shows them, nothing named on a hidden trick, and which move the line by the trick tells.
#include "game/move_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cards.h"

namespace kurpalotti {
namespace {

using testing::C;

GameState Named(std::int16_t language, int gameType = 0) {
    GameState state;
    state.pileTitles = {"Pelaaja 1", "Ville", "Äijä-Pekka", std::string(150, 'x'),
                        "Pakka", "Tikki", "Kaatopakka"};
    state.frame.Language = language;
    state.rules.GameType = gameType;
    return state;
}

TEST(MoveHistory, TellsEveryKindOfMoveInBothLanguages) {
    struct Case {
        ShownMove move;
        const char* finnish;
        const char* english;
    };
    const std::string longName = std::string(99, 'x') + "…";  // as the table shows it
    const Case cases[] = {
        {{MoveShown::Play, 1, 2, {C(7), C(7, 2)}}, "Ville: kaksi seiskaa", "Ville: two sevens"},
        {{MoveShown::Play, 2, 1, {C(5, 2)}}, "Äijä-Pekka: hertta viitonen",
         "Äijä-Pekka: five of hearts"},
        {{MoveShown::Pass, 1, 0, {}}, "Ville ei pelannut", "Ville played nothing"},
        {{MoveShown::PickUp, 2, 6, {}}, "Äijä-Pekka nosti tikin", "Äijä-Pekka picked up the cards"},
        {{MoveShown::ForcedTake, 0, 3, {}}, "Pelaaja 1 sai tikin", "Pelaaja 1 took the cards"},
        {{MoveShown::TryKept, 0, 1, {C(5, 2)}}, "Pakasta: hertta viitonen",
         "From the deck: five of hearts"},
        {{MoveShown::TryRefused, 1, 1, {C(5, 2)}}, "Pakasta: hertta viitonen — ei käy",
         "From the deck: five of hearts — does not go"},
        {{MoveShown::Burn, -1, 7, {}}, "Tikki kaatui", "The table burnt"},
        {{MoveShown::Place, 1, 2, {}}, "Ville: 2. sija", "Ville: 2nd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finnish);
        EXPECT_EQ(Describe(c.move, Named(kLanguageFinnish)), c.finnish);
        EXPECT_EQ(Describe(c.move, Named(kLanguageEnglish)), c.english);
    }
    EXPECT_EQ(Describe({MoveShown::PickUp, 3, 2, {}}, Named(kLanguageFinnish)),
              longName + " nosti tikin");
}

// In Valekurpalotti the trick lies face down: its cards are counted, never named, unless the
// debug view shows every card.
TEST(MoveHistory, NamesNoCardOfAHiddenTrick) {
    const ShownMove play{MoveShown::Play, 1, 3, {C(7), C(7, 2), C(8)}};
    const ShownMove tried{MoveShown::TryRefused, 2, 1, {C(12, 3)}};
    EXPECT_EQ(Describe(play, Named(kLanguageFinnish, 1)), "Ville: kolme korttia");
    EXPECT_EQ(Describe(play, Named(kLanguageEnglish, 1)), "Ville: three cards");
    EXPECT_EQ(Describe(tried, Named(kLanguageFinnish, 1)), "Pakasta: kortti — ei käy");
    GameState debug = Named(kLanguageFinnish, 1);
    debug.frame.debugMode = true;
    EXPECT_EQ(Describe(tried, debug), "Pakasta: pata rouva — ei käy");
}

// The line by the trick tells the newest move that is not a place; the latest play's cards are
// those of a play or a tried card, none after a pick-up or a burn. A new deal starts afresh.
TEST(MoveHistory, TheLatestMoveSkipsPlacesAndADealStartsAfresh) {
    MoveHistory history;
    const Card sevens[] = {C(7), C(7, 1)};
    history.OnPlay(1, sevens);
    history.OnPlace(1, 1);
    ASSERT_EQ(history.moves().size(), 2u);
    ASSERT_NE(LatestMove(history.moves()), nullptr);
    EXPECT_EQ(LatestMove(history.moves())->kind, MoveShown::Play);
    EXPECT_EQ(std::vector<Card>(LatestPlayCards(history.moves()).begin(),
                                LatestPlayCards(history.moves()).end()),
              (std::vector<Card>{C(7), C(7, 1)}));
    history.OnTry(2, C(9), false);
    EXPECT_EQ(LatestPlayCards(history.moves()).size(), 1u);
    history.OnPickup(2, 4);
    EXPECT_TRUE(LatestPlayCards(history.moves()).empty());
    history.OnBurn(5);
    EXPECT_EQ(LatestMove(history.moves())->kind, MoveShown::Burn);
    history.OnDeal(DealPosition{});
    EXPECT_TRUE(history.moves().empty());
    EXPECT_EQ(LatestMove(history.moves()), nullptr);
    EXPECT_TRUE(LatestPlayCards(history.moves()).empty());
}

}  // namespace
}  // namespace kurpalotti
