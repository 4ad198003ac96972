#include "ai/seat_knowledge.h"

#include <bit>

#include "ai/candidate_moves.h"
#include "game/legality.h"

namespace kurpalotti::ai {

namespace {

CardSet SetOf(std::span<const Card> cards) {
    CardSet set = 0;
    for (Card card : cards)
        set |= CardBit(card);
    return set;
}

}  // namespace

SeatKnowledge::SeatKnowledge(int seat, const RuleSettings& rules)
    : me_(static_cast<std::int8_t>(seat)) {
    SetRules(rules);
}

void SeatKnowledge::SetRules(const RuleSettings& rules) {
    rules_ = rules;
    faceDownTrick_ = rules.GameType == 1;
}

void SeatKnowledge::Place(CardSet cards, int pile) {
    for (CardSet& known : known_)
        known &= ~cards;
    known_[pile] |= cards;
}

void SeatKnowledge::Lay(Card card) {
    if (trickCount_ < kDeckSize) trick_[trickCount_++] = card;
}

void SeatKnowledge::Unreadable(int seat) {
    readable_[seat] = false;
    hidden_[seat].Forget();
}

void SeatKnowledge::Dealt(const DealShown& shown) {
    known_.fill(0);
    known_[me_] = shown.hand;
    trick_.fill(kNoCard);
    trickCount_ = 0;
    for (int i = 0; i < shown.trickCount; ++i) {
        Lay(shown.trick[i]);
        if (shown.trick[i] >= 0) known_[kTablePile] |= CardBit(shown.trick[i]);
    }
    toFollow_ = shown.toFollow;
    for (int seat = 0; seat < kSeats; ++seat) {
        hidden_[seat].Clear();
        hidden_[seat].Add(shown.handCounts[seat]);
        readable_[seat] = classic_[seat];
    }
    dealer_ = static_cast<std::int8_t>(shown.dealer);
    opener_ = -1;
}

// The opener is the first of the seats after the dealer (the dealer's hand is not looked at) to
// hold the lowest rank 3..9 that any of them holds. The human's opening rank is told; a classic
// opener's first play tells it, since it leads with its lowest rank 3..9.
void SeatKnowledge::OpenerFound(int opener, Rank rank) {
    if (rank == 0)
        opener_ = static_cast<std::int8_t>(opener);
    else
        ReadOpener(opener, rank);
}

// `rank` above 9: nobody was found.
void SeatKnowledge::ReadOpener(int opener, Rank rank) {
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

void SeatKnowledge::Drew(int seat, int count, CardSet cards) {
    if (seat == me_) Place(cards, me_);
    hidden_[seat].Add(count);
}

void SeatKnowledge::Burnt() {
    known_[kTrash] |= known_[kTablePile];
    known_[kTablePile] = 0;
    trickCount_ = 0;
    toFollow_ = 0;
}

void SeatKnowledge::Played(int seat, int count, std::span<const Card> faces, Rank toFollow) {
    const CardSet cards = SetOf(faces);
    if (!faceDownTrick_ && !faces.empty()) {
        if (seat == opener_ && readable_[seat]) ReadOpener(seat, RankOf(faces.back()));
        opener_ = -1;
        if (seat != me_) ReadPlay(seat, cards);
    }
    if (!faces.empty()) {
        Place(cards, kTablePile);
        for (Card card : faces)
            Lay(card);
    } else {
        known_[seat] = 0;  // which of the cards it knew the seat to hold went down is not seen
        for (int i = 0; i < count; ++i)
            Lay(kHiddenCard);
    }
    toFollow_ = toFollow;
}

// The classic strategy lays what the hand dictates: every rank that it would have laid instead,
// or beside the cards laid, the seat does not hold. A probe card of each rank, one above every
// card of that rank laid (of a rank it lays one card of, it lays the lowest), shows which.
void SeatKnowledge::ReadPlay(int seat, CardSet played) {
    const CardSet publicHand = known_[seat];
    for (CardSet rest = played & ~publicHand; rest != 0; rest &= rest - 1) {
        const Rank rank = RankOf(static_cast<Card>(std::countr_zero(rest)));
        if (hidden_[seat].Remove(rank)) continue;
        Unreadable(seat);
        hidden_[seat].Remove(rank);
    }
    if (!readable_[seat]) return;
    const CardSet hand = publicHand | played;
    if (ClassicChoice(rules_, hand, toFollow_) != played) return Unreadable(seat);
    RankSet ruledOut = 0;
    for (Rank r = 1; r <= 13; ++r) {
        const CardSet free = RankCards(r) & ~hand;
        if (!free) continue;
        const CardSet probe = CardSet{1} << (63 - std::countl_zero(free));
        if (probe < (played & RankCards(r))) continue;
        if (ClassicChoice(rules_, hand | probe, toFollow_) != played) ruledOut |= RankBit(r);
    }
    hidden_[seat].RuleOut(ruledOut);
}

// The classic strategy picks up only when nothing in the hand may follow. The deal's last take
// is nobody's choice and shows nothing.
void SeatKnowledge::PickedUp(int seat, CardSet cards, bool chosen) {
    if (chosen && seat != me_ && !faceDownTrick_ && readable_[seat]) {
        RankSet followers = 0;
        for (Rank r = 1; r <= 13; ++r)
            if (Allows(rules_, toFollow_, r)) followers |= RankBit(r);
        bool holdsFollower = false;
        for (Rank r = 1; r <= 13; ++r)
            holdsFollower =
                holdsFollower || ((followers & RankBit(r)) && (known_[seat] & RankCards(r)));
        if (holdsFollower)
            Unreadable(seat);
        else
            hidden_[seat].RuleOut(followers);
    }
    known_[seat] |= known_[kTablePile] | cards;
    known_[kTablePile] = 0;
    trickCount_ = 0;
    toFollow_ = 0;
}

void SeatKnowledge::Tried(int seat, Card face, bool kept, Rank rank) {
    Unreadable(seat);  // the classic strategy never tries the Deck
    if (face != kHiddenCard) Place(CardBit(face), kTablePile);
    Lay(face);
    if (kept) toFollow_ = rank;
}

}  // namespace kurpalotti::ai
