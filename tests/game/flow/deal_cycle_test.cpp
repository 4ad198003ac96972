// The deal cycle: start-up and shut-down, dealing, the opening seat, scoring and the score box.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "flow_rig.h"
#include "support/game_access.h"
#include "support/locale.h"

namespace kurpalotti::flow {
namespace {

using DealCycleTest = FlowTest;

// Each round compares a fresh deal with a snapshot of the deck taken through the inject hook, so
// the expected hands come from the real shuffle and not from a stored result. A change in how the
// seed drives the shuffle leaves this test passing, while a change in the order of dealing breaks
// it.
TEST_F(DealCycleTest, DealsFromTheTopOfTheDeckRoundByRoundStartingWithSeatZero) {
    for (std::uint32_t seed : {1u, 2u, 77u, 20240607u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        testing::ResetDeal(game);
        game.Seed(seed);
        std::vector<Card> shuffled;
        bool menusOnWhileDealing = false;
        inject = [&] {
            // The snapshot is overwritten whenever the hook sees 52 cards in the deck, so the last
            // whole view before the first card leaves is the one kept. Once a card is dealt the
            // count drops and the snapshot stays fixed.
            if (Count(kDeck) == kDeckSize) shuffled = CardsOf(Writable(game).piles[kDeck]);
            if (table.dealMenusEnabled) menusOnWhileDealing = true;
        };
        // The table's record grows across the seeds, so statuses and sleep time are measured as
        // the difference from these two marks.
        const std::size_t statusesBefore = table.statuses.size();
        const int sleptBefore = table.sleptMilliseconds;

        testing::DealCards(game);

        ASSERT_EQ(shuffled.size(), 52u) << "the shuffled Deck was never seen whole";
        // A set drops duplicates, so 52 distinct cards here means that the shuffle neither lost
        // nor doubled one.
        EXPECT_EQ(std::set<Card>(shuffled.begin(), shuffled.end()).size(), 52u);
        // The top card (the last slot) is the first dealt: seat s gets the cards dealt
        // s+1, s+5, s+9, s+13 and s+17.
        for (int seat = 0; seat < kSeats; ++seat) {
            std::vector<Card> expected;
            // Seat 0 takes slots 51, 47, 43, 39 and 35, and seat 3 takes 48, 44, 40, 36 and 32.
            // Together the four seats use up slots 32 to 51.
            for (int round = 0; round < 5; ++round)
                expected.push_back(shuffled[51 - seat - 4 * round]);
            // The cards are expected in sorted order, not in the order they were dealt.
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(Hand(seat), expected) << "seat " << seat;
        }
        // Twenty cards are gone from the top, so slots 0 to 31 must remain with their order
        // untouched.
        EXPECT_EQ(CardsOf(Writable(game).piles[kDeck]),
                  std::vector<Card>(shuffled.begin(), shuffled.begin() + 32));
        EXPECT_EQ(Count(kTablePile), 0);
        EXPECT_EQ(Count(kTrash), 0);
        EXPECT_FALSE(menusOnWhileDealing) << "New Game, Demo and Settings stay off while dealing";
        EXPECT_TRUE(table.dealMenusEnabled);
        EXPECT_FALSE(table.humanInput);
        // 300 ms after the shuffle, then two pauses of 50 ms for each of the 20 cards.
        EXPECT_EQ(table.sleptMilliseconds - sleptBefore, 2300);
        // The dealing text comes first and the empty string then clears it, with no other status
        // in between.
        EXPECT_EQ(
            std::vector<std::string>(table.statuses.begin() + statusesBefore, table.statuses.end()),
            (std::vector<std::string>{std::string(Locale::DealingCards), ""}));
    }
}

TEST_F(DealCycleTest, ASeedReproducesTheDeal) {
    // The seed is set after the reset, directly before the deal, so nothing run in between can use
    // up random numbers. The lambda returns the piles by value, which keeps the first deal intact
    // while later ones overwrite the game's state.
    auto dealAfter = [&](std::uint32_t seed) {
        testing::ResetDeal(game);
        game.Seed(seed);
        testing::DealCards(game);
        return Writable(game).piles;
    };
    const PileTable first = dealAfter(5);
    EXPECT_EQ(dealAfter(5), first);
    // A different seed must give different piles, otherwise a deal that ignored the seed would
    // also pass.
    EXPECT_NE(dealAfter(6), first);
}

// The search goes by rank first, from 3 up to 9, and within a rank by seat from 0 to 2. With hands
// 8, 6 and 7 nobody has a 3, 4 or 5, so seat 1 is found at rank 6 before the others are reached.
// The dealer is seat 3 here, as the reset sets it.
TEST_F(DealCycleTest, FindOpenerLooksAtTheLowestRankFromSeatZeroAndNeverAtTheDealer) {
    struct Case {
        const char* what;
        std::array<std::vector<Card>, 4> hands;
        // This is the seat before the opener, because the turn then passes on to the next one: 1
        // means that seat 2 opens, and 3 means that seat 0 does. With no opener found it is 3 as
        // well, so the turn still goes to seat 0.
        int currentSeat;
        // True just when seat 0 is the opener found. It turns false when another seat opens or
        // nobody holds a card from 3 to 9.
        bool openingPhase;
        // The rank found when seat 0 opens, such as 4 or 9, and 0 once the opening phase is off.
        int openingRank;
    };
    // clang-format off
    const Case cases[] = {
        {"seat 0 holds a three",
         {{{C(3, 0), C(11, 0)}, {C(4, 1)}, {C(3, 2)}, {C(3, 3)}}},                3, true,  3},
        {"seat 2 holds a three, seats 0 and 1 none",
         {{{C(4, 0), C(12, 0)}, {C(5, 1)}, {C(3, 2)}, {C(3, 3)}}},                1, false, 0},
        {"only the dealer holds threes; seat 1 has the first four",
         {{{C(5, 0)}, {C(4, 1)}, {C(4, 2)}, {C(3, 3), C(3, 2)}}},                 0, false, 0},
        {"only the dealer holds threes; seat 0 has a four",
         {{{C(4, 0)}, {C(4, 1)}, {C(9, 2)}, {C(3, 3)}}},                          3, true,  4},
        {"the lowest rank wins over the seat order",
         {{{C(8, 0)}, {C(6, 1)}, {C(7, 2)}, {C(3, 3)}}},                          0, false, 0},
        {"aces, twos, tens and face cards never decide",
         {{{C(1, 0), C(2, 0), C(10, 0), C(13, 0)}, {C(1, 1), C(12, 1)}, {C(9, 2)}, {C(2, 3)}}},
                                                                                  1, false, 0},
        {"seat 0 opens with nines",
         {{{C(9, 0), C(12, 0)}, {C(10, 1)}, {C(13, 2)}, {C(3, 3)}}},              3, true,  9},
        {"no seat but the dealer holds 3..9",
         {{{C(1, 0), C(2, 0), C(10, 0), C(11, 0)}, {C(12, 1), C(13, 1)}, {C(1, 2)},
           {C(3, 3), C(9, 3)}}},                                                  3, false, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::ResetDeal(game);  // leaves openingPhase true and openingRank 3
        Lay({c.hands, {}, {}});
        testing::FindOpener(game);
        EXPECT_EQ(Writable(game).currentSeat, c.currentSeat);
        EXPECT_EQ(Writable(game).openingPhase, c.openingPhase);
        EXPECT_EQ(Writable(game).openingRank, c.openingRank);
    }
}

TEST_F(DealCycleTest, SeatsWithCardsCountsTheHandsThatHoldAny) {
    const std::pair<std::array<std::vector<Card>, 4>, int> cases[] = {
        {{{{C(3)}, {C(4)}, {C(5)}, {C(6)}}}, 4},
        {{{{}, {C(4)}, {}, {C(6), C(7)}}}, 2},
        {{{{}, {}, {}, {C(6)}}}, 1},
        {{{{}, {}, {}, {}}}, 0},
    };
    for (const auto& [hands, seats] : cases) {
        // The eight lies outside the hands, so the case with four empty hands gives 0 only if
        // other piles are left out of the count.
        Lay({hands, {C(8)}, {}});
        EXPECT_EQ(game.SeatsWithCards(), seats);
    }
}

TEST_F(DealCycleTest, ResetDealStartsTheDealAfreshAndSetsTheStatusLine) {
    for (bool demo : {false, true}) {
        SCOPED_TRACE(demo ? "demo" : "no demo");
        GameState& s = Writable(game);
        s.demoMode = demo;
        // Every field set from here down to the pending flag gets a value other than the one the
        // reset gives, so a field the reset skipped would show up below.
        s.places = {1, 2, 4, 4};
        s.dealer = 1;
        s.currentSeat = 2;
        s.nextPlace = 3;
        s.openingPhase = false;
        s.openingRank = 0;
        s.stallCount = 17;
        s.dealOver = true;
        s.newDealPending = true;
        const std::size_t from = table.log.size();

        testing::ResetDeal(game);

        EXPECT_EQ(s.places, (std::array<std::int16_t, 4>{0, 0, 0, 0}));
        EXPECT_EQ(s.dealer, 3);
        EXPECT_EQ(s.currentSeat, 0);
        EXPECT_EQ(s.nextPlace, 1);
        EXPECT_TRUE(s.openingPhase);
        EXPECT_EQ(s.openingRank, 3);
        EXPECT_EQ(s.stallCount, 0);
        EXPECT_FALSE(s.dealOver);
        EXPECT_FALSE(s.newDealPending);
        if (demo) {
            // The whole log since the mark is compared, so this status line is the one table call
            // logged during a reset.
            EXPECT_EQ(LogSince(from), std::vector<std::string>{"ShowStatus! Demo käynnissä..."});
            EXPECT_EQ(table.statusLine, Locale::DemoRunning);
        } else {
            // Outside the demo the empty text is still sent, which clears what the last deal left
            // on the line.
            EXPECT_EQ(LogSince(from), std::vector<std::string>{"ShowStatus "});
            EXPECT_EQ(table.statusLine, "");
        }
    }
}

// A place is worth 4 minus its number: 3, 2, 1 and 0 points for first to fourth, added to the
// scores from earlier deals.
TEST_F(DealCycleTest, EndDealTurnsPlacesIntoPoints) {
    struct Case {
        const char* what;
        std::array<std::int16_t, 4> places;
        // The place given to the seats whose place is still 0. In the last case three seats share
        // place 2, so each gains 2 points and goes from 1 to 3, while the first seat goes from 1
        // to 4.
        int nextPlace;
        std::array<std::int32_t, 4> before;
        std::array<std::int32_t, 4> after;
    };
    const Case cases[] = {
        {"places 2, 1, 4, 3", {2, 1, 4, 3}, 4, {0, 0, 0, 0}, {2, 3, 0, 1}},
        {"a stall: places 1, 4, 2, 4", {1, 4, 2, 4}, 3, {0, 0, 0, 0}, {3, 0, 2, 0}},
        {"the seat left with cards is fourth", {1, 2, 0, 3}, 4, {5, 7, 5, 0}, {8, 9, 5, 1}},
        {"seats left with cards share the next place", {0, 1, 0, 0}, 2, {1, 1, 1, 1}, {3, 4, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case so that exactly one box can be demanded, and so that the last
        // case's box is the one left for the check after the loop.
        table.messages.clear();
        Writable(game).places = c.places;
        Writable(game).nextPlace = static_cast<std::int16_t>(c.nextPlace);
        Writable(game).scores = c.before;
        // Lowered first, so that finding it raised afterwards shows that ending the deal did it.
        Writable(game).newDealPending = false;

        testing::EndDeal(game);

        EXPECT_EQ(Writable(game).scores, c.after);
        EXPECT_EQ(Writable(game).places, (std::array<std::int16_t, 4>{0, 0, 0, 0}));
        EXPECT_EQ(Writable(game).nextPlace, 1);
        EXPECT_TRUE(Writable(game).newDealPending);
        ASSERT_EQ(table.messages.size(), 1u);
        EXPECT_EQ(table.messages[0].caption, "Pistetilanne");
        EXPECT_EQ(table.messages[0].icon, MessageIcon::Information);
    }
    // The box of the last case shows the scores after the deal.
    EXPECT_EQ(table.messages[0].text,
              "Nimi\t\tPisteet\r\n\r\n"
              "Pelaaja 2\t\t4\r\n"
              "Pelaaja 1\t\t3\r\nPelaaja 3\t\t3\r\nPelaaja 4\t\t3\r\n");
}

TEST_F(DealCycleTest, UnderDebugTheDealEndsWithoutAScoreBoxButTheMenuStillShowsIt) {
    // Debug mode holds back just the box at the end of a deal. Points are still added and the next
    // deal is still requested.
    Writable(game).frame.debugMode = true;
    Writable(game).places = {1, 2, 3, 0};
    Writable(game).nextPlace = 4;
    testing::EndDeal(game);
    EXPECT_EQ(Writable(game).scores, (std::array<std::int32_t, 4>{3, 2, 1, 0}));
    EXPECT_TRUE(Writable(game).newDealPending);
    EXPECT_TRUE(table.messages.empty());

    game.ShowScores();
    ASSERT_EQ(table.messages.size(), 1u);
    EXPECT_EQ(table.messages[0].caption, "Pistetilanne");
}

TEST_F(DealCycleTest, TheScoreBoxListsTheSeatsHighestFirstAndTiesInSeatOrder) {
    struct Case {
        std::array<std::int32_t, 4> scores;
        std::array<const char*, 4> names;
        const char* text;
    };
    // The last case shows that scores are compared as numbers, since 3 comes below 12, and that an
    // empty name still gets its row, with the two tabs in front of the score.
    const Case cases[] = {
        {{5, 7, 5, 0},
         {"Pelaaja 1", "Pelaaja 2", "Pelaaja 3", "Pelaaja 4"},
         "Nimi\t\tPisteet\r\n\r\nPelaaja 2\t\t7\r\nPelaaja 1\t\t5\r\nPelaaja 3\t\t5\r\n"
         "Pelaaja 4\t\t0\r\n"},
        {{0, 0, 0, 0},
         {"Pelaaja 1", "Pelaaja 2", "Pelaaja 3", "Pelaaja 4"},
         "Nimi\t\tPisteet\r\n\r\nPelaaja 1\t\t0\r\nPelaaja 2\t\t0\r\nPelaaja 3\t\t0\r\n"
         "Pelaaja 4\t\t0\r\n"},
        {{12, 3, 12, 130},
         {"Äijä", "Liisa", "", "Pekka"},
         "Nimi\t\tPisteet\r\n\r\nPekka\t\t130\r\nÄijä\t\t12\r\n\t\t12\r\nLiisa\t\t3\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        table.messages.clear();
        Writable(game).scores = c.scores;
        for (int i = 0; i < 4; ++i)
            Writable(game).pileTitles[i] = c.names[i];
        game.ShowScores();
        ASSERT_EQ(table.messages.size(), 1u);
        EXPECT_EQ(table.messages[0].text, c.text);
        EXPECT_EQ(table.messages[0].caption, "Pistetilanne");
        EXPECT_EQ(table.messages[0].icon, MessageIcon::Information);
        EXPECT_EQ(table.messages[0].buttons, MessageButtons::Ok);
    }
}

TEST_F(DealCycleTest, StartUpShowsTheTableAndPlaysUpToTheHumansFirstMove) {
    // One name is stored and the rest are absent, so both the stored value and the defaults are
    // seen. Filling the store this way does not count as a write, which the last check relies on.
    store.Set("Players", "Name0", "Kalle");
    game.StartUp();

    EXPECT_EQ(Writable(game).pileTitles[0], "Kalle");
    EXPECT_EQ(Writable(game).pileTitles[1], "Pelaaja 2");
    EXPECT_EQ(Writable(game).pileTitles[kTrash], "Kaatopakka");
    const auto shown = std::find(table.log.begin(), table.log.end(), "ShowMainWindow");
    const auto dealing = std::find(table.log.begin(), table.log.end(), "DealMenus off");
    ASSERT_NE(shown, table.log.end());
    EXPECT_LT(shown, dealing) << "the window is shown before the first deal";
    EXPECT_EQ(events.Count("deal"), 1);
    // Start-up returns only when the human has to act, so seats that opened before seat 0 have
    // already moved by then.
    EXPECT_TRUE(game.Idle());
    EXPECT_EQ(Writable(game).currentSeat, 0);
    EXPECT_TRUE(table.humanInput);
    EXPECT_FALSE(Writable(game).newDealPending);
    EXPECT_EQ(table.statusLine, Locale::ChooseCardsToPlay);
    EXPECT_EQ(Writable(game).scores, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(store.writes.empty()) << "start-up reads the settings, it writes none";
}

TEST_F(DealCycleTest, ACardLibraryThatFailsEndsTheProgramBeforeTheTableIsShown) {
    table.cardsReady = false;
    // The exception stands for the end of the program, so nothing after the error box runs: no
    // window, no deal and no saving.
    EXPECT_THROW(game.StartUp(), ProgramEnded);
    ASSERT_EQ(table.messages.size(), 1u);
    EXPECT_EQ(table.messages[0].text,
              "Korttipakan /usr/share/cards/deck.svgz lukeminen epäonnistui.");
    EXPECT_EQ(table.messages[0].caption, "Kurpalotti");
    EXPECT_EQ(table.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(table.messages[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(table.Count("ShowMainWindow"), 0);
    EXPECT_EQ(events.Count("deal"), 0);
    EXPECT_TRUE(store.writes.empty()) << "nothing is saved";
}

TEST_F(DealCycleTest, AnUnreadableDeckIsNamedInTheGamesLanguage) {
    table.cardsReady = false;
    // The stored language must be read before the deck is loaded, or this message would come out
    // in Finnish.
    store.Set("Settings", "Language", "1");
    EXPECT_THROW(game.StartUp(), ProgramEnded);
    ASSERT_EQ(table.messages.size(), 1u);
    EXPECT_EQ(table.messages[0].text, "Could not read the card deck /usr/share/cards/deck.svgz.");
}

TEST_F(DealCycleTest, NewGameWhileTheHumanIsToMoveDealsAtOnceWithScoresZero) {
    game.StartUp();
    Writable(game).scores = {4, 3, 2, 1};
    const std::size_t statusesBefore = table.statuses.size();

    // Called while the game is idle, this runs the new deal and any moves before the human's turn
    // itself, and returns with seat 0 to move.
    game.NewGame();

    EXPECT_EQ(Writable(game).scores, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
    // One deal from start-up and one from the new game.
    EXPECT_EQ(events.Count("deal"), 2);
    ASSERT_GT(table.statuses.size(), statusesBefore);
    EXPECT_EQ(table.statuses[statusesBefore], Locale::NewGameStarting);
    EXPECT_EQ(Writable(game).currentSeat, 0);
    EXPECT_TRUE(table.humanInput);
    EXPECT_TRUE(game.Idle());
}

TEST_F(DealCycleTest, ShutDownSavesAllSettingsAndEndsTheProgram) {
    game.StartUp();
    // The changes are made in the game's state and not in the store, so finding them in the store
    // later proves that shutting down wrote the current values.
    Writable(game).pileTitles[1] = "Liisa";
    Writable(game).frame.Speed = 3;
    const std::size_t from = table.log.size();

    EXPECT_THROW(game.ShutDown(), ProgramEnded);

    // The cards must be released first, because ending the program does not return.
    EXPECT_EQ(LogSince(from), (std::vector<std::string>{"ReleaseCards", "EndProgram 0"}));
    // The full set of keys is written, including settings that were not changed.
    EXPECT_EQ(KeysIn(store), AllKeys());
    EXPECT_EQ(store.Read("Players", "Name1"), "Liisa");
    EXPECT_EQ(store.Read("Settings", "Speed"), "3");
    EXPECT_GE(store.commits, 1);
}

}  // namespace
}  // namespace kurpalotti::flow
