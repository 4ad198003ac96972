// A decision as one seat sees it: its own hand, the table, how many cards every pile holds, and
// where the cards it has seen move now lie. Nothing in it tells another hand's unseen cards or
// the Deck's order, so whatever is computed from it is fair play; and it is a small plain value
// that a worker thread can take away while the game goes on.
#pragma once

#include <array>
#include <cstdint>

#include "ai/knowledge.h"
#include "game/deal_position.h"
#include "settings/settings.h"

namespace kurpalotti::ai {

// Whose choices a decision has: a computer seat's, or the human's at the table.
enum class Chooser : std::uint8_t { Computer, Human };

// What everybody at the table sees of a deal: how many cards every pile holds, and where the
// deal stands.
struct PublicTable {
    std::array<std::int16_t, kPileCount> counts{};  // cards in every pile
    std::int16_t dealer = 3;
    bool openingPhase = false;
    std::int16_t openingRank = 0;
    std::int16_t nextPlace = 1;
    std::array<std::int16_t, 4> places{};
    std::int16_t stallCount = 0;

    bool operator==(const PublicTable&) const = default;
};

// The seat's own knowledge beside the public table (the counts include its own hand).
struct SeatView : PublicTable {
    std::int16_t seat = 0;  // the seat to move, which sees
    Chooser chooser = Chooser::Computer;
    CardSet hand = 0;                               // its own cards
    std::array<CardSet, kPileCount> known{};        // cards it knows lie in other hands, the Trash
    std::array<Card, kDeckSize> trick{};  // bottom to top, kHiddenCard where face down to it
    Rank topRank = 0;                     // the rank it must follow, 0 on an empty table
    // Per other seat, its cards the seat has not seen, with what that seat's moves have shown it
    // does not hold; empty where nothing was shown.
    std::array<HiddenCards, kSeats> hidden{};

    bool operator==(const SeatView&) const = default;
};

PublicTable PublicOf(const DealPosition& deal);
// Sets the public state of `deal` (not its piles) from the table: PublicOf's other way.
void SetPublic(const PublicTable& table, DealPosition& deal);

// What the knowledge's seat knows, from its knowledge and the public table alone. Knowledge
// that the table contradicts (a tracker that missed part of the deal) is dropped.
SeatView SeeAs(const PublicTable& table, const RuleSettings& rules, const SeatKnowledge& knowledge,
               Chooser chooser);

// What the seat to move of `deal` knows there: of the deal only its public table is read.
SeatView SeeAs(const DealPosition& deal, const RuleSettings& rules, const TableKnowledge& knowledge,
               Chooser chooser);

}  // namespace kurpalotti::ai
