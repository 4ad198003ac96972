#include "rules_model.h"

#include <algorithm>

namespace kurpalotti::sim::testing {

bool Legal(const TraceRules& r, int top, int played) {
    const int p = played;
    if (top == 0) {  // an empty table
        if (p == 1) return !(r.Only10s && !r.RoyalsCanOpen);
        if (p >= 11) return r.RoyalsCanOpen;
        return true;
    }
    if (top == 1) return r.Only10s && (p == 1 || p == 2 || p == 10);
    if (top == 2) return p == 2 || r.DeucesWild;
    if (top <= 9) {
        if (p == 1) return r.Only10s && top >= r.RoyalsAfter;
        if (p == 2 || p == 10) return true;
        if (p <= 9) return p >= top;
        return top >= r.RoyalsAfter;
    }
    if (top == 10) return false;
    // a face card on top
    if (p == 1 || p == 2) return true;
    if (p <= 9) return false;
    if (p == 10) return r.Only10s;
    return p >= top;
}

BurnKind BurnOf(const TraceRules& r, const std::vector<int>& table) {
    const int c = static_cast<int>(table.size());
    if (c == 0) return BurnKind::None;
    const int t = RankOfCard(table.back());
    if (c >= 2 && t == 10) return BurnKind::Ten;
    if (c >= 2 && t == 1 && !r.Only10s) return BurnKind::Ace;
    if (t == 2 || c < 4) return BurnKind::None;
    for (int i = c - 4; i < c - 1; ++i)
        if (RankOfCard(table[i]) != t) return BurnKind::None;
    return BurnKind::FourOfAKind;
}

namespace {

// Marks cards of a hand by the computer player's fixed preferences.
class Chooser {
public:
    Chooser(const TraceRules& rules, const std::vector<int>& hand)
        : r_(rules), hand_(hand), marked_(hand.size(), false) {}

    std::vector<int> Choose(int t) {
        if (t == 0) {
            EmptyTable();
        } else if (t == 1) {
            if (!MarkLowest(1, 1, 0) && !MarkLowest(10, 10, 1)) TwoStep(1);
        } else if (t == 2) {
            if (r_.DeucesWild)
                EmptyTable();
            else
                TwoStep(1);
        } else if (t <= 9) {
            if (MarkLowest(t, 9, 0)) return Landing();
            bool marked;
            if (t >= r_.RoyalsAfter)
                marked = MarkLowest(11, 13, 0) || (r_.Only10s && MarkLowest(1, 1, 0)) ||
                         MarkLowest(10, 10, 1);
            else
                marked = MarkLowest(10, 10, 1);
            if (!marked) TwoStep(1);
        } else if (t >= 11) {
            if (MarkLowest(t, 13, 0)) return Landing();
            const bool marked =
                r_.Only10s ? MarkLowest(1, 1, 0) || MarkLowest(10, 10, 1) : MarkLowest(1, 1, 1);
            if (!marked) TwoStep(1);
        }  // on a ten nothing
        return Landing();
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
                if (++k == limit) break;
            }
            return true;
        }
        return false;
    }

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
        if (!emptyTableFailed_) EmptyTable();
    }

    // Twos first, then the rest; within each group the highest slot lands first.
    std::vector<int> Landing() const {
        std::vector<int> out;
        for (int twos = 1; twos >= 0; --twos)
            for (std::size_t i = hand_.size(); i-- > 0;)
                if (marked_[i] && (RankOfCard(hand_[i]) == 2) == (twos == 1))
                    out.push_back(hand_[i]);
        return out;
    }

    const TraceRules& r_;
    const std::vector<int>& hand_;
    std::vector<bool> marked_;
    bool emptyTableFailed_ = false;
};

}  // namespace

std::vector<int> ComputerChoice(const TraceRules& rules, const std::vector<int>& hand, int top) {
    return Chooser(rules, hand).Choose(top);
}

std::string SelectionFault(const TraceRules& r, int top, const std::vector<int>& landed,
                           int openingRank) {
    if (landed.empty()) return "no cards";
    // The twos land first, then the others; each group the highest card first.
    std::vector<int> twos, others;
    for (int card : landed)
        (RankOfCard(card) == 2 ? twos : others).push_back(card);
    std::vector<int> order = twos;
    order.insert(order.end(), others.begin(), others.end());
    if (!std::is_sorted(twos.rbegin(), twos.rend()) ||
        !std::is_sorted(others.rbegin(), others.rend()) || order != landed)
        return "the cards do not land twos first, each group from the highest card";
    if (openingRank != 0) {
        for (int card : landed)
            if (RankOfCard(card) != openingRank) return "the opening takes the opening rank only";
        return "";
    }
    if (!r.DeucesWild) {
        others = landed;
        twos.clear();
    }
    for (int card : others)
        if (RankOfCard(card) != RankOfCard(others[0])) return "more than one rank besides twos";
    if (others.empty()) return Legal(r, top, 2) ? "" : "a two may not be laid there";
    const int rank = RankOfCard(others[0]);
    // A rank may join twos chosen first whatever it is; twos join a rank chosen first.
    const bool allowed = Legal(r, top, rank) || (!twos.empty() && Legal(r, top, 2));
    if (!allowed) return "rank " + std::to_string(rank) + " may not be laid there";
    if (others.size() > 1 && !Legal(r, rank, rank)) return "more than one burn card";
    return "";
}

}  // namespace kurpalotti::sim::testing
