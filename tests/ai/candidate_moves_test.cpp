// The moves open to a seat at its decision: the human's selection rules, picking up, trying the
// Deck; for a computer seat also the classic strategy's move and, in Valekurpalotti, leads.
#include "ai/candidate_moves.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai_rig.h"
#include "support/cards.h"
#include "support/rules.h"

namespace kurpalotti::ai {
namespace {

using kurpalotti::testing::C;
using kurpalotti::testing::Rules;

// A move in words: "pick up", "try", "pass", or the ranks laid, e.g. "2 6 6".
std::string Words(const Move& move) {
    // The kind is tested before the cards, so an empty card set reads as "pass" only when the move
    // is neither a pick-up nor a try.
    if (move.kind == MoveKind::PickUp) return "pick up";
    if (move.kind == MoveKind::TryFromDeck) return "try";
    if (move.cards == 0) return "pass";
    std::string words;
    // Each round takes the lowest set bit and then clears it. Cards are numbered rank by rank from
    // the aces, so an ace laid with a two always reads "A 2", whatever order the hand was listed
    // in.
    for (CardSet rest = move.cards; rest != 0; rest &= rest - 1) {
        // Only the rank is kept: two sixes of different suits read "6 6", and laying either one
        // alone reads "6".
        const Rank r = RankOf(static_cast<Card>(std::countr_zero(rest)));
        words += (words.empty() ? "" : " ") + std::string(r == 1    ? "A"
                                                          : r == 11 ? "J"
                                                          : r == 12 ? "Q"
                                                          : r == 13 ? "K"
                                                                    : std::to_string(r));
    }
    return words;
}

// Keeps the order and any repeats, so a move offered twice shows up as two equal strings.
std::vector<std::string> AllWords(const std::vector<Move>& moves) {
    std::vector<std::string> words;
    for (const Move& move : moves)
        words.push_back(Words(move));
    return words;
}

// One row of the table below: a position, who chooses, and the full list of moves expected there,
// in any order.
struct Case {
    const char* name;
    RuleSettings rules;
    Chooser chooser;
    std::vector<Card> hand;
    Rank top;  // on a trick of two cards, or 0: an empty trick
    int deck;  // cards in the Deck
    std::vector<std::string> moves;
};

// Fills in only what a row varies; the other fields of the view keep their defaults.
SeatView ViewOf(const Case& c) {
    SeatView view;
    view.seat = 1;
    view.chooser = c.chooser;
    // The hand is a set of bits, so a second card of a rank must be another card, as C(6, 1) is
    // beside C(6), or the two would merge into one.
    for (Card card : c.hand)
        view.hand |= CardBit(card);
    view.topRank = c.top;
    // The pile count goes with the top rank: rows with top 0 have no trick, and none of them
    // expects "pick up".
    view.counts[kTablePile] = c.top ? 2 : 0;
    view.counts[kDeck] = static_cast<std::int16_t>(c.deck);
    return view;
}

TEST(CandidateMoves, FollowTheHumansSelectionRules) {
    const RuleSettings standard = Rules(true, false, 7, true);
    // Differs from the standard rules in the first argument alone, the one that makes twos wild.
    const RuleSettings tame = Rules(false, false, 7, true);
    const RuleSettings highAces = Rules(true, true, 7, false);
    const RuleSettings fake = Rules(false, false, 7, false, 1);
    const Chooser computer = Chooser::Computer;
    const Chooser human = Chooser::Human;
    // Some rows come in pairs that differ only in the chooser. With the aces, two and king, the
    // computer's list has "A A" beyond the human's; with 4 and 5 on a king, it has "4" and "5".
    const std::vector<Case> cases = {
        {"every count of a rank that may follow; the classic move first",
         standard,
         computer,
         {C(4), C(6), C(6, 1), C(10), C(13)},
         5,
         10,
         {"6 6", "6", "10", "pick up", "try"}},
        {"any rank joins wild twos; twos join any rank",
         standard,
         human,
         {C(2), C(2, 1), C(5), C(13)},
         6,
         10,
         {"2 5", "2 2 5", "2 K", "2 2 K", "2", "2 2", "pick up", "try"}},
        {"burn cards one at a time; nothing to pick up, no Deck to try",
         standard,
         human,
         {C(1), C(1, 1), C(3), C(10), C(10, 1)},
         0,
         0,
         {"A", "3", "10"}},
        {"tame twos are a rank of their own",
         tame,
         human,
         {C(2), C(2, 1), C(9)},
         2,
         4,
         {"2", "2 2", "pick up", "try"}},
        {"the classic strategy leads with aces a human may not open with",
         highAces,
         computer,
         {C(1), C(1, 1), C(2), C(13)},
         0,
         5,
         {"A A", "A 2", "A A 2", "2 K", "2", "try"}},
        {"the human only beside a wild two",
         highAces,
         human,
         {C(1), C(1, 1), C(2), C(13)},
         0,
         5,
         {"A 2", "A A 2", "2 K", "2", "try"}},
        {"in Valekurpalotti a computer seat that cannot follow may lead",
         fake,
         computer,
         {C(4), C(5)},
         13,
         3,
         {"4", "pick up", "try", "5"}},
        {"the human may not", fake, human, {C(4), C(5)}, 13, 3, {"pick up", "try"}},
        {"on a lone ten only the pick-up", standard, computer, {C(3), C(9)}, 10, 5, {"pick up"}},
        {"nothing to follow and no Deck: the pick-up",
         standard,
         computer,
         {C(4)},
         13,
         0,
         {"pick up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Order is left free, but a missing, extra or repeated move fails the row.
        EXPECT_THAT(AllWords(CandidateMoves(ViewOf(c), c.rules)),
                    ::testing::UnorderedElementsAreArray(c.moves));
        // Order matters only here: a computer seat's first candidate must be the classic
        // strategy's move. It is compared in words, so a different suit of the same rank passes.
        if (c.chooser == Chooser::Computer) {
            const SeatView view = ViewOf(c);
            EXPECT_EQ(Words(CandidateMoves(view, c.rules).front()),
                      Words(ClassicMove(c.rules, view.hand, view.topRank)));
        }
    }
}

// Seat 0 opening the deal may lay only the opening rank, and may not try the Deck yet; the
// same hand later in the deal may do either.
TEST(CandidateMoves, TheHumansOpeningTakesTheOpeningRankOnly) {
    SeatView view;
    view.seat = 0;
    view.chooser = Chooser::Human;
    for (Card card : {C(2), C(3), C(3, 1), C(5), C(13)})
        view.hand |= CardBit(card);
    view.openingPhase = true;
    view.openingRank = 3;
    // Four hands of five and 32 in the Deck make 52: no card has been played or drawn yet.
    view.counts = {5, 5, 5, 5, 32, 0, 0};
    const RuleSettings rules = Rules(true, false, 7, true);
    // The list is exact: the two, which is wild under these rules, is offered neither alone nor
    // beside a three.
    EXPECT_THAT(AllWords(CandidateMoves(view, rules)), ::testing::UnorderedElementsAre("3", "3 3"));

    // Only the Deck's count changes, from 32 to 28, while openingPhase stays true, so the flag
    // alone must not hold the seat to the opening rank.
    view.counts = {5, 5, 5, 5, 28, 0, 0};  // the flag left set by a seat 0 moved automatically
    const std::vector<std::string> later = AllWords(CandidateMoves(view, rules));
    EXPECT_THAT(later, ::testing::Contains("5"));
    EXPECT_THAT(later, ::testing::Contains("try"));
}

}  // namespace
}  // namespace kurpalotti::ai
