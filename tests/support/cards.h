// Small helpers for writing cards and reading piles in tests.
#pragma once

#include <vector>

#include "piles/pile.h"

namespace kurpalotti::testing {

// The card of `rank` (1 ace .. 13 king); `suit` 0..3 tells the four cards of a rank apart.
constexpr Card C(int rank, int suit = 0) {
    return static_cast<Card>((rank - 1) * 4 + suit);
}

inline std::vector<Card> CardsOf(const Pile& pile) {
    return {pile.cards.begin(), pile.cards.begin() + CountCards(pile)};
}

inline std::vector<CardMark> MarksOf(const Pile& pile) {
    return {pile.marks.begin(), pile.marks.begin() + CountCards(pile)};
}

}  // namespace kurpalotti::testing
