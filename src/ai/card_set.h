// Cards as a set, bit c for card c: what a seat knows of a pile, a move's cards, a hand.
#pragma once

#include <cstdint>

#include "piles/pile.h"

namespace kurpalotti::ai {

using CardSet = std::uint64_t;

constexpr CardSet CardBit(Card card) {
    return CardSet{1} << card;
}

// The four cards of a rank.
constexpr CardSet RankCards(Rank rank) {
    return CardSet{0xF} << ((rank - 1) * 4);
}

// The `count` lowest cards of a set (all of them when it holds fewer).
constexpr CardSet LowestOf(CardSet set, int count) {
    CardSet kept = 0;
    for (int i = 0; i < count && set != 0; ++i) {
        kept |= set & (~set + 1);
        set &= set - 1;
    }
    return kept;
}

// The cards of a pile as a set.
CardSet CardsIn(const Pile& pile);
// A pile of the set's cards in ascending order, as a hand is kept, with no card marked.
Pile PileOf(CardSet cards);

}  // namespace kurpalotti::ai
