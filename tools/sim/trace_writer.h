// The move trace: one JSON object per line for every event of the game, in order, so that an
// independent checker can replay the game move by move.
#pragma once

#include <cstdio>

#include "game/game_observer.h"
#include "settings/settings.h"

namespace kurpalotti::sim {

class TraceWriter : public GameObserver {
public:
    explicit TraceWriter(std::FILE* out) : out_(out) {}

    void WriteRules(const RuleSettings& rules);
    // The seats' levels, written only when a seat plays other than by the classic strategy.
    void WriteLevels(const std::array<int, 4>& levels);
    void OnDeal(const DealPosition& state) override;
    void OnOpener(const DealPosition& state) override;
    void OnTurn(int seat) override;
    void OnRefill(int seat, std::span<const Card> drawn) override;
    void OnPlace(int seat, int place) override;
    void OnBurn(int cards) override;
    void OnPlay(int seat, std::span<const Card> landed) override;
    void OnPickup(int seat, int cards) override;
    void OnPass(int seat) override;
    void OnTry(int seat, Card card, bool kept) override;
    void OnEnd(const std::array<int, 4>& places, const std::array<int, 4>& points,
               const std::array<int, 4>& scores) override;

private:
    std::FILE* out_;
    int deals_ = 0;
};

}  // namespace kurpalotti::sim
