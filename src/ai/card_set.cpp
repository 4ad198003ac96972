/*
 * Turns piles into card sets and sets into sorted piles.
 */
#include "ai/card_set.h"

namespace kurpalotti::ai {

CardSet CardsIn(const Pile& pile) {
    return pile.Set();
}

Pile PileOf(CardSet cards) {
    return SortedPile(cards);
}

}  // namespace kurpalotti::ai
