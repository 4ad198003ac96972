/*
 * Answers three kinds of question about a card game from bare ranks and lists of cards, without
 * any game state. A refusal depends only on the rules, the rank on top and the rank played, and a
 * burn on the rules and the cards on the table. The computer player's choice is built up by a
 * short-lived Chooser, which starts with no marks and adds to them; Landing can then turn such
 * marks into a playing order. Nothing is kept between calls.
 */
#include "support/reference_rules.h"

namespace kurpalotti::testing {

namespace {

// Indexed by the rank itself, so slot 0 is an empty filler: rank 1 gives "ässä", rank 13
// "kuningas".
const char* const kRankNames[14] = {"",         "ässä",     "kakkonen", "kolmonen", "nelonen",
                                    "viitonen", "kuutonen", "seiska",   "kasi",     "ysi",
                                    "kymppi",   "jätkä",    "rouva",    "kuningas"};

std::string ChooseOrHigher(int rank) {
    return std::string("Valitse ") + kRankNames[rank] + " tai isompi kortti.";
}
std::string Choose(int rank) {
    return std::string("Valitse ") + kRankNames[rank] + ".";
}

const std::string kCannotOpenWithFaceCards =
    "Et voi aloittaa tikkiä kuvakorteilla. Valitse ysi tai pienempi kortti.";
const std::string kOnlyOneBurnCard = "Et voi pelata kuin yhden kaatokortin kerrallaan.";
const std::string kCannotBurnLowCardsWithAce =
    "Et voi kaataa ässällä kuvakortteja pienempiä kortteja. Valitse kymppi.";
const std::string kNoFaceCardsBelowSeven =
    "Et voi pelata kuvakortteja seiskaa pienempien korttien päälle. Valitse ysi tai pienempi "
    "kortti.";
const std::string kCannotBurnFaceCardsWithTen =
    "Et voi kaataa kympillä kuvakortteja. Valitse ässä.";

bool IsFace(int rank) {
    return rank >= 11 && rank <= 13;
}
bool IsLow(int rank) {
    return rank >= 3 && rank <= 9;
}

// Marks cards of a hand by the computer player's preferences, row by row.
class Chooser {
public:
    // Keeps references to both arguments, so they must outlive the object. Marks are added and
    // never cleared: use a new one for each decision.
    Chooser(const RuleSettings& rules, const std::vector<int>& hand)
        : r_(rules), hand_(hand), marked_(hand.size(), false) {}

    std::vector<bool> Choose(int t) {
        if (t == 0) {
            EmptyTable();
        } else if (t == 1) {
            if (!MarkLowest(1, 1, 0) && !MarkLowest(10, 10, 1)) TwoStep(1);
        } else if (t == 2) {
            if (r_.DeucesWild)
                EmptyTable();
            else
                TwoStep(1);
        } else if (IsLow(t)) {
            if (MarkLowest(t, 9, 0)) return marked_;
            bool marked;
            // With RoyalsAfter 7, an eight on top lets a jack be marked, while a six goes straight
            // on to the ten.
            if (t >= r_.RoyalsAfter)
                marked = MarkLowest(11, 13, 0) || (r_.Only10s && MarkLowest(1, 1, 0)) ||
                         MarkLowest(10, 10, 1);
            else
                marked = MarkLowest(10, 10, 1);
            if (!marked) TwoStep(1);
        } else if (IsFace(t)) {
            if (MarkLowest(t, 13, 0)) return marked_;
            const bool marked =
                r_.Only10s ? MarkLowest(1, 1, 0) || MarkLowest(10, 10, 1) : MarkLowest(1, 1, 1);
            if (!marked) TwoStep(1);
        }  // on a ten nothing
        return marked_;
    }

private:
    bool Has(int rank) const {
        for (int card : hand_)
            if (RankOfCard(card) == rank) return true;
        return false;
    }

    // The lowest rank of low..high in the hand: its first `limit` cards in slot order, or all
    // of them for a limit of 0.
    bool MarkLowest(int low, int high, int limit) {
        for (int rank = low; rank <= high; ++rank) {
            if (!Has(rank)) continue;
            int k = 0;
            for (std::size_t i = 0; i < hand_.size(); ++i) {
                if (RankOfCard(hand_[i]) != rank) continue;
                marked_[i] = true;
                // The count is raised before the test, so a limit of 0 never matches and the whole
                // rank is marked.
                if (++k == limit) break;
            }
            return true;
        }
        return false;
    }

    // An ace that burns must go alone; one that does not can go with its fellows.
    bool AcesByRule() { return MarkLowest(1, 1, r_.Only10s ? 0 : 1); }

    void EmptyTable() {
        if (MarkLowest(3, 9, 0)) return;
        if (r_.RoyalsCanOpen) {
            if (MarkLowest(11, 13, 0) || AcesByRule() || MarkLowest(10, 10, 1)) return;
        } else {
            if (MarkLowest(10, 10, 1) || AcesByRule()) return;
        }
        // Whether a step marks depends on the hand alone, so another try would find nothing too.
        emptyTableFailed_ = true;
        TwoStep(0);
    }

    // Marks twos and, with DeucesWild, adds what an empty table would get. On an eight with ranks
    // 2, 5, 5 in hand, the two is marked, then both fives; a hand of nothing but twos is marked
    // whole.
    void TwoStep(int limit) {
        if (!MarkLowest(2, 2, limit)) return;
        if (!r_.DeucesWild) return;
        bool other = false;
        for (int card : hand_)
            other = other || RankOfCard(card) != 2;
        if (!other) {
            MarkLowest(2, 2, 0);
            return;
        }
        // Keeps this and EmptyTable from calling each other forever, as they would with a two and
        // a jack when RoyalsCanOpen is off.
        if (!emptyTableFailed_) EmptyTable();
    }

    const RuleSettings& r_;
    const std::vector<int>& hand_;
    std::vector<bool> marked_;
    bool emptyTableFailed_ = false;
};

}  // namespace

// The rules table, read row by row (top) and column by column (played).
std::optional<std::string> RefusalOf(const RuleSettings& r, int top, int played) {
    // A named empty optional, since `?:` finds no common type for std::nullopt and a string.
    const std::optional<std::string> yes;
    if (top == 0) {
        if (played == 1) return r.Only10s && !r.RoyalsCanOpen ? kCannotOpenWithFaceCards : yes;
        if (IsFace(played)) return r.RoyalsCanOpen ? yes : kCannotOpenWithFaceCards;
        return yes;
    }
    if (top == 1) {
        if (!r.Only10s) return kOnlyOneBurnCard;
        if (played == 1 || played == 2 || played == 10) return yes;
        return ChooseOrHigher(1);
    }
    if (top == 2) {
        if (played == 2 || r.DeucesWild) return yes;
        return Choose(2);
    }
    if (IsLow(top)) {
        if (played == 1) {
            if (!r.Only10s) return kCannotBurnLowCardsWithAce;
            return top >= r.RoyalsAfter ? yes : kNoFaceCardsBelowSeven;
        }
        if (played == 2 || played == 10) return yes;
        if (IsLow(played)) return played >= top ? yes : ChooseOrHigher(top);
        // Only face cards get this far. With RoyalsAfter 7, a jack passes on a seven but not on a
        // six.
        return top >= r.RoyalsAfter ? yes : kNoFaceCardsBelowSeven;
    }
    if (top == 10) return kOnlyOneBurnCard;
    // a face card on top
    if (played == 1 || played == 2) return yes;
    if (IsLow(played)) return ChooseOrHigher(top);
    if (played == 10) return r.Only10s ? yes : kCannotBurnFaceCardsWithTen;
    return played >= top ? yes : ChooseOrHigher(top);
}

BurnKind BurnOf(const RuleSettings& r, const std::vector<int>& table) {
    const int c = static_cast<int>(table.size());
    if (c == 0) return BurnKind::None;
    const int t = RankOfCard(table.back());
    // A ten needs a card beneath it, so one that opens the table does not burn. Four tens give
    // Ten, not FourOfAKind, because this test comes first.
    if (c >= 2 && t == 10) return BurnKind::Ten;
    if (c >= 2 && t == 1 && !r.Only10s) return BurnKind::Ace;
    if (t == 2 || c < 4) return BurnKind::None;
    // The test for fewer than four cards keeps this index from going below zero. Of six cards,
    // those at 2, 3 and 4 are compared with the top one at 5.
    for (int i = c - 4; i < c - 1; ++i)
        if (RankOfCard(table[i]) != t) return BurnKind::None;
    return BurnKind::FourOfAKind;
}

std::vector<bool> ComputerMarks(const RuleSettings& rules, const std::vector<int>& hand, int top) {
    return Chooser(rules, hand).Choose(top);
}

std::vector<int> Landing(const std::vector<int>& hand, const std::vector<bool>& marks) {
    std::vector<int> out;
    // Ranks 2, 5, 5 in slots 0 to 2, all marked, land in the slot order 0, 2, 1. `marks` needs a
    // flag for every slot of the hand.
    for (int twos = 1; twos >= 0; --twos)
        for (std::size_t i = hand.size(); i-- > 0;)
            if (marks[i] && (RankOfCard(hand[i]) == 2) == (twos == 1)) out.push_back(hand[i]);
    return out;
}

}  // namespace kurpalotti::testing
