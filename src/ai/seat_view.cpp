#include "ai/seat_view.h"

#include <bit>

namespace kurpalotti::ai {

// The only place a view reads the deal: the sizes of its piles and its public state.
PublicTable PublicOf(const DealPosition& deal) {
    PublicTable table;
    for (int p = 0; p < kPileCount; ++p)
        table.counts[p] = static_cast<std::int16_t>(CountCards(deal.piles[p]));
    table.dealer = deal.dealer;
    table.openingPhase = deal.openingPhase;
    table.openingRank = deal.openingRank;
    table.nextPlace = deal.nextPlace;
    table.places = deal.places;
    table.stallCount = deal.stallCount;
    return table;
}

void SetPublic(const PublicTable& table, DealPosition& deal) {
    deal.dealer = table.dealer;
    deal.openingPhase = table.openingPhase;
    deal.openingRank = table.openingRank;
    deal.nextPlace = table.nextPlace;
    deal.places = table.places;
    deal.stallCount = table.stallCount;
}

SeatView SeeAs(const PublicTable& table, const RuleSettings& rules, const SeatKnowledge& knowledge,
               Chooser chooser) {
    SeatView view;
    static_cast<PublicTable&>(view) = table;
    const int seat = knowledge.Seat();
    view.seat = static_cast<std::int16_t>(seat);
    view.chooser = chooser;
    view.hand = knowledge.Hand();

    // The trick as the seat saw it laid: face up for all, or in Valekurpalotti only the seat's
    // own cards on it. A trick that does not add up to the table's is known face down only.
    const std::span<const Card> trick = knowledge.Trick();
    const int trickCount = view.counts[kTablePile];
    const bool tracked = static_cast<int>(trick.size()) == trickCount;
    CardSet seenOnTrick = 0;
    view.trick.fill(kNoCard);
    for (int i = 0; i < trickCount; ++i) {
        view.trick[i] = tracked ? trick[i] : kHiddenCard;
        if (view.trick[i] >= 0) seenOnTrick |= CardBit(view.trick[i]);
    }
    // The rank to follow is known even face down: the seat's own plays are judged against it.
    view.topRank = trickCount > 0 ? knowledge.ToFollow() : Rank{0};

    // Where the seat's knowledge can hold: other hands and the Trash, never more cards than a
    // pile holds, never a card the table shows elsewhere.
    const CardSet shown = view.hand | seenOnTrick;
    for (int p = 0; p < kPileCount; ++p) {
        if (p == seat || p == kDeck || p == kTablePile) continue;
        view.known[p] = LowestOf(knowledge.KnownIn(p) & ~shown, view.counts[p]);
    }

    // What the other seats' moves have shown of their unseen cards, where the count agrees.
    if (rules.GameType != 1) {
        for (int other = 0; other < kSeats; ++other) {
            const HiddenCards& hidden = knowledge.HiddenIn(other);
            const int unseen = view.counts[other] - std::popcount(view.known[other]);
            if (other != seat && hidden.Count() == unseen) view.hidden[other] = hidden;
        }
    }
    return view;
}

SeatView SeeAs(const DealPosition& deal, const RuleSettings& rules, const TableKnowledge& knowledge,
               Chooser chooser) {
    return SeeAs(PublicOf(deal), rules, knowledge.Of(deal.currentSeat), chooser);
}

}  // namespace kurpalotti::ai
