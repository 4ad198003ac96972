#include "ai/seat_view.h"

#include <bit>

namespace kurpalotti::ai {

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
        view.known[p] = LowestOf(knowledge.KnownIn(seat, p) & ~shown, view.counts[p]);
    }

    // What the other seats' moves have shown of their unseen cards, where the count agrees.
    if (!faceDown) {
        for (int other = 0; other < kSeats; ++other) {
            const HiddenCards& hidden = knowledge.HiddenIn(other);
            const int unseen = view.counts[other] - std::popcount(view.known[other]);
            if (other != seat && hidden.Count() == unseen) view.hidden[other] = hidden;
        }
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
