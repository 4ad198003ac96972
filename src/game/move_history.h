// The moves of the deal as the players saw them, newest last: what the line by the trick says,
// which cards on the trick are the latest play, and the list of the deal's moves.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/game_observer.h"
#include "game/game_state.h"

namespace kurpalotti {

enum class MoveShown : std::uint8_t {
    Play,        // cards laid on the trick
    Pass,        // a play that laid none
    PickUp,      // the seat to move picks up the trick
    ForcedTake,  // the last seat holding cards takes the trick as the deal ends
    TryKept,     // the Deck's top card turned onto the trick, and it may stay
    TryRefused,  // the same, but it may not: the trick is picked up next
    Burn,        // the trick goes to the Trash
    Place,       // a seat has run out of cards
};

struct ShownMove {
    MoveShown kind = MoveShown::Play;
    int seat = -1;            // the seat that moved, ran out or (a burn) -1
    int count = 0;            // the cards moved; a place's number for Place
    std::vector<Card> cards;  // the cards laid on the trick, bottom first; the card tried
    bool operator==(const ShownMove&) const = default;
};

// Hears a deal's reports and keeps its moves; a new deal (OnDeal) starts the list afresh.
class MoveHistory final : public GameObserver {
public:
    const std::vector<ShownMove>& moves() const { return moves_; }
    void Clear() { moves_.clear(); }

    void OnDeal(const DealPosition&) override { moves_.clear(); }
    void OnPlace(int seat, int place) override { Add(MoveShown::Place, seat, place); }
    void OnBurn(int cards) override { Add(MoveShown::Burn, -1, cards); }
    void OnPlay(int seat, std::span<const Card> landed) override;
    void OnPickup(int seat, int cards) override { Add(MoveShown::PickUp, seat, cards); }
    void OnForcedTake(int seat, int cards) override { Add(MoveShown::ForcedTake, seat, cards); }
    void OnPass(int seat) override { Add(MoveShown::Pass, seat, 0); }
    void OnTry(int seat, Card card, bool kept) override;

private:
    void Add(MoveShown kind, int seat, int count, std::vector<Card> cards = {});
    std::vector<ShownMove> moves_;
};

// Whether the trick hides its cards from the human: in Valekurpalotti, outside the debug view.
// What is said of a play then tells only how many cards it laid.
bool TrickHidden(const GameState& state);

// The move in words in the player's language, with the seats' names as the table shows them.
std::string Describe(const ShownMove& move, const GameState& state);

// The move the line by the trick tells: the newest that is not a place (a seat that runs out is
// shown by its label, and the play that emptied its hand stays the one told), or none.
const ShownMove* LatestMove(std::span<const ShownMove> moves);

// The cards the latest move laid on the trick, bottom first: a play's cards or the card tried
// from the Deck; none when the latest move laid none.
std::span<const Card> LatestPlayCards(std::span<const ShownMove> moves);

}  // namespace kurpalotti
