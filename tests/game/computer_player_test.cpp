#include "game/computer_player.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <numeric>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/legality.h"
#include "support/reference_rules.h"
#include "support/rules.h"
#include "support/watchdog.h"

namespace kurpalotti {
namespace {

using kurpalotti::testing::Rules;
using kurpalotti::testing::Watchdog;

std::string Describe(const RuleSettings& r) {
    std::ostringstream out;
    out << "DeucesWild " << r.DeucesWild << ", Only10s " << r.Only10s << ", RoyalsAfter "
        << r.RoyalsAfter << ", RoyalsCanOpen " << r.RoyalsCanOpen << ", GameType " << r.GameType;
    return out.str();
}

// A hand holding one card of each given rank in this slot order, cards of a rank told apart by
// suit.
Pile HandOfRanks(std::initializer_list<Rank> ranks) {
    Pile pile;
    int used[14] = {};
    for (Rank r : ranks)
        PutOnTop(pile, static_cast<Card>((r - 1) * 4 + used[r]++));
    return pile;
}

std::vector<CardMark> MarksOf(const Pile& pile) {
    return {pile.marks.begin(), pile.marks.begin() + CountCards(pile)};
}

std::string RanksOf(const Pile& pile) {
    std::string text;
    for (int i = 0; i < CountCards(pile); ++i)
        text += (i ? " " : "") + std::to_string(RankOf(pile.cards[i]));
    return text;
}

std::string Join(const std::vector<CardMark>& marks) {
    std::string text;
    for (std::size_t i = 0; i < marks.size(); ++i)
        text += (i ? " " : "") + std::to_string(marks[i]);
    return text;
}

// The computer player's choice as the tests read the rules (support/reference_rules.h): the
// second opinion the hands are checked against. Which cards get marked is all it answers.
std::vector<CardMark> ReferenceChoice(const RuleSettings& rules, const Pile& hand, Rank top) {
    std::vector<int> cards;
    for (int i = 0; i < CountCards(hand); ++i)
        cards.push_back(hand.cards[i]);
    std::vector<CardMark> marks;
    for (bool marked : kurpalotti::testing::ComputerMarks(rules, cards, top))
        marks.push_back(marked ? kSelected : kUnmarked);
    return marks;
}

struct ChoiceCase {
    const char* what;
    RuleSettings rules;
    Rank top;
    Pile hand;
    std::vector<CardMark> marks;  // per slot of the hand afterwards
};

// Every row of the computer player's preferences, with the hands that reach each of its steps.
TEST(ComputerPlayer, ChoosesByThePreferencesOfEachTopRank) {
    const RuleSettings standard = Rules(true, false, 7, true);
    const ChoiceCase cases[] = {
        // an empty table
        {"lowest low rank, all of it", standard, 0, HandOfRanks({12, 5, 9, 5, 1}), {0, 1, 0, 1, 0}},
        {"low rank before a ten when face cards may not open",
         Rules(true, false, 7, false),
         0,
         HandOfRanks({13, 9, 10}),
         {0, 1, 0}},
        {"face cards before aces and tens",
         standard,
         0,
         HandOfRanks({1, 13, 11, 10, 11, 2}),
         {0, 0, 1, 0, 1, 0}},
        {"jacks may open", standard, 0, HandOfRanks({11, 11, 1, 10, 2}), {1, 1, 0, 0, 0}},
        {"face cards may not open: the ten",
         Rules(true, false, 7, false),
         0,
         HandOfRanks({11, 11, 1, 10, 2}),
         {0, 0, 0, 1, 0}},
        {"one burning ace before the ten", standard, 0, HandOfRanks({10, 1, 2, 1}), {0, 1, 0, 0}},
        {"all ordinary aces before the ten",
         Rules(true, true, 7, true),
         0,
         HandOfRanks({10, 1, 2, 1}),
         {0, 1, 0, 1}},
        {"one ten before the twos", standard, 0, HandOfRanks({2, 10, 10}), {0, 1, 0}},
        {"no ten, face cards may not open: one burning ace",
         Rules(true, false, 7, false),
         0,
         HandOfRanks({12, 1, 1, 2}),
         {0, 1, 0, 0}},
        {"no ten, face cards may not open: all ordinary aces, as a human may not",
         Rules(true, true, 7, false),
         0,
         HandOfRanks({12, 1, 1, 2}),
         {0, 1, 1, 0}},
        {"face cards may not open: the ten before ordinary aces",
         Rules(true, true, 7, false),
         0,
         HandOfRanks({1, 10, 10}),
         {0, 1, 0}},
        {"only twos: all of them", standard, 0, HandOfRanks({2, 2}), {1, 1}},
        {"twos not wild: all twos and nothing after",
         Rules(false, false, 7, false),
         0,
         HandOfRanks({2, 12, 2}),
         {1, 0, 1}},
        {"face cards that may not open stay after wild twos",
         Rules(true, false, 7, false),
         0,
         HandOfRanks({13, 2, 12, 2}),
         {0, 1, 0, 1}},
        {"only face cards that may not open: nothing",
         Rules(true, false, 7, false),
         0,
         HandOfRanks({11, 12}),
         {0, 0}},
        // an ace
        {"on an ordinary ace: all aces",
         Rules(true, true, 7, true),
         1,
         HandOfRanks({10, 1, 2, 1}),
         {0, 1, 0, 1}},
        {"on a burning ace the same preference",
         standard,
         1,
         HandOfRanks({10, 1, 2, 1}),
         {0, 1, 0, 1}},
        {"on an ace: one ten",
         Rules(true, true, 7, true),
         1,
         HandOfRanks({2, 10, 5, 10}),
         {0, 1, 0, 0}},
        {"on an ace: one wild two, then the lead",
         Rules(true, true, 7, true),
         1,
         HandOfRanks({5, 2, 2}),
         {1, 1, 0}},
        {"on an ace: one two, not wild",
         Rules(false, true, 7, true),
         1,
         HandOfRanks({5, 2, 2}),
         {0, 1, 0}},
        // a two
        {"on a wild two: as on an empty table",
         standard,
         2,
         HandOfRanks({2, 12, 6, 6}),
         {0, 0, 1, 1}},
        {"on a wild two: face cards that may open",
         standard,
         2,
         HandOfRanks({2, 13, 12}),
         {0, 0, 1}},
        {"on a wild two: face cards only, which may not open",
         Rules(true, false, 7, false),
         2,
         HandOfRanks({13, 11, 12}),
         {0, 0, 0}},
        {"on a wild two: twos and face cards that may not open",
         Rules(true, false, 7, false),
         2,
         HandOfRanks({2, 12, 2, 13}),
         {1, 0, 1, 0}},
        {"on a wild two: the ten when face cards may not open",
         Rules(true, false, 7, false),
         2,
         HandOfRanks({12, 10, 1}),
         {0, 1, 0}},
        {"on a wild two: only twos", standard, 2, HandOfRanks({2, 2}), {1, 1}},
        {"on a plain two: one two",
         Rules(false, false, 7, true),
         2,
         HandOfRanks({2, 2, 9}),
         {1, 0, 0}},
        {"on a plain two without a two: nothing",
         Rules(false, false, 7, true),
         2,
         HandOfRanks({9, 13, 10}),
         {0, 0, 0}},
        // low cards
        {"on a three: both threes", standard, 3, HandOfRanks({3, 3, 8, 13}), {1, 1, 0, 0}},
        {"on a five: the lowest rank from five up",
         standard,
         5,
         HandOfRanks({4, 7, 9, 7, 13}),
         {0, 1, 0, 1, 0}},
        {"on a five below RoyalsAfter: the ten, not the jack",
         standard,
         5,
         HandOfRanks({4, 11, 10}),
         {0, 0, 1}},
        {"on a seven: all jacks", standard, 7, HandOfRanks({4, 11, 12, 10, 11}), {0, 1, 0, 0, 1}},
        {"on an eight: ordinary aces before the ten",
         Rules(true, true, 7, true),
         8,
         HandOfRanks({1, 10, 4, 1}),
         {1, 0, 0, 1}},
        {"on an eight: burning aces never", standard, 8, HandOfRanks({1, 10, 4, 1}), {0, 1, 0, 0}},
        {"on a nine: one ten", standard, 9, HandOfRanks({2, 10, 10}), {0, 1, 0}},
        {"on a five below RoyalsAfter: the ten, not the ace",
         Rules(true, true, 7, true),
         5,
         HandOfRanks({1, 10}),
         {0, 1}},
        {"on a five below RoyalsAfter: a wild two, then the lowest lead",
         Rules(true, true, 7, true),
         5,
         HandOfRanks({1, 2, 4}),
         {0, 1, 1}},
        {"RoyalsAfter five: a queen on a five",
         Rules(true, false, 5, true),
         5,
         HandOfRanks({12, 4}),
         {1, 0}},
        {"RoyalsAfter five: the ten on a four",
         Rules(true, false, 5, true),
         4,
         HandOfRanks({12, 10}),
         {0, 1}},
        {"on a nine: one two, then both fives", standard, 9, HandOfRanks({2, 5, 5}), {1, 1, 1}},
        {"on a nine: one two and the five, the other two kept",
         standard,
         9,
         HandOfRanks({2, 2, 5}),
         {1, 0, 1}},
        {"on a nine: one plain two only",
         Rules(false, false, 7, true),
         9,
         HandOfRanks({2, 2, 5}),
         {1, 0, 0}},
        {"on a six: a wild two, then all twos before face cards that may not open",
         Rules(true, false, 7, false),
         6,
         HandOfRanks({2, 2, 12}),
         {1, 1, 0}},
        {"on a six: a wild two, then the face card that may open",
         standard,
         6,
         HandOfRanks({2, 2, 12}),
         {1, 0, 1}},
        {"on a nine from RoyalsAfter: the face card, no two",
         Rules(true, false, 7, false),
         9,
         HandOfRanks({2, 2, 12}),
         {0, 0, 1}},
        {"on a nine below RoyalsAfter: all twos before face cards that may not open",
         Rules(true, false, 10, false),
         9,
         HandOfRanks({2, 12, 2}),
         {1, 0, 1}},
        {"on a nine: only wild twos, all of them", standard, 9, HandOfRanks({2, 2, 2}), {1, 1, 1}},
        {"on a nine: only plain twos, one of them",
         Rules(false, false, 7, true),
         9,
         HandOfRanks({2, 2, 2}),
         {1, 0, 0}},
        // a ten
        {"on a ten: nothing", standard, 10, HandOfRanks({1, 2, 10, 5, 13}), {0, 0, 0, 0, 0}},
        {"on a ten: nothing, also with ordinary aces",
         Rules(true, true, 3, true),
         10,
         HandOfRanks({1, 2, 10, 5, 13}),
         {0, 0, 0, 0, 0}},
        // face cards
        {"on a queen: all queens", standard, 12, HandOfRanks({13, 11, 12, 5, 12}), {0, 0, 1, 0, 1}},
        {"on a jack: the lowest face card held", standard, 11, HandOfRanks({13, 12}), {0, 1}},
        {"on a queen: one burning ace", standard, 12, HandOfRanks({5, 1, 1, 10}), {0, 1, 0, 0}},
        {"on a queen: all ordinary aces",
         Rules(true, true, 7, true),
         12,
         HandOfRanks({5, 1, 1, 10}),
         {0, 1, 1, 0}},
        {"on a queen: one ten when it may burn face cards",
         Rules(true, true, 7, true),
         12,
         HandOfRanks({5, 10, 10}),
         {0, 1, 0}},
        {"on a queen: the ten may not follow", standard, 12, HandOfRanks({5, 10}), {0, 0}},
        {"on a king: a wild two, then the lowest lead",
         standard,
         13,
         HandOfRanks({2, 10, 5}),
         {1, 0, 1}},
        {"on a king: a wild two, then the ten when face cards may not open",
         Rules(true, false, 7, false),
         13,
         HandOfRanks({2, 11, 10}),
         {1, 0, 1}},
        {"on a king: one plain two",
         Rules(false, false, 7, true),
         13,
         HandOfRanks({2, 2, 5}),
         {1, 0, 0}},
    };
    Watchdog watchdog(10, "ChooseCards did not return in time: the choice never ends");
    for (const ChoiceCase& c : cases) {
        const std::string what = std::string(c.what) + " (top " + std::to_string(c.top) +
                                 ", hand " + RanksOf(c.hand) + ", " + Describe(c.rules) + ")";
        EXPECT_EQ(ReferenceChoice(c.rules, c.hand, c.top), c.marks) << "second opinion, " << what;
        Pile hand = c.hand;
        ChooseCards(c.rules, hand, c.top);
        EXPECT_EQ(MarksOf(hand), c.marks) << what;
        EXPECT_EQ(hand.cards, c.hand.cards) << what;
    }
}

// With wild twos and face cards that may not open, a hand of twos and face cards makes the lead
// after a wild two come back to the wild twos again and again. The choice ends with every two
// marked and the face cards kept: on an empty table and on a wild two the lead marks all twos
// at once; on a low card below RoyalsAfter one two goes first and the lead after it marks the
// rest, after which the same lead would only repeat itself.
TEST(ComputerPlayer, WildTwosBeforeFaceCardsThatMayNotOpenEnd) {
    Watchdog watchdog(10, "ChooseCards did not return in time: the choice never ends");
    for (bool only10s : {false, true}) {
        const RuleSettings rules = Rules(true, only10s, 7, false);
        for (Rank top : {0, 2, 3, 6}) {
            for (const Pile& start : {HandOfRanks({11, 2, 13, 2, 12, 2}), HandOfRanks({2, 13}),
                                      HandOfRanks({12, 12, 12, 2, 2, 2, 2})}) {
                Pile hand = start;
                ChooseCards(rules, hand, top);
                for (int i = 0; i < CountCards(hand); ++i)
                    EXPECT_EQ(hand.marks[i], RankOf(hand.cards[i]) == 2 ? 1 : 0)
                        << "top " << top << ", hand " << RanksOf(start) << ", slot " << i
                        << ", Only10s " << only10s;
            }
        }
    }
}

// What one random hand must show; faults are added to `wrong`. Answers whether a wild two was
// followed by a lead in the same play.
bool CheckHand(const RuleSettings& rules, Rank top, const Pile& start, std::mt19937& random,
               std::vector<std::string>& wrong) {
    const int size = CountCards(start);
    const std::string where =
        "top " + std::to_string(top) + ", hand " + RanksOf(start) + ", " + Describe(rules);
    auto fail = [&](const std::string& what) { wrong.push_back(where + ": " + what); };

    Pile hand = start;
    ChooseCards(rules, hand, top);
    if (hand.cards != start.cards) fail("cards changed");
    for (int i = size; i < kPileSlots; ++i)
        if (hand.marks[i] != 0) fail("a mark set after the last card");
    std::vector<Rank> chosen;
    for (int i = 0; i < size; ++i) {
        if (hand.marks[i] == 1)
            chosen.push_back(RankOf(hand.cards[i]));
        else if (hand.marks[i] != 0)
            fail("a mark other than selected");
    }
    const std::vector<CardMark> expected = ReferenceChoice(rules, start, top);
    if (MarksOf(hand) != expected)
        fail("marked " + Join(MarksOf(hand)) + ", expected " + Join(expected));

    // Marks already there: the choice is the same and only adds selections; a refused or
    // selected card keeps its mark otherwise, and so does every slot after the cards.
    Pile marked = start;
    std::uniform_int_distribution<int> markOf(0, 2);
    for (CardMark& mark : marked.marks)
        mark = static_cast<CardMark>(markOf(random));
    const Pile markedBefore = marked;
    ChooseCards(rules, marked, top);
    if (marked.cards != start.cards) fail("cards changed with marks already set");
    for (int i = 0; i < kPileSlots; ++i) {
        const CardMark want = i < size && expected[i] == 1 ? 1 : markedBefore.marks[i];
        if (marked.marks[i] != want) {
            fail("with marks already set, slot " + std::to_string(i) + " went from " +
                 std::to_string(markedBefore.marks[i]) + " to " + std::to_string(marked.marks[i]));
            break;
        }
    }

    if (top == 10 && !chosen.empty()) fail("played on a ten");
    const bool twoPlayed = std::count(chosen.begin(), chosen.end(), Rank{2}) > 0;
    std::set<Rank> others;
    for (Rank r : chosen)
        if (r != 2) others.insert(r);
    if (others.size() > 1) fail("more than one rank besides twos");

    // The turn engine asks only with something playable in the hand, or for a lead on an
    // empty table.
    bool anyAllowed = false;
    bool anyBelowFaceCards = false;
    for (int i = 0; i < size; ++i) {
        const Rank r = RankOf(start.cards[i]);
        anyAllowed = anyAllowed || Allows(rules, top, r);
        anyBelowFaceCards = anyBelowFaceCards || r <= 10;
    }
    if (top != 0 && !anyAllowed) return false;

    // Burn cards go one at a time.
    if (std::count(chosen.begin(), chosen.end(), Rank{10}) > 1) fail("more than one ten");
    if (!rules.Only10s && std::count(chosen.begin(), chosen.end(), Rank{1}) > 1)
        fail("more than one burning ace");

    // The one lead the computer makes although a human may not.
    auto aceLead = [&](Rank r) { return r == 1 && rules.Only10s && !rules.RoyalsCanOpen; };
    if (twoPlayed && rules.DeucesWild) {
        // The wild two goes on the trick; what follows it in the same play is a lead on an
        // empty table.
        if (!Allows(rules, top, 2)) fail("a two where it may not go");
        for (Rank r : others)
            if (!Allows(rules, 0, r) && !aceLead(r))
                fail("after the wild two a " + std::to_string(r) + ", which may not lead");
    } else {
        for (Rank r : chosen)
            if (!Allows(rules, top, r) && !(top == 0 && aceLead(r)))
                fail("a " + std::to_string(r) + ", which may not go there");
    }
    if (twoPlayed) {
        // A two is the last resort: nothing else the hand holds may go there, except face cards
        // that the lead on a wild two leaves.
        for (int i = 0; i < size; ++i) {
            const Rank r = RankOf(start.cards[i]);
            const bool leftFace = top == 2 && rules.DeucesWild && !rules.RoyalsCanOpen && r >= 11;
            if (r != 2 && Allows(rules, top, r) && !leftFace)
                fail("a two although a " + std::to_string(r) + " could go");
        }
    }
    const bool onlyFacesOnWildTwo =
        top == 2 && rules.DeucesWild && !rules.RoyalsCanOpen && !anyBelowFaceCards;
    if (anyAllowed && chosen.empty() && !onlyFacesOnWildTwo)
        fail("nothing played although something could go");
    if (onlyFacesOnWildTwo && !chosen.empty()) fail("face cards led on a wild two");
    return twoPlayed && rules.DeucesWild && !others.empty();
}

// Random hands under every rule combination and on every top rank. The choice must agree with
// the rules of play, play a two only as a last resort, take burn cards one at a time, leave every
// mark it does not set as it was, and mark exactly what the preferences give.
TEST(ComputerPlayer, RandomHandsKeepTheRules) {
    std::mt19937 random(20240611);
    std::vector<Card> deck(kDeckSize);
    std::iota(deck.begin(), deck.end(), Card{0});
    std::uniform_int_distribution<int> handSize(1, 15);
    std::vector<std::string> wrong;
    int hands = 0;
    int wildLeads = 0;

    Watchdog watchdog(60, "ChooseCards did not return in time: the choice never ends");
    for (bool deucesWild : {false, true})
        for (bool only10s : {false, true})
            for (bool royalsCanOpen : {false, true})
                for (int royalsAfter : {3, 5, 7, 9, 11})
                    for (Rank top = 0; top <= 13; ++top)
                        for (int n = 0; n < 40; ++n) {
                            std::shuffle(deck.begin(), deck.end(), random);
                            const Pile hand = PileHolding(std::span<const Card>(
                                deck.data(), static_cast<std::size_t>(handSize(random))));
                            const RuleSettings rules =
                                Rules(deucesWild, only10s, royalsAfter, royalsCanOpen, n % 3);
                            if (CheckHand(rules, top, hand, random, wrong)) ++wildLeads;
                            ++hands;
                        }

    // The hands must reach the lead after a wild two often, or the checks prove little there.
    EXPECT_GT(wildLeads, 100);
    std::string report;
    for (std::size_t i = 0; i < std::min<std::size_t>(wrong.size(), 30); ++i)
        report += wrong[i] + "\n";
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " faults in " << hands
                               << " hands, the first of them:\n"
                               << report;
}

}  // namespace
}  // namespace kurpalotti
