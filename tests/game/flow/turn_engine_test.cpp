// One turn: refilling, finishing places, burning, passing the turn on, the human's turn or the
// automatic move, and the texts that announce them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow_rig.h"
#include "support/game_access.h"
#include "support/locale.h"

namespace kurpalotti::flow {
namespace {

// These tests drive the turn engine one call of PlayTurn at a time on positions laid out by hand.
// Start names the seat that has just moved; the call then settles that seat's refill, its
// finishing place and a possible burn, picks the seat to move and plays it or opens the human's
// input. A true result means the next call can follow at once, false that the human is to move or
// the deal is over. The tables' logs only grow, so a test notes their sizes after Start and
// examines what was added since; the helpers here serve that.
class TurnEngineTest : public FlowTest {
protected:
    // Hands of low cards that no case below puts on the table: suit 3 for seat 0, suit s - 1
    // for seat s.
    static std::vector<Card> LowHand(int seat) {
        // Seats 1, 2 and 3 get suits 0, 1 and 2, so the four hands share no card. Seat 2, for
        // example, holds C(3, 1), C(4, 1) and C(6, 1), which several expectations below spell out.
        const int suit = seat == 0 ? 3 : seat - 1;
        return {C(3, suit), C(4, suit), C(6, suit)};
    }
    // No Deck is given here, so it stays empty and these three-card hands are not refilled unless
    // a test adds one with WithDeckOf.
    static Layout LowHands() { return Position(LowHand(0), LowHand(1), LowHand(2), LowHand(3)); }

    // The argument must be a size of table.statuses read earlier; the result is a copy of the
    // texts added after it, and is empty if none were.
    std::vector<std::string> StatusesSince(std::size_t from) const {
        return {table.statuses.begin() + static_cast<std::ptrdiff_t>(from), table.statuses.end()};
    }
    // Recognises a turn text by its Finnish ending, so an English "turn..." is not counted. The
    // prefix matches both the plain "ShowStatus" entries and the "ShowStatus!" ones.
    int AnnouncementsSince(std::size_t from) const {
        int n = 0;
        for (std::size_t i = from; i < table.log.size(); ++i)
            if (table.log[i].starts_with("ShowStatus") && table.log[i].ends_with(" vuoro...")) ++n;
        return n;
    }
};

// Takes its argument by value, so the caller's cards keep their order. The order is that of Card's
// own comparison, the one the hands are expected to be in.
std::vector<Card> Sorted(std::vector<Card> cards) {
    std::sort(cards.begin(), cards.end());
    return cards;
}

// The seat that moved draws at the start of the call, before the next seat acts. Seat 2 then holds
// nothing for the king on the table and picks it up without drawing, so the Deck shrinks only by
// seat 1's cards.
TEST_F(TurnEngineTest, TheSeatThatMovedIsRefilledToFiveWhileTheDeckLasts) {
    // The number taken is the smaller of 5 - hand and deck, and never below 0: a hand of 3 takes 2
    // from a Deck of 10 but only 1 from a Deck of 1, and a hand of 7 takes none.
    struct Case {
        int hand, deck;  // cards before the turn
        int takes;
    };
    // Kept in ascending order so that the first c.hand cards already form a sorted hand; the
    // longest case uses all seven.
    const std::vector<Card> handCards = {C(3), C(4), C(5), C(6), C(8), C(9), C(11)};
    for (const Case& c : {Case{3, 10, 2}, Case{3, 1, 1}, Case{7, 10, 0}, Case{5, 3, 0},
                          Case{0, 7, 5}, Case{4, 0, 0}}) {
        SCOPED_TRACE("hand " + std::to_string(c.hand) + ", deck " + std::to_string(c.deck));
        Layout layout = LowHands();
        layout.hands[1].assign(handCards.begin(), handCards.begin() + c.hand);
        layout.table = {C(13, 0)};
        layout = WithDeckOf(layout, c.deck);
        Start(layout, 1);

        EXPECT_TRUE(testing::PlayTurn(game));

        // The cards come off the top of the Deck and the hand stays sorted.
        std::vector<Card> expected = layout.hands[1];
        // The top of the Deck is the end of the vector: with 7 cards and 5 to take, the last five
        // go into the hand and the bottom two remain.
        expected.insert(expected.end(), layout.deck.end() - c.takes, layout.deck.end());
        EXPECT_EQ(Hand(1), Sorted(expected));
        EXPECT_EQ(Count(kDeck), c.deck - c.takes);
        // A seat that played its last card while the Deck held cards keeps playing.
        EXPECT_EQ(Writable(game).places[1], 0);
        EXPECT_EQ(Writable(game).nextPlace, 1);
        EXPECT_EQ(Writable(game).currentSeat, 2);
    }
}

// A place is given not when the last card is played but at the start of the following call, so
// each expectation lags one move behind the hands.
TEST_F(TurnEngineTest, SeatsThatRunOutOnceTheDeckIsEmptyTakePlacesInOrder) {
    // Without demo mode the first call would stop and wait for the human in seat 0 instead of
    // leading the three.
    Writable(game).demoMode = true;
    Start(Position({C(3)}, {C(4)}, {C(5)}, {C(6)}), 3);

    EXPECT_TRUE(testing::PlayTurn(game));  // seat 0 leads its three
    EXPECT_EQ(Writable(game).places, (std::array<std::int16_t, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(testing::PlayTurn(game));  // seat 0 is out; seat 1 plays its four
    EXPECT_EQ(Writable(game).places, (std::array<std::int16_t, 4>{1, 0, 0, 0}));
    EXPECT_TRUE(testing::PlayTurn(game));  // seat 1 is out; seat 2 plays its five
    EXPECT_EQ(Writable(game).places, (std::array<std::int16_t, 4>{1, 2, 0, 0}));
    // The third call is the one that finds only seats 2 and 3 with cards; the first found four
    // such seats and the second three.
    EXPECT_EQ(Writable(game).stallCount, 1) << "a call with exactly two seats holding cards";
    // Seat 2 is out and seat 3 alone holds cards: it takes the trick and the deal is over.
    EXPECT_FALSE(testing::PlayTurn(game));
    // The last seat holding cards gets no place and stays at 0, while nextPlace still moves past
    // the third place to 4.
    EXPECT_EQ(Writable(game).places, (std::array<std::int16_t, 4>{1, 2, 3, 0}));
    EXPECT_EQ(Writable(game).nextPlace, 4);
    EXPECT_TRUE(Writable(game).dealOver);
    EXPECT_EQ(Hand(3), (std::vector<Card>{C(3), C(4), C(5), C(6)}));
    EXPECT_EQ(Count(kTablePile), 0);
}

// Seat 3 has just moved, holds nothing and finds the Deck empty, so this call first gives it place
// 3. That leaves seat 0 alone with cards, and the deal must end before the human's input is
// opened.
TEST_F(TurnEngineTest, TheLastSeatHoldingCardsTakesTheTrickWithoutAskingTheHuman) {
    Start(Position({C(9)}, {}, {}, {}, {C(5), C(8)}), 3);
    // Seats 1 and 2 count as already out with places 1 and 2, so nextPlace has to be 3 to agree
    // with them.
    Writable(game).places = {0, 1, 2, 0};
    Writable(game).nextPlace = 3;
    const std::size_t statuses = table.statuses.size();

    EXPECT_FALSE(testing::PlayTurn(game));

    EXPECT_TRUE(Writable(game).dealOver);
    EXPECT_EQ(Writable(game).places, (std::array<std::int16_t, 4>{0, 1, 2, 3}));
    EXPECT_EQ(Hand(0), (std::vector<Card>{C(5), C(8), C(9)}));
    EXPECT_EQ(Count(kTablePile), 0);
    EXPECT_EQ(table.Count("SetHumanInput on"), 0);
    for (const std::string& text : StatusesSince(statuses))
        EXPECT_NE(text, Locale::ChooseCardsToPlay);
}

// A ten burns only with a card under it, and so does an ace unless Only10s is set. Four equal
// cards burn under either rule, but they must be the top four in a row and may not be twos. The
// seat said to have moved is seat 1, so a burn gives the move back to it and anything else passes
// the move to seat 2.
TEST_F(TurnEngineTest, BurnsOnATenOrAceOverOtherCardsAndOnFourOfAKind) {
    struct Case {
        const char* what;
        std::vector<Card> table;  // bottom first
        bool only10s;
        bool burns;
    };
    const Case cases[] = {
        {"a ten on one card", {C(5, 0), C(10, 0)}, false, true},
        {"a ten on three cards", {C(5, 0), C(8, 0), C(9, 0), C(10, 0)}, true, true},
        {"a ten alone", {C(10, 0)}, false, false},
        {"an ace on two cards", {C(11, 0), C(12, 0), C(1, 0)}, false, true},
        {"an ace on one card", {C(12, 0), C(1, 0)}, false, true},
        {"an ace on two cards, only tens burn", {C(11, 0), C(12, 0), C(1, 0)}, true, false},
        {"an ace alone", {C(1, 0)}, false, false},
        {"a fourth ace, only 10s", {C(13, 0), C(1, 0), C(1, 1), C(1, 2), C(1, 3)}, true, true},
        {"four sevens on top", {C(5, 0), C(7, 0), C(7, 1), C(7, 2), C(7, 3)}, false, true},
        {"four sevens and nothing else", {C(7, 0), C(7, 1), C(7, 2), C(7, 3)}, false, true},
        {"four kings", {C(13, 0), C(13, 1), C(13, 2), C(13, 3)}, false, true},
        {"three sevens", {C(5, 0), C(7, 0), C(7, 1), C(7, 2)}, false, false},
        {"three sevens with a two on top", {C(7, 0), C(7, 1), C(7, 2), C(2, 0)}, false, false},
        {"four sevens under an eight", {C(7, 0), C(7, 1), C(7, 2), C(7, 3), C(8, 0)}, false, false},
        {"sevens parted by a two", {C(7, 0), C(7, 1), C(2, 0), C(7, 2), C(7, 3)}, false, false},
        {"four twos", {C(2, 0), C(2, 1), C(2, 2), C(2, 3)}, false, false},
        {"four twos on a five", {C(5, 0), C(2, 0), C(2, 1), C(2, 2), C(2, 3)}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same game runs through all the cases, so the rule is set on each pass; otherwise a
        // case would inherit it from the one before.
        Writable(game).rules.Only10s = c.only10s;
        Layout layout = LowHands();
        layout.table = c.table;
        Start(layout, 1);
        // Only the growth of the Trash is compared, so what it holds after Start does not matter.
        const int trash = Count(kTrash);
        const std::size_t from = table.log.size();

        EXPECT_TRUE(testing::PlayTurn(game));

        // The whole table goes, not just the cards that cause the burn: four sevens on a five send
        // five cards to the Trash.
        const int burnt = static_cast<int>(c.table.size());
        EXPECT_EQ(Count(kTrash) - trash, c.burns ? burnt : 0);
        EXPECT_EQ(CountSince(from, "Trash shown"), c.burns ? 1 : 0);
        EXPECT_EQ(CountSince(from, "Trash hidden"), c.burns ? 1 : 0);
        EXPECT_FALSE(table.trashVisible);
        if (c.burns) {
            // The same seat opens the empty table at once, unannounced: no turn text, and
            // none of the 200 ms that follow one; two pauses of 150 ms around the burn.
            EXPECT_EQ(Writable(game).currentSeat, 1);
            // The pile holds only the three that seat 1 led afterwards, which also shows that none
            // of the burnt cards stayed behind.
            EXPECT_EQ(CardsOf(Writable(game).piles[kTablePile]), std::vector<Card>{C(3, 0)});
            EXPECT_EQ(AnnouncementsSince(from), 0);
            EXPECT_EQ(CountSince(from, "Sleep 200"), 0);
            EXPECT_EQ(CountSince(from, "Sleep 150"), 2);
        } else {
            EXPECT_EQ(Writable(game).currentSeat, 2);
            EXPECT_EQ(AnnouncementsSince(from), 1);
            EXPECT_EQ(CountSince(from, "Sleep 200"), 1);
            EXPECT_EQ(CountSince(from, "Sleep 150"), 0);
        }
    }
}

// With an empty Deck and no cards left, seat 1 is out although its ten burnt the table. It takes
// place 1 and cannot open, so the right to open goes on to seat 2, which leads its lowest card.
TEST_F(TurnEngineTest, ASeatThatBurnsWithItsLastCardTakesItsPlaceAndTheNextSeatOpens) {
    Layout layout = LowHands();
    layout.hands[1] = {};
    layout.table = {C(5, 0), C(10, 0)};
    Start(layout, 1);

    EXPECT_TRUE(testing::PlayTurn(game));

    EXPECT_EQ(Writable(game).places, (std::array<std::int16_t, 4>{0, 1, 0, 0}));
    EXPECT_EQ(Writable(game).nextPlace, 2);
    EXPECT_EQ(Writable(game).currentSeat, 2);
    EXPECT_EQ(CardsOf(Writable(game).piles[kTablePile]), std::vector<Card>{C(3, 1)});
}

// The result is false because the game now waits for the human, whose low cards may open the empty
// table.
TEST_F(TurnEngineTest, TheHumanWhoBurntMovesAgainWithoutAnAnnouncement) {
    Layout layout = LowHands();
    layout.table = {C(5, 0), C(10, 0)};
    Start(layout, 0);
    const std::size_t from = table.log.size();
    const std::size_t statuses = table.statuses.size();

    EXPECT_FALSE(testing::PlayTurn(game));

    EXPECT_EQ(Writable(game).currentSeat, 0);
    EXPECT_EQ(Count(kTablePile), 0);
    EXPECT_TRUE(table.humanInput);
    EXPECT_TRUE(table.humanPicturesEnabled);
    EXPECT_EQ(AnnouncementsSince(from), 0);
    EXPECT_EQ(StatusesSince(statuses),
              std::vector<std::string>{std::string(Locale::ChooseCardsToPlay)});
}

TEST_F(TurnEngineTest, TheHumanWhoBurntAndCannotOpenIsPlayedAutomatically) {
    // The Deck is empty and face cards may not open: nothing the human could do.
    Writable(game).rules.RoyalsCanOpen = false;
    Layout layout = LowHands();
    layout.hands[0] = {C(11, 3), C(12, 3)};
    layout.table = {C(5, 0), C(10, 0)};
    Start(layout, 0);
    const std::size_t statuses = table.statuses.size();

    // The result is true although no card moved: the automatic pick-up counts as the human's move,
    // so the turn can pass on in the next call rather than wait for input.
    EXPECT_TRUE(testing::PlayTurn(game));
    EXPECT_EQ(table.Count("SetHumanInput on"), 0);
    EXPECT_EQ(Writable(game).currentSeat, 0);
    EXPECT_EQ(Hand(0), (std::vector<Card>{C(11, 3), C(12, 3)}));
    EXPECT_EQ(Count(kTablePile), 0) << "the pick-up of an empty table moves no card";
    EXPECT_EQ(StatusesSince(statuses), std::vector<std::string>{"Pelaaja 1 nostaa kortit..."});

    EXPECT_TRUE(testing::PlayTurn(game));  // the turn passes on
    EXPECT_EQ(Writable(game).currentSeat, 1);
    EXPECT_EQ(CardsOf(Writable(game).piles[kTablePile]), std::vector<Card>{C(3, 0)});
}

// The human is asked only if a card in the hand plays or the Deck can be tried. A lone ten rules
// out the Deck as well, and so does a lone ace while aces burn: with 6 cards in the Deck, the
// three and five still end in a pick-up. With Only10s set the ace loses that effect and the Deck
// can be tried again.
TEST_F(TurnEngineTest, TheHumanWhoCannotMoveIsPlayedAutomatically) {
    struct Case {
        const char* what;
        std::vector<Card> hand;
        std::vector<Card> table;
        int deck;
        bool only10s;
        bool humanMoves;
    };
    // clang-format off
    const Case cases[] = {
        {"nothing plays on the king and the Deck is empty",
         {C(3, 3), C(5, 3)}, {C(13, 0)}, 0, false, false},
        {"nothing plays on the king but the Deck can be tried",
         {C(3, 3), C(5, 3)}, {C(13, 0)}, 6, false, true},
        {"a lone ten",
         {C(3, 3), C(5, 3)}, {C(10, 0)}, 6, false, false},
        {"a lone ace",
         {C(3, 3), C(5, 3)}, {C(1, 0)},  6, false, false},
        {"a lone ace that is no burn card",
         {C(3, 3), C(5, 3)}, {C(1, 0)},  6, true,  true},
        {"the Deck is empty but a card plays",
         {C(3, 3), C(7, 3)}, {C(5, 0)},  0, false, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Writable(game).rules.Only10s = c.only10s;
        Layout layout = LowHands();
        layout.hands[0] = c.hand;
        // Five cards is the refill limit, so seat 3 leaves the Deck at exactly c.deck cards when
        // the human's chances are judged.
        layout.hands[3] = {C(3, 2), C(4, 2), C(6, 2), C(8, 2), C(9, 2)};  // takes no card
        layout.table = c.table;
        layout = WithDeckOf(layout, c.deck);
        Start(layout, 3);
        // Cleared so that input found open afterwards can only have been opened by this call.
        table.humanInput = false;
        const std::size_t from = table.log.size();
        const std::size_t statuses = table.statuses.size();

        EXPECT_EQ(testing::PlayTurn(game), !c.humanMoves);

        EXPECT_EQ(Writable(game).currentSeat, 0);
        if (c.humanMoves) {
            EXPECT_TRUE(table.humanInput);
            EXPECT_TRUE(table.humanPicturesEnabled);
            EXPECT_EQ(Hand(0), c.hand);
            EXPECT_EQ(
                StatusesSince(statuses),
                (std::vector<std::string>{"Pelaaja 1:n vuoro...", "Valitse pelattavat kortit."}));
        } else {
            EXPECT_EQ(CountSince(from, "SetHumanInput on"), 0);
            std::vector<Card> picked = c.hand;
            picked.insert(picked.end(), c.table.begin(), c.table.end());
            EXPECT_EQ(Hand(0), Sorted(picked));
            EXPECT_EQ(Count(kTablePile), 0);
            EXPECT_EQ(
                StatusesSince(statuses),
                (std::vector<std::string>{"Pelaaja 1:n vuoro...", "Pelaaja 1 nostaa kortit..."}));
        }
    }
}

// The possessive depends on the language: 0 inflects the name, turning Pekka into Pekan, and adds
// ":n" after a digit; 1 adds an apostrophe to a final s; 2 leaves the name as it is. The pick-up
// text uses the bare name in each case.
TEST_F(TurnEngineTest, TurnTextNamesTheSeatInThePossessiveAndThePickUpTextPlainly) {
    struct Case {
        const char* name;
        int language;
        const char* turn;
        const char* pickUp;
    };
    const Case cases[] = {
        {"Pekka", 0, "Pekan vuoro...", "Pekka nostaa kortit..."},
        {"Virtanen", 0, "Virtasen vuoro...", "Virtanen nostaa kortit..."},
        {"Markus", 0, "Markuksen vuoro...", "Markus nostaa kortit..."},
        {"Pelaaja 3", 0, "Pelaaja 3:n vuoro...", "Pelaaja 3 nostaa kortit..."},
        {"Markus", 1, "Markus' turn...", "Markus is picking up cards..."},
        {"Kalle", 2, "Kalle vuoro...", "Kalle nostaa kortit..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", language " + std::to_string(c.language));
        Writable(game).pileTitles[2] = c.name;
        Writable(game).frame.Language = static_cast<std::int16_t>(c.language);
        Layout layout = LowHands();
        layout.table = {C(13, 0)};  // seat 2 holds nothing that goes on a king
        Start(layout, 1);
        const std::size_t statuses = table.statuses.size();

        EXPECT_TRUE(testing::PlayTurn(game));

        EXPECT_EQ(StatusesSince(statuses), (std::vector<std::string>{c.turn, c.pickUp}));
        EXPECT_EQ(Hand(2), Sorted({C(3, 1), C(4, 1), C(6, 1), C(13, 0)}));
    }
}

TEST_F(TurnEngineTest, DemoModeKeepsTheTurnTextsOffTheStatusLine) {
    Writable(game).demoMode = true;
    // A known text is put on the line first, so that a turn text written over it would show.
    table.statusLine = "Demo käynnissä...";
    Layout layout = LowHands();
    layout.table = {C(13, 0)};
    Start(layout, 1);
    const std::size_t from = table.log.size();
    const std::size_t statuses = table.statuses.size();

    EXPECT_TRUE(testing::PlayTurn(game));

    // Seat 2 was announced and picked up, but none of it was forced onto the line.
    EXPECT_EQ(Hand(2), Sorted({C(3, 1), C(4, 1), C(6, 1), C(13, 0)}));
    EXPECT_EQ(CountSince(from, "ShowStatus! "), 0);
    EXPECT_EQ(table.statuses.size(), statuses);
    EXPECT_EQ(table.statusLine, "Demo käynnissä...");
}

// The same position runs twice. Seat 3 refills from the Deck, then seat 0 either plays its seven
// on the five by itself or waits for the human with its hand untouched.
TEST_F(TurnEngineTest, InDemoModeSeatZeroIsPlayedLikeTheOthers) {
    for (bool demo : {false, true}) {
        SCOPED_TRACE(demo ? "demo" : "no demo");
        Writable(game).demoMode = demo;
        Layout layout = LowHands();
        layout.hands[0] = {C(3, 3), C(7, 3)};
        layout.table = {C(5, 0)};
        Start(WithDeckOf(layout, 6), 3);
        table.humanInput = false;
        const std::size_t from = table.log.size();

        EXPECT_EQ(testing::PlayTurn(game), demo);

        EXPECT_EQ(Writable(game).currentSeat, 0);
        if (demo) {
            EXPECT_EQ(CountSince(from, "SetHumanInput on"), 0);
            // Seat 0 is left with one card although the Deck still holds some, because its refill
            // belongs to the next call.
            EXPECT_EQ(Hand(0), std::vector<Card>{C(3, 3)});
            EXPECT_EQ(TopCard(Writable(game).piles[kTablePile]), C(7, 3));
        } else {
            EXPECT_TRUE(table.humanInput);
            EXPECT_EQ(Hand(0), (std::vector<Card>{C(3, 3), C(7, 3)}));
        }
    }
}

// Neither the four nor the six goes on the king, so under game types 0 and 2 seat 2 must pick up.
// Under type 1 it plays regardless of the king, and no pick-up text may appear.
TEST_F(TurnEngineTest, AComputerSeatThatCannotPlayPicksUpExceptInValekurpalotti) {
    for (int gameType : {0, 1, 2}) {
        SCOPED_TRACE("game type " + std::to_string(gameType));
        Writable(game).rules.GameType = static_cast<std::int16_t>(gameType);
        Layout layout = LowHands();
        layout.hands[2] = {C(4, 1), C(6, 1)};
        layout.table = {C(13, 0)};
        Start(layout, 1);
        const std::size_t from = table.log.size();

        EXPECT_TRUE(testing::PlayTurn(game));

        if (gameType == 1) {
            // It leads as on an empty table, its four, whatever lies there.
            EXPECT_EQ(CardsOf(Writable(game).piles[kTablePile]),
                      (std::vector<Card>{C(13, 0), C(4, 1)}));
            EXPECT_EQ(Hand(2), std::vector<Card>{C(6, 1)});
            EXPECT_EQ(CountSince(from, "ShowStatus Pelaaja 3 nostaa kortit..."), 0);
        } else {
            EXPECT_EQ(Count(kTablePile), 0);
            EXPECT_EQ(Hand(2), (std::vector<Card>{C(4, 1), C(6, 1), C(13, 0)}));
            EXPECT_EQ(CountSince(from, "ShowStatus Pelaaja 3 nostaa kortit..."), 1);
        }
    }
}

}  // namespace
}  // namespace kurpalotti::flow
