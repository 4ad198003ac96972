#include "ai/card_set.h"

#include <bit>

namespace kurpalotti::ai {

CardSet CardsIn(const Pile& pile) {
    CardSet set = 0;
    for (int i = 0; i < kDeckSize && pile.cards[i] != kNoCard; ++i)
        set |= CardBit(pile.cards[i]);
    return set;
}

Pile PileOf(CardSet cards) {
    Pile pile;
    for (int i = 0; cards != 0; ++i, cards &= cards - 1)
        pile.cards[i] = static_cast<Card>(std::countr_zero(cards));
    return pile;
}

}  // namespace kurpalotti::ai
