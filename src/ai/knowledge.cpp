#include "ai/knowledge.h"

#include <bit>

#include "ai/candidate_moves.h"
#include "game/legality.h"

namespace kurpalotti::ai {

TableKnowledge::TableKnowledge(const RuleSettings& rules) {
    SetRules(rules);
}

void TableKnowledge::SetRules(const RuleSettings& rules) {
    rules_ = rules;
    faceDownTrick_ = rules.GameType == 1;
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

void TableKnowledge::Unreadable(int seat) {
    readable_[seat] = false;
    hidden_[seat].Forget();
}

void TableKnowledge::OnDeal(const DealPosition& deal) {
    for (auto& piles : known_)
        piles.fill(0);
    for (int seat = 0; seat < kSeats; ++seat) {
        Place(seat, CardsIn(deal.piles[seat]), seat);
        hidden_[seat].Clear();
        hidden_[seat].Add(CountCards(deal.piles[seat]));
        readable_[seat] = classic_[seat];
    }
    topRank_ = 0;
    opener_ = -1;
}

// The opener is the first of the seats after the dealer (the dealer's hand is not looked at) to
// hold the lowest rank 3..9 that any of them holds. The human's opening rank is told; a classic
// opener's first play tells it, since it leads with its lowest rank 3..9.
void TableKnowledge::OnOpener(const DealPosition& deal) {
    dealer_ = deal.dealer;
    const int next = (deal.currentSeat + 1) % kSeats;
    if (deal.openingPhase)
        ReadOpener(next, deal.openingRank);
    else if (deal.currentSeat == deal.dealer)
        ReadOpener(next, 10);  // none of them holds 3..9: the seat after the dealer opens freely
    else
        opener_ = next;
}

// `rank` above 9: nobody was found.
void TableKnowledge::ReadOpener(int opener, Rank rank) {
    RankSet lower = 0;
    for (Rank r = 3; r < rank && r <= 9; ++r)
        lower |= RankBit(r);
    bool before = rank <= 9;  // a seat looked at before the opener lacks the opener's rank too
    for (int k = 1; k < kSeats; ++k) {
        const int seat = (dealer_ + k) % kSeats;
        before = before && seat != opener;
        hidden_[seat].RuleOut(before ? lower | RankBit(rank) : lower);
    }
}

void TableKnowledge::OnRefill(int seat, std::span<const Card> drawn) {
    CardSet cards = 0;
    for (Card card : drawn)
        cards |= CardBit(card);
    Place(seat, cards, seat);
    hidden_[seat].Add(static_cast<int>(drawn.size()));
}

void TableKnowledge::OnBurn(int) {
    MoveAll(kTablePile, kTrash);
    topRank_ = 0;
}

void TableKnowledge::OnPlay(int seat, std::span<const Card> landed) {
    CardSet cards = 0;
    for (Card card : landed)
        cards |= CardBit(card);
    if (!faceDownTrick_) {
        if (seat == opener_ && readable_[seat]) ReadOpener(seat, RankOf(landed.back()));
        opener_ = -1;
        ReadPlay(seat, cards);
        topRank_ = RankOf(landed.back());
    }
    for (int viewer = 0; viewer < kSeats; ++viewer) {
        if (Sees(viewer, seat))
            Place(viewer, cards, kTablePile);
        else  // which of the cards it knew the seat to hold went down face down is not seen
            known_[viewer][seat] = 0;
    }
}

// The classic strategy lays what the hand dictates: every rank that it would have laid instead,
// or beside the cards laid, the seat does not hold. A probe card of each rank, one above every
// card of that rank laid (of a rank it lays one card of, it lays the lowest), shows which.
void TableKnowledge::ReadPlay(int seat, CardSet played) {
    const CardSet publicHand = PublicIn(seat);
    for (CardSet rest = played & ~publicHand; rest != 0; rest &= rest - 1) {
        const Rank rank = RankOf(static_cast<Card>(std::countr_zero(rest)));
        if (hidden_[seat].Remove(rank)) continue;
        Unreadable(seat);
        hidden_[seat].Remove(rank);
    }
    if (!readable_[seat]) return;
    const CardSet hand = publicHand | played;
    if (ClassicChoice(rules_, hand, topRank_) != played) return Unreadable(seat);
    RankSet ruledOut = 0;
    for (Rank r = 1; r <= 13; ++r) {
        const CardSet free = RankCards(r) & ~hand;
        if (!free) continue;
        const CardSet probe = CardSet{1} << (63 - std::countl_zero(free));
        if (probe < (played & RankCards(r))) continue;
        if (ClassicChoice(rules_, hand | probe, topRank_) != played) ruledOut |= RankBit(r);
    }
    hidden_[seat].RuleOut(ruledOut);
}

// The classic strategy picks up only when nothing in the hand may follow.
void TableKnowledge::OnPickup(int seat, int) {
    if (!faceDownTrick_ && readable_[seat]) {
        RankSet followers = 0;
        for (Rank r = 1; r <= 13; ++r)
            if (Allows(rules_, topRank_, r)) followers |= RankBit(r);
        bool holdsFollower = false;
        for (Rank r = 1; r <= 13; ++r)
            holdsFollower =
                holdsFollower || ((followers & RankBit(r)) && (PublicIn(seat) & RankCards(r)));
        if (holdsFollower)
            Unreadable(seat);
        else
            hidden_[seat].RuleOut(followers);
    }
    MoveAll(kTablePile, seat);
    topRank_ = 0;
}

void TableKnowledge::OnTry(int seat, Card card, bool kept) {
    Unreadable(seat);  // the classic strategy never tries the Deck
    for (int viewer = 0; viewer < kSeats; ++viewer)
        if (Sees(viewer, seat)) Place(viewer, CardBit(card), kTablePile);
    if (kept && !faceDownTrick_) topRank_ = RankOf(card);
}

}  // namespace kurpalotti::ai
