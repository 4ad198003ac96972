// The one record of game state, shared by the deal cycle, the turn engine, the rules, the
// human's moves and the drawing of the table. A program holds one; a test makes as many as it
// likes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "piles/pile.h"
#include "settings/settings.h"

namespace kurpalotti {

struct GameState {
    PileTable piles;               // hands of seats 0..3, the Deck, the TablePile, the Trash
    bool demoMode = false;         // the computer plays seat 0 too; unforced status texts are held
    std::int16_t stallCount = 0;   // turns played while exactly two seats hold cards
    bool newDealPending = false;   // deal anew before the next turn
    bool dealOver = false;         // the deal has ended and must be scored
    std::int16_t currentSeat = 0;  // the seat to move, or that has just moved
    std::int16_t dealer = 3;
    bool openingPhase = false;     // the human opens and must first play openingRank
    std::int16_t openingRank = 0;  // 0 when there is none
    std::int16_t nextPlace = 1;    // the place the next seat to run out of cards receives
    // Points in the current game; 32 bits, so that a demo left running for days cannot wrap.
    std::array<std::int32_t, 4> scores{};
    std::array<std::int16_t, 4> places{};  // 0 while the seat still plays the deal
    // Seat names 0..3, then "Pakka", "Tikki", "Kaatopakka": the piles' titles.
    std::array<std::string, kPileCount> pileTitles;
    FrameSettings frame;
    RuleSettings rules;
    std::int32_t cardWidth = 71;  // the card size the card drawer reports
    std::int32_t cardHeight = 96;
};

}  // namespace kurpalotti
