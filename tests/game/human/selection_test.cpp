// Choosing cards: the keyboard map, the card under the mouse, and the selection rules that each
// click is tested against, with their refusals, the flash of a refused card and the caption of
// the action button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "human_rig.h"
#include "support/game_access.h"
#include "support/locale.h"

namespace kurpalotti::human {
namespace {

const std::string kOneBurnCard(Locale::OnlyOneBurnCardAtATime);
const std::string kPlayCard(Locale::PlayCard);
const std::string kPlayCards(Locale::PlayCards);
const std::string kTryFromDeck(Locale::TryFromDeck);
const std::string kPickUp(Locale::PickUpTrick);

TEST(KeyToPosition, TheDigitAndLetterRowsNamePositionsAndNothingElseDoes) {
    // Positions 1..36 from the left of the hand, in keyboard order.
    const std::u32string keys = U"1234567890QWERTYUIOPASDFGHJKLZXCVBNM";
    ASSERT_EQ(keys.size(), 36u);
    auto expected = [&](char32_t c) {
        if (c >= U'a' && c <= U'z') c = c - U'a' + U'A';
        const auto at = keys.find(c);
        return at == std::u32string::npos ? 0 : static_cast<int>(at) + 1;
    };
    EXPECT_EQ(expected(U'q'), 11);
    EXPECT_EQ(expected(U'P'), 20);
    EXPECT_EQ(expected(U'm'), 36);

    std::vector<char32_t> probes;
    for (char32_t c = 0; c < 0x400; ++c)
        probes.push_back(c);
    // Characters whose low byte is a key that names a position.
    for (char32_t c : {U'\u2031', U'\u2051', U'\uFF51', U'\uFF11', U'\U0001F631', U'\U00010071'})
        probes.push_back(c);
    for (char32_t c : probes)
        EXPECT_EQ(KeyToPosition(c), expected(c)) << "U+" << std::hex << static_cast<unsigned>(c);

    // The ones people type by accident, and the two keys the hand handles before the map.
    for (char32_t c : {U'ä', U'Ä', U'ö', U'å', U' ', U'!', U'-', U'§', U'+', U'ő', U'ı'})
        EXPECT_EQ(KeyToPosition(c), 0) << "U+" << std::hex << static_cast<unsigned>(c);
}

// --- The opening

TEST_F(HumanMovesTest, TheOpeningTakesOnlyTheOpeningRankAndNotTheDeck) {
    const Card three = C(3, 1), five = C(5, 0);
    ASSERT_NO_FATAL_FAILURE(HumanToMove(Position({three, five, C(5, 2), C(9, 0), C(13, 0)}),
                                        /*opening=*/true));

    // The Deck cannot be tried before the first play.
    Look before = Now();
    game.OnPileClicked(kDeck, 0);
    game.OnPileKey(0, U'§');
    EXPECT_EQ(Now(), before);

    // A five is refused: the text, one beep, and the card flashes for a pause of 1600.
    Arm();
    Click(five);
    EXPECT_EQ(table.statusLine, "Pienin kortti aloittaa. Valitse kolmonen.");
    EXPECT_EQ(table.beeps, 1);
    EXPECT_EQ(DrawsAndSleepsSince(logMark),
              (std::vector<std::string>{"DrawPile 0", "Sleep 320", "DrawPile 0", "DrawPile 0"}));
    const std::vector<Drawing> drawn = DrawingsOf(0, drawMark);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].marks, (std::vector<CardMark>{0, 2, 0, 0, 0}));
    EXPECT_EQ(drawn[1].marks, (std::vector<CardMark>{0, 0, 0, 0, 0}));
    EXPECT_TRUE(Selected().empty());
    EXPECT_FALSE(table.actionVisible);

    // The three is taken.
    Click(three);
    EXPECT_EQ(Selected(), std::vector<Card>{three});
    EXPECT_EQ(table.statusLine, Locale::ChooseCardsToPlay);
    EXPECT_EQ(table.actionCaption, kPlayCard);
    EXPECT_TRUE(table.actionVisible);
    EXPECT_EQ(game.PendingAction(), HumanAction::PlayCard);
    EXPECT_EQ(table.beeps, 1);

    // A refusal leaves the selection as it was; the Deck still takes no click.
    Click(C(13, 0));
    EXPECT_EQ(table.statusLine, "Pienin kortti aloittaa. Valitse kolmonen.");
    EXPECT_EQ(Selected(), std::vector<Card>{three});
    EXPECT_EQ(table.actionCaption, kPlayCard);
    EXPECT_TRUE(table.actionVisible);
    before = Now();
    game.OnPileClicked(kDeck, 0);
    EXPECT_EQ(Now(), before);
}

TEST_F(HumanMovesTest, ARefusedCardBeepsOnlyWithSoundAndFlashesForAScaledPause) {
    struct Case {
        bool sound;
        bool debug;
        int speed;
        int beeps;  // per refusal
        const char* sleep;
    };
    const Case cases[] = {
        {true, false, 5, 1, "Sleep 320"}, {false, false, 5, 0, "Sleep 320"},
        {true, true, 5, 1, "Sleep 160"},  {true, false, 1, 1, "Sleep 1600"},
        {false, true, 3, 0, "Sleep 267"},  // 1600 / 2 = 800, 800 / 3 = 266.7
    };
    const Card five = C(5, 0);
    ASSERT_NO_FATAL_FAILURE(HumanToMove(Position({C(3, 1), five, C(9, 0)}), /*opening=*/true));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("Sound ") + (c.sound ? "on" : "off") + ", Debug " +
                     (c.debug ? "on" : "off") + ", Speed " + std::to_string(c.speed));
        Writable(game).frame.Sound = c.sound;
        Writable(game).frame.debugMode = c.debug;
        Writable(game).frame.Speed = static_cast<std::int16_t>(c.speed);
        const int beeps = table.beeps;
        Arm();
        Click(five);
        EXPECT_EQ(table.beeps - beeps, c.beeps);
        EXPECT_EQ(DrawsAndSleepsSince(logMark),
                  (std::vector<std::string>{"DrawPile 0", c.sleep, "DrawPile 0", "DrawPile 0"}));
        EXPECT_EQ(MarksOf(Writable(game).piles[0]), (std::vector<CardMark>{0, 0, 0}));
    }
}

// --- Cards of one rank

TEST_F(HumanMovesTest, ASecondCardOfTheRankJoinsAndAClickOnEitherDeselectsTheRank) {
    const Card three = C(3, 1), fiveA = C(5, 0), fiveB = C(5, 2), eight = C(8, 0);
    ASSERT_NO_FATAL_FAILURE(
        HumanToMove(Position({three, fiveA, fiveB, eight, C(13, 1)}).OnTable({C(3, 0), C(4, 2)})));

    // On a four a three is refused by the table's own rule.
    Click(three);
    EXPECT_EQ(table.statusLine, "Valitse nelonen tai isompi kortti.");
    EXPECT_EQ(table.beeps, 1);
    EXPECT_TRUE(Selected().empty());

    for (Card deselected : {fiveA, fiveB}) {
        SCOPED_TRACE("deselecting with card " + std::to_string(deselected));
        Click(fiveA);
        EXPECT_EQ(table.actionCaption, kPlayCard);
        // Another rank may not join the fives, even one the four would take.
        Click(eight);
        EXPECT_EQ(table.statusLine, "Valitse viitonen.");
        EXPECT_EQ(Selected(), std::vector<Card>{fiveA});
        Click(fiveB);
        EXPECT_EQ(Selected(), (std::vector<Card>{fiveA, fiveB}));
        EXPECT_EQ(table.actionCaption, kPlayCards);
        EXPECT_TRUE(table.actionVisible);
        EXPECT_EQ(game.PendingAction(), HumanAction::PlayCards);

        const int beeps = table.beeps;
        Arm();
        Click(deselected);
        EXPECT_TRUE(Selected().empty());
        EXPECT_FALSE(table.actionVisible);
        EXPECT_EQ(game.PendingAction(), HumanAction::None);
        EXPECT_EQ(table.statusLine, Locale::ChooseCardsToPlay);
        EXPECT_EQ(table.beeps, beeps);
        EXPECT_EQ(DrawsAndSleepsSince(logMark), std::vector<std::string>{"DrawPile 0"});
    }
}

struct BurnCase {
    const char* name;
    bool only10s;
    std::vector<Card> table;
    std::vector<Card> hand;
    Card first;        // a burn card, or with Only10s an ace
    Card second;       // another card of its rank
    bool secondJoins;  // ... which joins only when the rank does not burn
    Card other;        // a card of another rank that the table would take
    const char* otherText;
};

class BurnCards : public HumanMovesTest, public ::testing::WithParamInterface<BurnCase> {};

TEST_P(BurnCards, GoOneAtATimeAndTakeNoOtherRank) {
    const BurnCase& c = GetParam();
    Writable(game).rules.Only10s = c.only10s;
    ASSERT_NO_FATAL_FAILURE(HumanToMove(Position(c.hand).OnTable(c.table)));

    Click(c.first);
    ASSERT_EQ(Selected(), std::vector<Card>{c.first});

    Click(c.second);
    if (c.secondJoins) {
        EXPECT_EQ(Selected(), Sorted({c.first, c.second}));
        EXPECT_EQ(table.beeps, 0);
    } else {
        EXPECT_EQ(table.statusLine, kOneBurnCard);
        EXPECT_EQ(Selected(), std::vector<Card>{c.first});
        EXPECT_EQ(table.beeps, 1);
    }

    Click(c.other);
    EXPECT_EQ(table.statusLine, c.otherText);
    EXPECT_EQ(MarksOf(Writable(game).piles[0])[SlotOf(c.other)], kUnmarked);

    // A selected card is deselected whatever the rules say of it: no beep, no flash.
    const int beeps = table.beeps;
    Arm();
    Click(c.first);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(table.statusLine, Locale::ChooseCardsToPlay);
    EXPECT_EQ(table.beeps, beeps);
    EXPECT_EQ(DrawsAndSleepsSince(logMark), std::vector<std::string>{"DrawPile 0"});
    EXPECT_FALSE(table.actionVisible);
}

const std::vector<Card> kTensHand = {C(5, 0), C(7, 1), C(10, 0), C(10, 1), C(12, 0)};
const std::vector<Card> kAcesHand = {C(1, 0), C(1, 1), C(5, 0), C(9, 0), C(13, 0)};

INSTANTIATE_TEST_SUITE_P(
    HumanMoves, BurnCards,
    ::testing::Values(BurnCase{"TensOnASix",
                               false,
                               {C(6, 0)},
                               kTensHand,
                               C(10, 0),
                               C(10, 1),
                               false,
                               C(7, 1),
                               "Et voi pelata kuin yhden kaatokortin kerrallaan."},
                      BurnCase{"TensOnASixWithOnly10s",
                               true,
                               {C(6, 0)},
                               kTensHand,
                               C(10, 0),
                               C(10, 1),
                               false,
                               C(7, 1),
                               "Et voi pelata kuin yhden kaatokortin kerrallaan."},
                      BurnCase{"AcesOnAKing",
                               false,
                               {C(13, 3)},
                               kAcesHand,
                               C(1, 0),
                               C(1, 1),
                               false,
                               C(13, 0),
                               "Et voi pelata kuin yhden kaatokortin kerrallaan."},
                      // While only tens burn, aces are an ordinary rank.
                      BurnCase{"AcesOnAKingWithOnly10s",
                               true,
                               {C(13, 3)},
                               kAcesHand,
                               C(1, 0),
                               C(1, 1),
                               true,
                               C(13, 0),
                               "Valitse ässä."}),
    [](const ::testing::TestParamInfo<BurnCase>& info) { return std::string(info.param.name); });

// --- Twos

TEST_F(HumanMovesTest, AWildTwoLetsAnyRankJoinThenHoldsThatRank) {
    ASSERT_TRUE(Writable(game).rules.DeucesWild);
    ASSERT_EQ(Writable(game).rules.RoyalsAfter, 7);
    const Card twoA = C(2, 0), twoB = C(2, 1), nine = C(9, 0), queen = C(12, 0), king = C(13, 0);
    ASSERT_NO_FATAL_FAILURE(
        HumanToMove(Position({twoA, twoB, nine, queen, king}).OnTable({C(4, 1), C(6, 0)})));

    // A king alone may not follow a six.
    Click(king);
    EXPECT_EQ(table.statusLine,
              "Et voi pelata kuvakortteja seiskaa pienempien korttien päälle. Valitse ysi tai "
              "pienempi kortti.");
    EXPECT_EQ(table.beeps, 1);
    EXPECT_TRUE(Selected().empty());

    for (Card deselected : {twoA, twoB}) {
        SCOPED_TRACE("deselecting with card " + std::to_string(deselected));
        Click(twoA);
        EXPECT_EQ(Selected(), std::vector<Card>{twoA});
        // After a wild two the king needs no test.
        const int beeps = table.beeps;
        Click(king);
        EXPECT_EQ(Selected(), (std::vector<Card>{twoA, king}));
        EXPECT_EQ(table.statusLine, Locale::ChooseCardsToPlay);
        EXPECT_EQ(table.beeps, beeps);
        EXPECT_EQ(table.actionCaption, kPlayCards);
        // Now the kings are the selection's rank.
        Click(queen);
        EXPECT_EQ(table.statusLine, "Valitse kuningas.");
        EXPECT_EQ(table.beeps, beeps + 1);
        EXPECT_EQ(Selected(), (std::vector<Card>{twoA, king}));
        // ... but a two always joins.
        Click(twoB);
        EXPECT_EQ(Selected(), (std::vector<Card>{twoA, twoB, king}));
        EXPECT_EQ(table.statusLine, Locale::ChooseCardsToPlay);
        EXPECT_EQ(table.beeps, beeps + 1);
        // A click on either two takes the whole selection away.
        Click(deselected);
        EXPECT_TRUE(Selected().empty());
        EXPECT_FALSE(table.actionVisible);
        EXPECT_EQ(game.PendingAction(), HumanAction::None);
    }

    // A click on the king takes only the kings: the twos stay, and after them any rank again.
    Click(twoA);
    Click(king);
    Click(twoB);
    Click(king);
    EXPECT_EQ(Selected(), (std::vector<Card>{twoA, twoB}));
    EXPECT_EQ(table.actionCaption, kPlayCards);
    EXPECT_TRUE(table.actionVisible);
    Click(nine);
    EXPECT_EQ(Selected(), (std::vector<Card>{twoA, twoB, nine}));
}

TEST_F(HumanMovesTest, WithoutDeucesWildATwoIsAnOrdinaryRank) {
    Writable(game).rules.DeucesWild = false;
    const Card twoA = C(2, 0), twoB = C(2, 1), fiveA = C(5, 0), fiveB = C(5, 1);
    ASSERT_NO_FATAL_FAILURE(
        HumanToMove(Position({twoA, twoB, fiveA, fiveB, C(9, 0)}).OnTable({C(4, 2)})));

    Click(twoA);
    EXPECT_EQ(Selected(), std::vector<Card>{twoA});
    // A five would go on the four, but not beside a two.
    Click(fiveA);
    EXPECT_EQ(table.statusLine, "Valitse kakkonen.");
    EXPECT_EQ(table.beeps, 1);
    Click(twoB);
    EXPECT_EQ(Selected(), (std::vector<Card>{twoA, twoB}));
    // Deselecting a two takes only the twos, which are all there is.
    Click(twoB);
    EXPECT_TRUE(Selected().empty());

    // Nor does a two join a five.
    Click(fiveA);
    Click(twoA);
    EXPECT_EQ(table.statusLine, "Valitse viitonen.");
    EXPECT_EQ(table.beeps, 2);
    EXPECT_EQ(Selected(), std::vector<Card>{fiveA});
    Click(fiveB);
    EXPECT_EQ(Selected(), (std::vector<Card>{fiveA, fiveB}));
}

// --- The Deck and the TablePile

TEST_F(HumanMovesTest, TheDeckAndTheTablePileOfferTheirMovesAndWithdrawThem) {
    const Card fiveA = C(5, 0), fiveB = C(5, 1);
    ASSERT_NO_FATAL_FAILURE(HumanToMove(
        Position({fiveA, fiveB, C(9, 0), C(12, 0), C(13, 0)}).OnTable({C(3, 0), C(4, 2)})));
    Click(fiveA);
    Click(fiveB);
    ASSERT_EQ(table.actionCaption, kPlayCards);
    const std::string line = table.statusLine;
    const std::size_t statuses = table.statuses.size();

    Arm();
    game.OnPileClicked(kDeck, 0);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(DrawsAndSleepsSince(logMark), std::vector<std::string>{"DrawPile 0"});
    EXPECT_EQ(table.actionCaption, kTryFromDeck);
    EXPECT_TRUE(table.actionVisible);
    EXPECT_EQ(game.PendingAction(), HumanAction::TryFromDeck);

    game.OnPileClicked(kDeck, 0);
    EXPECT_FALSE(table.actionVisible);
    EXPECT_EQ(game.PendingAction(), HumanAction::None);

    game.OnPileClicked(kTablePile, 0);
    EXPECT_EQ(table.actionCaption, kPickUp);
    EXPECT_TRUE(table.actionVisible);
    EXPECT_EQ(game.PendingAction(), HumanAction::PickUpTrick);

    game.OnPileClicked(kDeck, 0);
    EXPECT_EQ(table.actionCaption, kTryFromDeck);
    EXPECT_TRUE(table.actionVisible);

    game.OnPileClicked(kTablePile, 0);
    EXPECT_EQ(table.actionCaption, kPickUp);
    game.OnPileClicked(kTablePile, 0);
    EXPECT_FALSE(table.actionVisible);
    EXPECT_EQ(game.PendingAction(), HumanAction::None);
    // None of this touched the status line.
    EXPECT_EQ(table.statusLine, line);
    EXPECT_EQ(table.statuses.size(), statuses);

    // A selection replaces a pending pick-up, and a click on the TablePile the selection.
    game.OnPileClicked(kTablePile, 0);
    Click(fiveA);
    EXPECT_EQ(table.actionCaption, kPlayCard);
    EXPECT_EQ(game.PendingAction(), HumanAction::PlayCard);
    game.OnPileClicked(kTablePile, 0);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(table.actionCaption, kPickUp);
    EXPECT_TRUE(table.actionVisible);
}

TEST_F(HumanMovesTest, AnEmptyDeckOrTablePileTakesNoClick) {
    const Card five = C(5, 0);
    ASSERT_NO_FATAL_FAILURE(
        HumanToMove(Position({five, C(5, 1), C(9, 0), C(12, 0), C(13, 0)}).DeckRest(0)));
    for (bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "with a card selected" : "with nothing selected");
        if (selected) Click(five);
        const Look before = Now();
        game.OnPileClicked(kDeck, 0);
        game.OnPileClicked(kTablePile, 0);
        game.OnPileKey(0, U'§');
        game.OnPileKey(0, U'+');
        game.OnPileClicked(kDeck, 0);
        game.OnPileClicked(kTablePile, 0);
        EXPECT_EQ(Now(), before);
    }
}

// --- Mouse and keyboard

// A press on the hand counts for the card under it, found from the fan as the table draws it.
TEST_F(HumanMovesTest, APressOnTheHandCountsForTheCardUnderIt) {
    const Card five = C(5, 0);
    ASSERT_NO_FATAL_FAILURE(HumanToMove(
        Position({C(3, 1), five, C(5, 2), C(8, 0), C(13, 1)}).OnTable({C(3, 0), C(4, 2)})));
    // With cards 70 wide the strip of each card is 17.5 -> 18 pixels: x 17 is still the three,
    // which the four refuses, and x 18 the first five.
    Writable(game).cardWidth = 70;
    PressHand(17);
    EXPECT_EQ(table.statusLine, "Valitse nelonen tai isompi kortti.");
    EXPECT_TRUE(Selected().empty());
    PressHand(18);
    EXPECT_EQ(Selected(), std::vector<Card>{five});
}

TEST_F(HumanMovesTest, KeysNameHandPositionsUpToThe36th) {
    // 37 cards, the values 0..36, so slot k holds card k; an empty table takes any of them.
    std::vector<Card> cards;
    for (Card card = 0; card < 37; ++card)
        cards.push_back(card);
    ASSERT_NO_FATAL_FAILURE(HumanToMove(Position(cards).DeckRest(0)));

    struct Key {
        char32_t key;
        Card card;
    };
    const Key keys[] = {{U'1', 0},  {U'9', 8},  {U'0', 9},  {U'q', 10}, {U'Q', 10}, {U'p', 19},
                        {U'P', 19}, {U'a', 20}, {U'L', 28}, {U'z', 29}, {U'm', 35}, {U'M', 35}};
    for (const Key& k : keys) {
        SCOPED_TRACE("key U+" + std::to_string(static_cast<unsigned>(k.key)));
        UnmarkRank(Writable(game).piles[0], 0);
        game.OnPileKey(0, k.key);
        EXPECT_EQ(Selected(), std::vector<Card>{k.card});
    }

    // Nothing names the 37th card, and other characters name nothing; the mouse reaches it
    // (37 cards of width 71: step 9, so the last card starts at x = 324).
    UnmarkRank(Writable(game).piles[0], 0);
    for (char32_t key : {U'ä', U' ', U'-', U'!', U'§', U'+'}) {
        SCOPED_TRACE("key U+" + std::to_string(static_cast<unsigned>(key)));
        const Look before = Now();
        game.OnPileKey(0, key);
        EXPECT_EQ(Now(), before);
    }
    PressHand(330);
    EXPECT_EQ(Selected(), std::vector<Card>{36});
}

TEST_F(HumanMovesTest, KeysActOnlyOnTheHandPictureAndOnlyOnCardsItHolds) {
    const Card nine = C(9, 1);
    ASSERT_NO_FATAL_FAILURE(HumanToMove(
        Position({C(3, 1), C(5, 0), C(5, 2), C(8, 0), C(9, 0), nine}).OnTable({C(3, 0), C(4, 2)})));

    // Six cards: the key 7 names nothing; keys typed on other pictures are not the hand's.
    struct Typed {
        int pile;
        char32_t key;
    };
    const Typed ignored[] = {{0, U'7'},     {0, U'ä'},     {kTablePile, U'+'},
                             {kDeck, U'§'}, {kDeck, U'1'}, {1, U'1'}};
    for (const Typed& t : ignored) {
        SCOPED_TRACE("pile " + std::to_string(t.pile) + ", key U+" +
                     std::to_string(static_cast<unsigned>(t.key)));
        const Look before = Now();
        game.OnPileKey(t.pile, t.key);
        EXPECT_EQ(Now(), before);
    }

    game.OnPileKey(0, U'6');
    EXPECT_EQ(Selected(), std::vector<Card>{nine});
    game.OnPileKey(0, U'+');
    EXPECT_EQ(table.actionCaption, kPickUp);
    EXPECT_TRUE(table.actionVisible);
    EXPECT_TRUE(Selected().empty());
    game.OnPileKey(0, U'§');
    EXPECT_EQ(table.actionCaption, kTryFromDeck);
    EXPECT_TRUE(table.actionVisible);
    game.OnPileKey(0, U'§');
    EXPECT_FALSE(table.actionVisible);
    // ` is the same key on US and UK keyboards.
    game.OnPileKey(0, U'`');
    EXPECT_EQ(table.actionCaption, kTryFromDeck);
    EXPECT_TRUE(table.actionVisible);
    game.OnPileKey(0, U'`');
    EXPECT_FALSE(table.actionVisible);
}

}  // namespace
}  // namespace kurpalotti::human
