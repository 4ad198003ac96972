// What one seat knows about where the cards lie, built only from what that seat observes at the
// table: its own cards, and every card it has seen move face up. The other hands and the Deck are
// otherwise closed to it; it learns only how many cards go where.
//
// A seat sees, besides its own hand, its own draws from the Deck and the cards it picks up:
// - the cards of every play, which land face up on the trick, and so where they go next: into
//   the Trash when the trick burns, into the picker's hand when it is picked up;
// - a card tried from the Deck, which is turned face up onto the trick.
// In Valekurpalotti the trick lies face down: a seat then sees only its own plays and tries, and
// what becomes of those cards, and is told only the rank to follow; and once another seat has
// played face down, which of the cards it was known to hold are still in its hand is no longer
// known.
//
// The moves of a seat known to play the classic strategy also show what it does not hold
// (hidden_cards.h), and so does the opener's search: the seats looked at before the opener do
// not hold the rank it was found by, nor any lower one. A move the classic strategy would not
// have made shows the seat plays otherwise: from then on to the end of the deal nothing more is
// read from its moves.
//
// Nothing here is given a position: every observation carries only what the seat is shown, so
// whatever is computed from this knowledge is fair play.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "ai/card_set.h"
#include "ai/hidden_cards.h"
#include "settings/settings.h"

namespace kurpalotti::ai {

// A card of the trick that lies face down for the seat (Valekurpalotti).
inline constexpr Card kHiddenCard = -2;

// A rank above 9: the opener's search found nobody holding 3..9.
inline constexpr Rank kNobodyFound = 10;

// What a seat is shown as a deal starts, or as a saved deal resumes: its own hand, how many
// cards every hand holds, and the trick as it lies for the seat.
struct DealShown {
    int dealer = 3;
    CardSet hand = 0;
    std::array<int, kSeats> handCounts{};
    std::array<Card, kDeckSize> trick{};  // bottom to top, kHiddenCard where face down to it
    int trickCount = 0;
    Rank toFollow = 0;
};

class SeatKnowledge {
public:
    explicit SeatKnowledge(int seat = 0, const RuleSettings& rules = {});

    // The rules the moves are read by; the game type also decides whether the trick lies face
    // up. They count from the next observation.
    void SetRules(const RuleSettings& rules);
    // The seats known to play the classic strategy, whose moves are read for what they show;
    // none by default. They count from the next deal.
    void SetClassicSeats(const std::array<bool, kSeats>& classic) { classic_ = classic; }

    // --- What the seat observes, in the order it happens

    // A new deal: everything before it is forgotten.
    void Dealt(const DealShown& shown);
    // The opener and the rank it was found by, as the table tells them: `rank` 0 when its first
    // play will tell, kNobodyFound when nobody held 3..9 and the seat after the dealer opens.
    void OpenerFound(int opener, Rank rank);
    // `seat` drew `count` cards from the Deck; `cards` are their faces when it is this seat.
    void Drew(int seat, int count, CardSet cards);
    // `seat` laid `count` cards on the trick, bottom to top `faces` when the seat sees them (none
    // when they lie face down to it); `toFollow` is the rank now to follow.
    void Played(int seat, int count, std::span<const Card> faces, Rank toFollow);
    // `seat` turned the Deck's top card onto the trick: `face`, or kHiddenCard when it lies face
    // down to this seat; kept when it may stay, and then its rank is to follow.
    void Tried(int seat, Card face, bool kept, Rank rank);
    // The trick went into the Trash.
    void Burnt();
    // `seat` took the trick into its hand: by its own choice, or as the last seat holding cards
    // when the deal ended. `cards` are the trick's faces when it is this seat that takes them.
    void PickedUp(int seat, CardSet cards, bool chosen);

    // --- What it knows

    int Seat() const { return me_; }
    // Its own hand.
    CardSet Hand() const { return known_[me_]; }
    // The cards it has seen go into pile `pile` and not seen leave it: another seat's hand, the
    // trick or the Trash (its own hand for its own pile; never the Deck).
    CardSet KnownIn(int pile) const { return known_[pile]; }
    // The trick bottom to top as the seat sees it, kHiddenCard where it lies face down to it.
    std::span<const Card> Trick() const {
        return {trick_.data(), static_cast<std::size_t>(trickCount_)};
    }
    // The rank to follow, 0 on an empty trick.
    Rank ToFollow() const { return toFollow_; }
    // Another seat's cards that nobody else has seen, with what its moves have ruled out; kept
    // only while the trick lies face up.
    const HiddenCards& HiddenIn(int seat) const { return hidden_[seat]; }

    bool operator==(const SeatKnowledge&) const = default;

private:
    // The seat has seen `cards` arrive in `pile`: they are nowhere else.
    void Place(CardSet cards, int pile);
    void Lay(Card card);  // onto the trick as the seat sees it
    // What the classic strategy's play of `played` on the trick shows of the rest of the hand.
    void ReadPlay(int seat, CardSet played);
    // The seat does not play as the classic strategy: its moves are no longer read.
    void Unreadable(int seat);
    // What the search for the opener showed, once the rank it was found by is known.
    void ReadOpener(int opener, Rank rank);

    std::int8_t me_ = 0;
    RuleSettings rules_;
    bool faceDownTrick_ = false;
    std::array<CardSet, kPileCount> known_{};
    std::array<Card, kDeckSize> trick_{};
    std::int8_t trickCount_ = 0;
    Rank toFollow_ = 0;
    std::array<bool, kSeats> classic_{};
    std::array<bool, kSeats> readable_{};  // classic, and no move of this deal said otherwise
    std::array<HiddenCards, kSeats> hidden_{};
    std::int8_t dealer_ = 3;
    std::int8_t opener_ = -1;  // an opener whose rank its first play will tell
};

}  // namespace kurpalotti::ai
