// What each seat knows about where the cards lie, learnt the way a player at the table learns it:
// its own cards, and every card it has seen move face up. The other hands and the Deck are
// otherwise closed to it; only their sizes are public, and those are read from the table itself.
//
// A seat sees, besides its own hand and its own draws from the Deck:
// - the cards of every play, which land face up on the trick, and so where they go next: into
//   the Trash when the trick burns, into the picker's hand when it is picked up;
// - a card tried from the Deck, which is turned face up onto the trick.
// In Valekurpalotti the trick lies face down: a seat then sees only its own plays and tries, and
// what becomes of those cards; and once another seat has played face down, which of the cards it
// was known to hold are still in its hand is no longer known.
//
// The moves of a seat known to play the classic strategy also show what it does not hold
// (hidden_cards.h), and so does the opener's search: the seats looked at before the opener do
// not hold the rank it was found by, nor any lower one. The table sees them all alike, so that is
// kept once per seat. A move the classic strategy would not have made shows the seat plays
// otherwise: from then on to the end of the deal nothing more is read from its moves.
//
// Attach it before a deal is dealt: each deal starts it afresh.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "ai/card_set.h"
#include "ai/hidden_cards.h"
#include "game/game_observer.h"
#include "settings/settings.h"

namespace kurpalotti::ai {

class TableKnowledge : public GameObserver {
public:
    explicit TableKnowledge(const RuleSettings& rules = {});

    // The rules the moves are read by; the game type also decides whether the trick lies face
    // up. They count from the next move.
    void SetRules(const RuleSettings& rules);
    // The seats known to play the classic strategy, whose moves are read for what they show;
    // none by default. They count from the next deal.
    void SetClassicSeats(const std::array<bool, kSeats>& classic) { classic_ = classic; }

    // The cards `viewer` has seen go into pile `pile` and not seen leave it: for another seat's
    // hand, the trick or the Trash. The viewer's own hand is best read from the hand itself.
    CardSet KnownIn(int viewer, int pile) const { return known_[viewer][pile]; }
    // The cards of the seat's hand that no other seat has seen, with what its moves have ruled
    // out; kept only while the trick lies face up.
    const HiddenCards& HiddenIn(int seat) const { return hidden_[seat]; }

    void OnDeal(const DealPosition& deal) override;
    void OnOpener(const DealPosition& deal) override;
    void OnRefill(int seat, std::span<const Card> drawn) override;
    void OnBurn(int cards) override;
    void OnPlay(int seat, std::span<const Card> landed) override;
    void OnPickup(int seat, int cards) override;
    void OnTry(int seat, Card card, bool kept) override;

    bool operator==(const TableKnowledge&) const = default;

private:
    // Whether `viewer` sees the face of a card that `seat` lays on the trick.
    bool Sees(int viewer, int seat) const { return !faceDownTrick_ || viewer == seat; }
    // The viewer has seen `cards` arrive in `pile`: they are nowhere else.
    void Place(int viewer, CardSet cards, int pile);
    void MoveAll(int from, int to);
    // What every other seat knows of the seat's hand.
    CardSet PublicIn(int seat) const { return known_[(seat + 1) % kSeats][seat]; }
    // What the classic strategy's play of `played` on the trick shows of the rest of the hand.
    void ReadPlay(int seat, CardSet played);
    // The seat does not play as the classic strategy: its moves are no longer read.
    void Unreadable(int seat);
    // What the search for the opener showed, once the rank it was found by is known.
    void ReadOpener(int opener, Rank rank);

    RuleSettings rules_;
    bool faceDownTrick_ = false;
    std::array<std::array<CardSet, kPileCount>, kSeats> known_{};
    std::array<bool, kSeats> classic_{};
    std::array<bool, kSeats> readable_{};  // classic, and no move of this deal said otherwise
    std::array<HiddenCards, kSeats> hidden_{};
    Rank topRank_ = 0;  // of the trick, while it lies face up
    int dealer_ = 3;
    int opener_ = -1;  // an opener whose rank its first play will tell
};

}  // namespace kurpalotti::ai
