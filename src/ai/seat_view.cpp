#include "ai/seat_view.h"

#include <bit>

namespace kurpalotti::ai {

namespace {

// Keeps the `count` lowest cards of a set.
CardSet Lowest(CardSet set, int count) {
    CardSet kept = 0;
    for (int i = 0; i < count && set != 0; ++i) {
        kept |= set & -set;
        set &= set - 1;
    }
    return kept;
}

}  // namespace

SeatView SeeAs(const DealPosition& deal, const RuleSettings& rules, const TableKnowledge& knowledge,
               Chooser chooser) {
    SeatView view;
    const int seat = deal.currentSeat;
    view.seat = static_cast<std::int16_t>(seat);
    view.chooser = chooser;
    view.hand = CardsIn(deal.piles[seat]);
    for (int p = 0; p < kPileCount; ++p)
        view.counts[p] = static_cast<std::int16_t>(CountCards(deal.piles[p]));

    // The trick: face up for all, or in Valekurpalotti only the seat's own cards on it.
    const Pile& trick = deal.piles[kTablePile];
    const bool faceDown = rules.GameType == 1;
    const CardSet ownOnTrick = knowledge.KnownIn(seat, kTablePile);
    CardSet seenOnTrick = 0;
    view.trick.fill(kNoCard);
    for (int i = 0; i < view.counts[kTablePile]; ++i) {
        const Card card = trick.cards[i];
        const bool seen = !faceDown || (ownOnTrick & CardBit(card)) != 0;
        view.trick[i] = seen ? card : kHiddenCard;
        if (seen) seenOnTrick |= CardBit(card);
    }
    // The rank to follow is known even face down: the seat's own plays are judged against it.
    view.topRank = RankOf(TopCard(trick));

    // Where the seat's knowledge can hold: other hands and the Trash, never more cards than a
    // pile holds, never a card the table shows elsewhere.
    const CardSet shown = view.hand | seenOnTrick;
    for (int p = 0; p < kPileCount; ++p) {
        if (p == seat || p == kDeck || p == kTablePile) continue;
        view.known[p] = Lowest(knowledge.KnownIn(seat, p) & ~shown, view.counts[p]);
    }

    view.dealer = deal.dealer;
    view.openingPhase = deal.openingPhase;
    view.openingRank = deal.openingRank;
    view.nextPlace = deal.nextPlace;
    view.places = deal.places;
    view.stallCount = deal.stallCount;
    return view;
}

}  // namespace kurpalotti::ai
