#include "ai/knowledge.h"

namespace kurpalotti::ai {

CardSet CardsIn(const Pile& pile) {
    CardSet set = 0;
    for (int i = 0; i < kDeckSize && pile.cards[i] != kNoCard; ++i)
        set |= CardBit(pile.cards[i]);
    return set;
}

TableKnowledge::TableKnowledge(const RuleSettings& rules) {
    SetRules(rules);
}

void TableKnowledge::SetRules(const RuleSettings& rules) {
    faceDownTrick_ = rules.GameType == 1;
}

void TableKnowledge::Clear() {
    for (auto& piles : known_)
        piles.fill(0);
}

void TableKnowledge::Place(int viewer, CardSet cards, int pile) {
    for (CardSet& known : known_[viewer])
        known &= ~cards;
    known_[viewer][pile] |= cards;
}

// A whole pile moves for every viewer: what each knew lay in `from` now lies in `to`.
void TableKnowledge::MoveAll(int from, int to) {
    for (auto& piles : known_) {
        piles[to] |= piles[from];
        piles[from] = 0;
    }
}

void TableKnowledge::OnDeal(const DealPosition& deal) {
    Clear();
    for (int seat = 0; seat < kSeats; ++seat)
        Place(seat, CardsIn(deal.piles[seat]), seat);
}

void TableKnowledge::OnRefill(int seat, std::span<const Card> drawn) {
    CardSet cards = 0;
    for (Card card : drawn)
        cards |= CardBit(card);
    Place(seat, cards, seat);
}

void TableKnowledge::OnBurn(int) {
    MoveAll(kTablePile, kTrash);
}

void TableKnowledge::OnPlay(int seat, std::span<const Card> landed) {
    CardSet cards = 0;
    for (Card card : landed)
        cards |= CardBit(card);
    for (int viewer = 0; viewer < kSeats; ++viewer) {
        if (Sees(viewer, seat))
            Place(viewer, cards, kTablePile);
        else  // which of the cards it knew the seat to hold went down face down is not seen
            known_[viewer][seat] = 0;
    }
}

void TableKnowledge::OnPickup(int seat, int) {
    MoveAll(kTablePile, seat);
}

void TableKnowledge::OnTry(int seat, Card card, bool) {
    for (int viewer = 0; viewer < kSeats; ++viewer)
        if (Sees(viewer, seat)) Place(viewer, CardBit(card), kTablePile);
}

}  // namespace kurpalotti::ai
