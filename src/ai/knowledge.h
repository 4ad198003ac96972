// What every seat knows, kept as the deal goes on: the table's reports turned into what each seat
// may observe, and each seat's knowledge (seat_knowledge.h) fed only with that. It is the one
// place that hears the whole deal; what it passes on to a seat is what that seat is shown:
// - the deal: its own hand, how many cards every hand holds, the trick as it lies for it;
// - the opener's seat, and the rank it was found by when the table tells it;
// - a draw from the Deck: its own cards, another seat's count;
// - a play or a tried card: its faces when they land face up or are its own, else how many and
//   the rank now to follow;
// - a burn; a pick-up, with the cards when it is the seat's own; the deal's last take, which is
//   nobody's choice.
//
// Attach it before a deal is dealt: each deal starts it afresh.
#pragma once

#include <array>
#include <span>

#include "ai/seat_knowledge.h"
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
    void SetClassicSeats(const std::array<bool, kSeats>& classic);

    // What the seat knows.
    const SeatKnowledge& Of(int seat) const { return seats_[seat]; }

    void OnDeal(const DealPosition& deal) override;
    void OnOpener(const DealPosition& deal) override;
    void OnRefill(int seat, std::span<const Card> drawn) override;
    void OnBurn(int cards) override;
    void OnPlay(int seat, std::span<const Card> landed) override;
    void OnPickup(int seat, int cards) override;
    void OnForcedTake(int seat, int cards) override;
    void OnTry(int seat, Card card, bool kept) override;

private:
    // Whether `viewer` sees the face of a card that `seat` lays on the trick.
    bool Sees(int viewer, int seat) const { return !faceDownTrick_ || viewer == seat; }
    void Take(int seat, bool chosen);

    bool faceDownTrick_ = false;
    std::array<SeatKnowledge, kSeats> seats_;
    CardSet trick_ = 0;  // the cards on the trick, which the seat that takes them sees
};

}  // namespace kurpalotti::ai
