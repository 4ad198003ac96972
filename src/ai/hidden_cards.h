// The cards of a hand that nobody else has seen, and the ranks its moves have shown it not to
// hold. A seat of the classic strategy always lays the cards its hand dictates, so each of its
// moves tells the table something: a seat that picks up the trick held nothing that could
// follow; a seat that lays two sevens on a five held no five or six and no third seven.
//
// What a move shows holds for the cards the seat held then, not for those it draws later. So the
// unseen cards are kept in groups by age, the oldest first: every group has ruled out what was
// learnt after it was drawn, so each group rules out at least what every newer group does. A
// card laid from the unseen ones is taken from the oldest group whose ranks allow it, which
// keeps every claim about the cards still unseen true.
#pragma once

#include <array>
#include <cstdint>

#include "piles/pile.h"

namespace kurpalotti::ai {

// A set of ranks, bit r for rank r (1..13).
using RankSet = std::uint16_t;

constexpr RankSet RankBit(Rank rank) {
    return static_cast<RankSet>(1u << rank);
}

struct HiddenGroup {
    std::int8_t count = 0;
    RankSet ruledOut = 0;  // ranks none of these cards has
    bool operator==(const HiddenGroup&) const = default;
};

class HiddenCards {
public:
    static constexpr int kMaxGroups = 6;

    int Count() const;
    int Groups() const { return groups_; }
    const HiddenGroup& Group(int i) const { return group_[i]; }

    // Cards drawn unseen: nothing is known of them yet.
    void Add(int count);
    // An unseen card of `rank` was laid. False, and nothing changes, when no group may hold it:
    // what was ruled out was wrong.
    bool Remove(Rank rank);
    // Every unseen card is shown not to have these ranks.
    void RuleOut(RankSet ranks);
    // Keeps the count, drops everything ruled out.
    void Forget();
    void Clear() { *this = HiddenCards{}; }

    bool operator==(const HiddenCards&) const = default;

private:
    void Tidy();  // joins groups that rule out the same, drops empty ones

    std::array<HiddenGroup, kMaxGroups> group_{};
    std::int8_t groups_ = 0;
};

}  // namespace kurpalotti::ai
