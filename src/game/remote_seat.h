// A deal played at another table: the network game, whose deal runs only in the host's engine.
// The window's game shows it from the player's own seat, told only what that seat sees, and
// sends the player's decisions back through a RemoteSeat. Seats here are the window's: 0 is the
// player at the bottom, then clockwise as at the window's own table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/deal_engine.h"
#include "settings/settings.h"

namespace kurpalotti {

// A card of the trick that lies face down to the player.
inline constexpr Card kHiddenTrickCard = -2;

// What the host reports, one step of the deal at a time.
enum class RemoteEvent : std::uint8_t {
    Seated,      // the table: its rules, the names at the seats, the scores
    Deal,        // the cards are dealt: the player's hand, how many cards each seat holds
    Opener,      // the seat that opens the deal
    Turn,        // the turn passes to a seat
    Draw,        // a hand refilled from the Deck
    Play,        // cards laid on the trick
    Pass,        // a play that laid nothing
    Try,         // the Deck's top card turned onto the trick
    Burn,        // the trick goes to the Trash
    PickUp,      // a seat picks up the trick
    ForcedTake,  // the last seat holding cards takes the trick as the deal ends
    Place,       // a seat has run out of cards
    End,         // the deal is over and scored
    Prompt,      // the player is to move
    Snapshot,    // the deal as the seat sees it now, for a player back at its seat
};

struct RemoteReport {
    RemoteEvent event = RemoteEvent::Turn;
    int seat = 0;
    int count = 0;
    // Faces the player is shown, bottom first: its own draws and pick-ups, the cards laid or
    // tried face up. Empty where the cards stay hidden from the player.
    std::vector<Card> cards;
    bool kept = false;   // Try: the card may stay
    Rank toFollow = 0;   // Play, Try: the rank now to follow
    int place = 0;       // Place
    // Deal (dealer, counts: the cards of each hand and then the Deck), Prompt (the seven piles'
    // counts and the public state of the deal).
    int dealer = 3;
    std::array<int, kPileCount> counts{};
    bool openingPhase = false;
    Rank openingRank = 0;
    int nextPlace = 1;
    int stallCount = 0;
    std::array<int, kSeats> places{};  // End, Prompt
    std::array<int, kSeats> points{};  // End
    std::array<int, kSeats> scores{};  // Seated, End
    // Snapshot: the trick bottom first, kHiddenTrickCard where it lies face down to the player
    // (the player's hand is `cards`, the counts as for a deal, the rank to follow `toFollow`)
    std::vector<Card> trick;
    // Seated: whether play has begun (every seat for people taken), the names at the seats, and
    // in `seat` the player's own seat at the host
    bool started = false;
    std::array<std::string, kSeats> names;
    RuleSettings rules;
};

// The player's end of the network game as the game sees it.
class RemoteSeat {
public:
    virtual ~RemoteSeat() = default;
    // The player's decision at the latest prompt.
    virtual void Send(const Move& move) = 0;
    // The move the strong computer player would make at the latest prompt, from what the seat
    // knows; nothing when there is none to give.
    virtual std::optional<Move> Advise() = 0;
};

}  // namespace kurpalotti
