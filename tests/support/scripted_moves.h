// A stand-in for the strong player: seats at stored level 1 are its own, and it writes every call
// the game makes into a log (the recording table's, so that its calls fall in order among the
// sleeps and draws), answering with the moves and the advice a test gives it.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/computer_moves.h"

namespace kurpalotti::testing {

class ScriptedMoves final : public ComputerMoves {
public:
    explicit ScriptedMoves(std::vector<std::string>& log) : log_(log) {}

    // The move Take answers with for a position; nothing (the classic strategy) by default.
    std::function<std::optional<Move>(const DealPosition&)> move;
    std::optional<Move> advice;
    // What the last DealBegins said of the seats, and the stall counts and levels Think and
    // Take saw.
    std::array<bool, kSeats> classic{};
    std::vector<int> stallCountsThought, stallCountsTaken;
    std::vector<int> levelsThought, levelsTaken;
    int advised = 0;

    // The levels that think: 1 and 2, as the strong and the easy player.
    bool Plays(int stored) const override { return stored == 1 || stored == 2; }
    void Seed(std::uint64_t) override {}
    void DealBegins(const RuleSettings&, const std::array<bool, kSeats>& seats) override {
        classic = seats;
        log_.push_back("DealBegins");
    }
    void RulesChanged(const RuleSettings&) override { log_.push_back("RulesChanged"); }
    void Think(const DealPosition& deal, const RuleSettings&, int level) override {
        log_.push_back("Think " + std::to_string(deal.currentSeat));
        stallCountsThought.push_back(deal.stallCount);
        levelsThought.push_back(level);
    }
    std::optional<Move> Take(const DealPosition& deal, const RuleSettings&, int level) override {
        log_.push_back("Take " + std::to_string(deal.currentSeat));
        stallCountsTaken.push_back(deal.stallCount);
        levelsTaken.push_back(level);
        return move ? move(deal) : std::nullopt;
    }
    void Cancel() override { log_.push_back("Cancel"); }
    std::optional<Move> Advise(const DealPosition&, const RuleSettings&) override {
        ++advised;
        return advice;
    }

private:
    std::vector<std::string>& log_;
};

}  // namespace kurpalotti::testing
