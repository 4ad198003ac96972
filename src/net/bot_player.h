// A seat of the network game played by the program from what the seat sees: at level 0 the
// classic strategy's move when the human's clicks could make it, at level 1 the strong computer
// player's choice among the human's moves. The bot and the tests play their seats with it.
#pragma once

#include <cstdint>

#include "ai/seat_view.h"
#include "game/deal_engine.h"
#include "net/client.h"

namespace kurpalotti::net {

// The move the seat of `view` makes at `level`; always one the human at the seat may make.
Move BotMove(const ai::SeatView& view, const RuleSettings& rules, int level, std::uint64_t seed);

// Answers every prompt of the client at once with BotMove.
class BotPlayer {
public:
    BotPlayer(Client& client, int level);

private:
    Client& client_;
    int level_;
    std::uint64_t seed_ = 1;
};

}  // namespace kurpalotti::net
