/*
 * Passes each event of a deal on to the four seats' knowledge, telling each seat only what it may
 * see. The real trick is kept here as a set: a deal sets it, plays and tries add to it, and a burn
 * or a take empties it. The rules must be set before a deal is shown, since they decide whether
 * its trick is face down.
 */
#include "ai/knowledge.h"

#include "game/deal_position.h"

namespace kurpalotti::ai {

namespace {

// The last card is the top one; 0, which is no card's rank, means an empty trick.
Rank RankOnTop(std::span<const Card> cards) {
    return cards.empty() ? Rank{0} : RankOf(cards.back());
}

}  // namespace

TableKnowledge::TableKnowledge(const RuleSettings& rules)
    : seats_{SeatKnowledge(0, rules), SeatKnowledge(1, rules), SeatKnowledge(2, rules),
             SeatKnowledge(3, rules)} {
    SetRules(rules);
}

void TableKnowledge::SetRules(const RuleSettings& rules) {
    faceDownTrick_ = rules.GameType == 1;
    for (SeatKnowledge& seat : seats_)
        seat.SetRules(rules);
}

void TableKnowledge::SetClassicSeats(const std::array<bool, kSeats>& classic) {
    for (SeatKnowledge& seat : seats_)
        seat.SetClassicSeats(classic);
}

void TableKnowledge::OnDeal(const DealPosition& deal) {
    const Pile& trick = deal.piles[kTablePile];
    trick_ = CardsIn(trick);
    DealShown shown;
    shown.dealer = deal.dealer;
    for (int seat = 0; seat < kSeats; ++seat)
        shown.handCounts[seat] = CountCards(deal.piles[seat]);
    shown.trickCount = CountCards(trick);
    // The rank to follow is told even when the cards themselves are shown as hidden.
    shown.toFollow = RankOnTop({trick.cards.data(), static_cast<std::size_t>(shown.trickCount)});
    for (int viewer = 0; viewer < kSeats; ++viewer) {
        shown.hand = CardsIn(deal.piles[viewer]);
        // A deal resumed in the middle shows the trick as it lies, but not whose cards they are.
        for (int i = 0; i < shown.trickCount; ++i)
            shown.trick[i] = faceDownTrick_ ? kHiddenCard : trick.cards[i];
        seats_[viewer].Dealt(shown);
    }
}

// The table tells who opens; the rank it was found by is told when the human must open with it,
// and when nobody held one (the seat after the dealer then opens freely).
void TableKnowledge::OnOpener(const DealPosition& deal) {
    // The current seat is still the one before the opener here: 3 gives seat 0.
    const int opener = (deal.currentSeat + 1) % kSeats;
    const Rank rank = deal.openingPhase                 ? Rank{deal.openingRank}
                      : deal.currentSeat == deal.dealer ? kNobodyFound
                                                        : Rank{0};
    for (SeatKnowledge& seat : seats_)
        seat.OpenerFound(opener, rank);
}

void TableKnowledge::OnRefill(int seat, std::span<const Card> drawn) {
    CardSet cards = 0;
    for (Card card : drawn)
        cards |= CardBit(card);
    // Everyone learns how many cards were drawn, but only the drawer learns which.
    for (int viewer = 0; viewer < kSeats; ++viewer)
        seats_[viewer].Drew(seat, static_cast<int>(drawn.size()), viewer == seat ? cards : 0);
}

void TableKnowledge::OnBurn(int) {
    trick_ = 0;
    for (SeatKnowledge& seat : seats_)
        seat.Burnt();
}

void TableKnowledge::OnPlay(int seat, std::span<const Card> landed) {
    for (Card card : landed)
        trick_ |= CardBit(card);
    // A viewer who may not see the cards gets an empty span, yet still the count and the top rank.
    for (int viewer = 0; viewer < kSeats; ++viewer)
        seats_[viewer].Played(seat, static_cast<int>(landed.size()),
                              Sees(viewer, seat) ? landed : std::span<const Card>{},
                              RankOnTop(landed));
}

void TableKnowledge::OnTry(int seat, Card card, bool kept) {
    // Added whether the card was kept or not, so that a take that follows includes it.
    trick_ |= CardBit(card);
    for (int viewer = 0; viewer < kSeats; ++viewer)
        seats_[viewer].Tried(seat, Sees(viewer, seat) ? card : kHiddenCard, kept, RankOf(card));
}

void TableKnowledge::OnPickup(int seat, int) {
    Take(seat, true);
}

void TableKnowledge::OnForcedTake(int seat, int) {
    Take(seat, false);
}

// Only the taker is given the cards, so the trick may be emptied only after the loop.
void TableKnowledge::Take(int seat, bool chosen) {
    for (int viewer = 0; viewer < kSeats; ++viewer)
        seats_[viewer].PickedUp(seat, viewer == seat ? trick_ : 0, chosen);
    trick_ = 0;
}

}  // namespace kurpalotti::ai
