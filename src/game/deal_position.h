// A deal as it stands: everything that decides what happens next in it, and nothing of the
// window or the game around it. It is a plain value: a copy can be advanced headless (by the
// simulator, the strong computer player's imagined deals, the hint) while the original stays as
// it is, and copying it allocates nothing.
#pragma once

#include <array>
#include <cstdint>

#include "game/loop_record.h"
#include "piles/pile.h"

namespace kurpalotti {

struct DealPosition {
    PileTable piles;               // hands of seats 0..3, the Deck, the TablePile, the Trash
    std::int16_t currentSeat = 0;  // the seat to move, or that has just moved
    std::int16_t dealer = 3;
    bool openingPhase = false;             // the human opens and must first play openingRank
    std::int16_t openingRank = 0;          // 0 when there is none
    std::int16_t nextPlace = 1;            // the place the next seat to run out of cards receives
    std::array<std::int16_t, 4> places{};  // 0 while the seat still plays the deal
    std::int16_t stallCount = 0;           // turns played while exactly two seats hold cards
    bool dealOver = false;                 // the deal has ended and must be scored
    LoopRecord loopRecord;
};

}  // namespace kurpalotti
