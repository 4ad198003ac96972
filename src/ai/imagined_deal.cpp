#include "ai/imagined_deal.h"

#include <array>
#include <bit>
#include <utility>

namespace kurpalotti::ai {

namespace {

void FillSorted(Pile& pile, CardSet cards) {
    pile = Pile{};
    for (int i = 0; cards != 0; ++i, cards &= cards - 1)
        pile.cards[i] = static_cast<Card>(std::countr_zero(cards));
}

}  // namespace

void ImagineDeal(const SeatView& view, SearchRandom& random, DealPosition& deal) {
    // The unseen cards, shuffled.
    CardSet seen = view.hand;
    for (CardSet known : view.known)
        seen |= known;
    for (int i = 0; i < view.counts[kTablePile]; ++i)
        if (view.trick[i] >= 0) seen |= CardBit(view.trick[i]);
    std::array<Card, kDeckSize> unseen;
    int n = 0;
    for (CardSet rest = ~seen & ((CardSet{1} << kDeckSize) - 1); rest != 0; rest &= rest - 1)
        unseen[n++] = static_cast<Card>(std::countr_zero(rest));
    for (int i = n - 1; i > 0; --i)
        std::swap(unseen[i], unseen[random.Below(i + 1)]);
    int next = 0;

    // A face-down top card is one of the unseen cards of the rank the seat must follow.
    Pile& trick = deal.piles[kTablePile];
    trick = Pile{};
    const int trickCount = view.counts[kTablePile];
    if (trickCount > 0 && view.trick[trickCount - 1] == kHiddenCard) {
        for (int i = next; i < n; ++i) {
            if (RankOf(unseen[i]) == view.topRank) {
                std::swap(unseen[next], unseen[i]);
                trick.cards[trickCount - 1] = unseen[next++];
                break;
            }
        }
    }
    for (int i = 0; i < trickCount; ++i) {
        if (trick.cards[i] != kNoCard) continue;
        trick.cards[i] = view.trick[i] != kHiddenCard ? view.trick[i]
                         : next < n                   ? unseen[next++]
                                                      : kNoCard;
    }

    // The other hands and the Trash: what is known to lie there, topped up with unseen cards.
    for (int p : {0, 1, 2, 3, kTrash}) {
        CardSet cards = p == view.seat ? view.hand : view.known[p];
        for (int k = std::popcount(cards); k < view.counts[p] && next < n; ++k)
            cards |= CardBit(unseen[next++]);
        FillSorted(deal.piles[p], cards);
    }

    // The Deck takes the rest, in the shuffled order. (Only a view whose counts do not add up to
    // the deck can leave a pile short.)
    Pile& deck = deal.piles[kDeck];
    deck = Pile{};
    for (int i = 0; next < n; ++i)
        deck.cards[i] = unseen[next++];

    deal.currentSeat = view.seat;
    deal.dealer = view.dealer;
    deal.openingPhase = view.openingPhase;
    deal.openingRank = view.openingRank;
    deal.nextPlace = view.nextPlace;
    deal.places = view.places;
    deal.stallCount = view.stallCount;
    deal.dealOver = false;
    deal.loopRecord.Clear();
}

}  // namespace kurpalotti::ai
