// The one record of game state: the deal in progress, and around it the game's own state (scores,
// demo, a new deal asked for) and the settings it plays with. A program holds one, inside its
// Game; a test makes as many as it likes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/deal_position.h"
#include "settings/settings.h"

namespace kurpalotti {

struct GameState : DealPosition {
    bool demoMode = false;        // the computer plays seat 0 too; unforced status texts are held
    bool newDealPending = false;  // deal anew before the next turn
    // Points in the current game; 32 bits, so that a demo left running for days cannot wrap.
    std::array<std::int32_t, 4> scores{};
    // Seat names 0..3, then "Pakka", "Tikki", "Kaatopakka": the piles' titles.
    std::array<std::string, kPileCount> pileTitles;
    FrameSettings frame;
    RuleSettings rules;
    std::int32_t cardWidth = 71;  // the card size the card drawer reports
    std::int32_t cardHeight = 96;
};

// The settings as the state holds them, and the state taking them: the seat names become the
// titles of piles 0..3, beside the fixed titles of the Deck, the TablePile and the Trash.
Settings SettingsOf(const GameState& state);
void TakeSettings(GameState& state, Settings settings);

}  // namespace kurpalotti
