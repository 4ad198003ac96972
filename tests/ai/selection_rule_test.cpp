// The human's selection rule as the clicks build it and as the strong player lists it must be the
// same rule: the hint picks from the list and selects its cards as if the human had clicked
// them, and a saved game's moves are checked against it. Over many random positions, every
// selection that some order of clicks on the waiting game reaches (deselections included) is
// exactly a set that SelectionAllowed takes, and, up to the suits of cards of one rank, exactly a
// play that CandidateMoves lists for the human.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ai/candidate_moves.h"
#include "ai/card_set.h"
#include "ai/knowledge.h"
#include "ai/seat_view.h"
#include "game/human/human_rig.h"
#include "game/selection.h"
#include "support/reference_rules.h"
#include "support/rules.h"

namespace kurpalotti::ai {
namespace {

using Selections = std::set<CardSet>;

// A waiting game at one position, one per position so that nothing carries over.
class OneTable final : public human::HumanMovesTest {
public:
    using HumanMovesTest::game;

    // Lays out the position with seat 3 having just moved and runs the game until it waits for
    // the human; `openingRank` (0: none) is the rank the human must open with.
    bool Reach(const human::Position& p, const RuleSettings& rules, Rank openingRank) {
        kurpalotti::testing::Writable(game).rules = rules;
        return RunToHuman(p, openingRank);
    }

    CardSet Selected() const {
        const Pile& hand = game.state().piles[0];
        CardSet cards = 0;
        for (int i = 0; i < CountCards(hand); ++i)
            if (hand.marks[i] == kSelected) cards |= CardBit(hand.cards[i]);
        return cards;
    }

    // Every selection some order of clicks on the hand reaches from none, none left out.
    Selections Clickable() {
        Pile& hand = kurpalotti::testing::Writable(game).piles[0];
        const int n = CountCards(hand);
        Selections seen{0};
        std::vector<CardSet> open{0};
        while (!open.empty()) {
            const CardSet from = open.back();
            open.pop_back();
            for (int slot = 0; slot < n; ++slot) {
                for (int i = 0; i < n; ++i)
                    hand.marks[i] = (from & CardBit(hand.cards[i])) ? kSelected : kUnmarked;
                game.OnPileClicked(0, slot);
                if (seen.insert(Selected()).second) open.push_back(Selected());
            }
            // The log of a table that is only clicked at grows without telling anything here.
            table.log.clear();
            table.screens.clear();
            relay.drawings.clear();
        }
        seen.erase(0);
        return seen;
    }

    void TestBody() override {}
};

// The same choice with the lowest cards of each rank: suits are never read by the rule.
CardSet Lowest(CardSet hand, CardSet chosen) {
    CardSet lowest = 0;
    for (Rank r = 1; r <= 13; ++r)
        lowest |= LowestOf(hand & RankCards(r), std::popcount(chosen & RankCards(r)));
    return lowest;
}

std::string Listed(const Selections& selections) {
    std::ostringstream out;
    for (CardSet cards : selections) {
        out << " {";
        for (CardSet rest = cards; rest != 0; rest &= rest - 1)
            out << ' ' << std::countr_zero(rest);
        out << " }";
    }
    return out.str();
}

struct Drawn {
    RuleSettings rules;
    human::Position position{{}};
    Rank openingRank = 0;
    std::string text;  // the position in words, for a failure
};

// A random position at which the human is asked to move: a fresh deal that the human opens,
// or a hand of one to eight cards on an empty table or a trick of up to three cards, with or
// without cards left in the Deck.
bool Draw(std::mt19937& random, int gameType, Drawn& out) {
    const auto uniform = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    out.rules = kurpalotti::testing::Rules(uniform(0, 1) == 1, uniform(0, 1) == 1, uniform(3, 14),
                               uniform(0, 1) == 1, gameType);
    std::vector<Card> deck(kDeckSize);
    for (Card c = 0; c < kDeckSize; ++c)
        deck[static_cast<std::size_t>(c)] = c;
    std::shuffle(deck.begin(), deck.end(), random);

    const bool opening = uniform(0, 4) == 0;
    std::vector<Card> hand, trick;
    int deckRest = 0;
    out.openingRank = 0;
    if (opening) {
        // Any rank from three to nine may be the one found; the hand holds it.
        out.openingRank = static_cast<Rank>(uniform(3, 9));
        const Card first = static_cast<Card>(4 * (out.openingRank - 1) + uniform(0, 3));
        hand.push_back(first);
        for (Card c : deck)
            if (c != first && hand.size() < 5) hand.push_back(c);
        deckRest = kDeckSize - 4 * 5;
    } else {
        const int size = uniform(1, 8), onTable = uniform(0, 3);
        hand.assign(deck.begin(), deck.begin() + size);
        trick.assign(deck.begin() + size, deck.begin() + size + onTable);
        deckRest = uniform(0, 3) == 0 ? 0 : uniform(1, 20);
        const int top = trick.empty() ? 0 : kurpalotti::testing::RankOfCard(trick.back());
        // A burn card on top burns the trick or leaves the human no move.
        if (top != 0 && kurpalotti::testing::IsBurnRank(out.rules, top)) return false;
        bool follows = false;
        for (Card c : hand)
            follows = follows || kurpalotti::testing::MayFollow(out.rules, top, kurpalotti::testing::RankOfCard(c));
        if (deckRest == 0 && !follows) return false;
    }
    out.position = human::Position(hand);
    out.position.OnTable(trick).DeckRest(deckRest);

    std::ostringstream text;
    text << "game type " << gameType << ", DeucesWild " << out.rules.DeucesWild << ", Only10s "
         << out.rules.Only10s << ", RoyalsAfter " << out.rules.RoyalsAfter << ", RoyalsCanOpen "
         << out.rules.RoyalsCanOpen << ", opening rank " << int{out.openingRank} << "; hand";
    for (Card c : hand)
        text << ' ' << int{c};
    text << "; trick";
    for (Card c : trick)
        text << ' ' << int{c};
    text << "; Deck " << deckRest;
    out.text = text.str();
    return true;
}

TEST(SelectionRule, TheClicksTheCheckAndTheCandidateMovesAgree) {
    constexpr int kPerGameType = 1000;
    std::mt19937 random(20261216);
    int openings = 0, withTwos = 0, emptyDeck = 0;
    for (int gameType = 0; gameType <= 2; ++gameType) {
        for (int made = 0; made < kPerGameType;) {
            Drawn drawn;
            if (!Draw(random, gameType, drawn)) continue;
            ++made;
            SCOPED_TRACE(drawn.text);
            OneTable table;
            ASSERT_TRUE(table.Reach(drawn.position, drawn.rules, drawn.openingRank))
                << "the game does not wait for the human";
            ASSERT_FALSE(::testing::Test::HasFailure());
            const DealPosition& deal = table.game.state();
            const CardSet hand = CardsIn(deal.piles[0]);
            const Rank top = TopRank(deal);

            const Selections clickable = table.Clickable();

            // Every set of the hand's cards that the check takes, and only those, can be clicked.
            Selections checked;
            for (CardSet sub = hand; sub != 0; sub = (sub - 1) & hand)
                if (SelectionAllowed(drawn.rules, top, sub, drawn.openingRank)) checked.insert(sub);
            ASSERT_EQ(clickable, checked)
                << "clicked:" << Listed(clickable) << "\nchecked:" << Listed(checked);

            // The strong player's list for the human, which the hint chooses from.
            // It is shown the drawn position as a deal resumed there.
            TableKnowledge knowledge(drawn.rules);
            knowledge.OnDeal(deal);
            const SeatView view = SeeAs(deal, drawn.rules, knowledge, Chooser::Human);
            Selections listed;
            for (const Move& move : CandidateMoves(view, drawn.rules))
                if (move.kind == MoveKind::Play) listed.insert(move.cards);
            Selections lowest;
            for (CardSet cards : clickable)
                lowest.insert(Lowest(hand, cards));
            ASSERT_EQ(lowest, listed)
                << "clicked:" << Listed(lowest) << "\nlisted:" << Listed(listed);

            openings += drawn.openingRank != 0;
            withTwos += drawn.rules.DeucesWild && (hand & RankCards(2)) != 0;
            emptyDeck += CountCards(deal.piles[kDeck]) == 0;
        }
    }
    // The draw reaches every kind of position it is meant to.
    EXPECT_GT(openings, 100);
    EXPECT_GT(withTwos, 100);
    EXPECT_GT(emptyDeck, 100);
}

}  // namespace
}  // namespace kurpalotti::ai
