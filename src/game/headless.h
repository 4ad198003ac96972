// Deals played with no table: nothing drawn, no pauses, no window events. The same rules as the
// window's game (deal_engine.h) advance a DealPosition as fast as they can be computed: the
// simulator plays whole games this way, and a copy of a position can be played on to see where
// a move leads. Nothing here allocates.
#pragma once

#include <array>
#include <span>

#include "game/deal_engine.h"
#include "game/game_observer.h"

namespace kurpalotti {

// A table that shows nothing and reports nothing: every call compiles away.
struct NoTable {
    using QuietTable = NoTable;
    void PumpEvents() {}
    void Pause(int) {}
    void DrawPile(int) {}
    void RedrawAll() {}
    void UpdatePlayerLabels() {}
    void AnnounceTurn(int) {}
    void AnnouncePickUp(int) {}
    void SetTrashVisible(bool) {}
    void HumanPicturesOpen() {}
    void HumanToMove() {}
    void DealBegins() {}
    void DealEnds() {}
    void MoveBegins() {}
    void TurnBegins() {}
    void CardsLeave(int, int, int, bool) {}
    void OnDeal(const DealPosition&) {}
    void OnOpener(const DealPosition&) {}
    void OnTurn(int) {}
    void OnRefill(int, std::span<const Card>) {}
    void OnPlace(int, int) {}
    void OnBurn(int) {}
    void OnPlay(int, std::span<const Card>) {}
    void OnPickup(int, int) {}
    void OnForcedTake(int, int) {}
    void OnPass(int) {}
    void OnTry(int, Card, bool) {}
    void OnEnd(const std::array<int, 4>&, const std::array<int, 4>&, const std::array<int, 4>&) {}
    void AfterTurn(const DealPosition&) {}
};

// A table that shows nothing but reports everything to an observer.
struct ObservedTable : NoTable {
    using QuietTable = ObservedTable;  // it reports, but shows nothing
    GameObserver& observer;
    explicit ObservedTable(GameObserver& o) : observer(o) {}
    void OnDeal(const DealPosition& deal) { observer.OnDeal(deal); }
    void OnOpener(const DealPosition& deal) { observer.OnOpener(deal); }
    void OnTurn(int seat) { observer.OnTurn(seat); }
    void OnRefill(int seat, std::span<const Card> drawn) { observer.OnRefill(seat, drawn); }
    void OnPlace(int seat, int place) { observer.OnPlace(seat, place); }
    void OnBurn(int cards) { observer.OnBurn(cards); }
    void OnPlay(int seat, std::span<const Card> landed) { observer.OnPlay(seat, landed); }
    void OnPickup(int seat, int cards) { observer.OnPickup(seat, cards); }
    void OnForcedTake(int seat, int cards) { observer.OnForcedTake(seat, cards); }
    void OnPass(int seat) { observer.OnPass(seat); }
    void OnTry(int seat, Card card, bool kept) { observer.OnTry(seat, card, kept); }
    void OnEnd(const std::array<int, 4>& places, const std::array<int, 4>& points,
               const std::array<int, 4>& scores) {
        observer.OnEnd(places, points, scores);
    }
    void AfterTurn(const DealPosition& deal) { observer.AfterTurn(deal); }
};

// A new deal: reset, shuffled, dealt, the opener found.
void DealHeadless(DealPosition& deal, const RuleSettings& rules, Random& random);

// One turn with every seat played by the classic strategy: the move just made is closed (refill,
// place, burn), the turn passes on, and the seat to move moves. False once the deal is over.
bool AdvanceTurn(DealPosition& deal, const RuleSettings& rules);

// Closes the move just made and passes the turn on, stopping at the decision of the seat to
// move; false when the deal is over instead.
bool StartTurn(DealPosition& deal, const RuleSettings& rules);

// The seat to move makes the move it has chosen.
void MakeMove(DealPosition& deal, const RuleSettings& rules, const Move& move);

}  // namespace kurpalotti
