// What a deal reports as it happens: the simulator's move trace and invariant checks listen
// here, and so do tests. The window needs none of it; every hook does nothing unless overridden.
#pragma once

#include <array>
#include <span>

#include "game/deal_position.h"

namespace kurpalotti {

class GameObserver {
public:
    virtual ~GameObserver() = default;
    virtual void OnDeal(const DealPosition&) {}    // the cards are dealt
    virtual void OnOpener(const DealPosition&) {}  // the opening seat and rank are found
    virtual void OnTurn(int /*seat*/) {}           // the turn passes on to a seat
    virtual void OnRefill(int /*seat*/, std::span<const Card> /*drawn*/) {}
    virtual void OnPlace(int /*seat*/, int /*place*/) {}
    virtual void OnBurn(int /*cards*/) {}
    virtual void OnPlay(int /*seat*/, std::span<const Card> /*landed*/) {}  // bottom to top
    virtual void OnPickup(int /*seat*/, int /*cards*/) {}  // the seat to move picks up the trick
    // The last seat holding cards takes the trick as the deal ends: the engine's move, not the
    // seat's choice. The cards go as in a pick-up, and unless told apart it is reported as one.
    virtual void OnForcedTake(int seat, int cards) { OnPickup(seat, cards); }
    virtual void OnPass(int /*seat*/) {}  // a play that moved no card
    // The Deck's top card tried on the trick: kept there when it may stay, else the trick with
    // it is picked up next.
    virtual void OnTry(int /*seat*/, Card /*card*/, bool /*kept*/) {}
    virtual void OnEnd(const std::array<int, 4>& /*places*/, const std::array<int, 4>& /*points*/,
                       const std::array<int, 4>& /*scores*/) {}
    virtual void AfterTurn(const DealPosition&) {}  // every turn, whatever it did
};

}  // namespace kurpalotti
