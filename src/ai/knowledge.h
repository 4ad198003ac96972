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
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "game/game_observer.h"
#include "settings/settings.h"

namespace kurpalotti::ai {

// A set of cards, bit c for card c.
using CardSet = std::uint64_t;

constexpr CardSet CardBit(Card card) {
    return CardSet{1} << card;
}

// The cards of a pile as a set.
CardSet CardsIn(const Pile& pile);

class TableKnowledge : public GameObserver {
public:
    explicit TableKnowledge(const RuleSettings& rules = {});

    // The game type decides whether the trick lies face up; a change of the other rule values
    // changes nothing here.
    void SetRules(const RuleSettings& rules);

    // The cards `viewer` has seen go into pile `pile` and not seen leave it: for another seat's
    // hand, the trick or the Trash. The viewer's own hand is best read from the hand itself.
    CardSet KnownIn(int viewer, int pile) const { return known_[viewer][pile]; }

    // Forgets everything, as at the start of a deal.
    void Clear();

    void OnDeal(const DealPosition& deal) override;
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

    bool faceDownTrick_ = false;
    std::array<std::array<CardSet, kPileCount>, kSeats> known_{};
};

}  // namespace kurpalotti::ai
