// The computer players at the window's table (the strong one and the easy one): it follows the
// deal as every seat sees it, thinks out a seat's move on a worker thread from the moment the
// turn passes to the seat, so that the thinking runs while the table pauses, and hands the move
// over when the game asks for it. It also advises the human, as the strong player would.
//
// A decision is a pure function of what the seat knows, its level, the rules and a seed drawn in
// turn from the game's seed, so the moves do not depend on the threads' timing: a thought
// cancelled or begun for a position that did not come is thought again from the same seed.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "ai/imagined_deal.h"
#include "ai/knowledge.h"
#include "ai/seat_view.h"
#include "ai/strong_player.h"
#include "game/computer_moves.h"

namespace kurpalotti::ai {

// A search that shares a decision among all the machine's cores.
SearchSettings AllCores(SearchSettings settings = {});

class StrongMoves final : public ComputerMoves {
public:
    explicit StrongMoves(const SearchSettings& search = AllCores());
    ~StrongMoves() override;  // stops the thinking and ends the worker
    StrongMoves(const StrongMoves&) = delete;
    StrongMoves& operator=(const StrongMoves&) = delete;

    // Every level but the classic strategy: the strong player and the easy one.
    bool Plays(int stored) const override { return LevelOf(stored) != Level::Classic; }
    void Seed(std::uint64_t seed) override;
    void DealBegins(const RuleSettings& rules, const std::array<bool, kSeats>& classic) override;
    void RulesChanged(const RuleSettings& rules) override;
    void Think(const DealPosition& deal, const RuleSettings& rules, int level) override;
    std::optional<Move> Take(const DealPosition& deal, const RuleSettings& rules,
                             int level) override;
    void Cancel() override;
    std::optional<Move> Advise(const DealPosition& deal, const RuleSettings& rules) override;

    // Whether a thought is under way on the worker: tests watch it being stopped.
    bool Thinking() const;
    // Decisions thought out to their end, taken or not.
    long Thoughts() const;

    // What the seats learn from the deal.
    void OnDeal(const DealPosition& deal) override { knowledge_.OnDeal(deal); }
    void OnOpener(const DealPosition& deal) override { knowledge_.OnOpener(deal); }
    void OnRefill(int seat, std::span<const Card> drawn) override {
        knowledge_.OnRefill(seat, drawn);
    }
    void OnBurn(int cards) override { knowledge_.OnBurn(cards); }
    void OnPlay(int seat, std::span<const Card> landed) override {
        knowledge_.OnPlay(seat, landed);
    }
    void OnPickup(int seat, int cards) override { knowledge_.OnPickup(seat, cards); }
    void OnForcedTake(int seat, int cards) override { knowledge_.OnForcedTake(seat, cards); }
    void OnTry(int seat, Card card, bool kept) override { knowledge_.OnTry(seat, card, kept); }

private:
    // One decision: what it is thought from, and its own stop flag.
    struct Question {
        SeatView view;
        RuleSettings rules;
        std::uint64_t seed = 0;
        Level level = Level::Strong;
        bool operator==(const Question& other) const {
            return view == other.view && rules == other.rules && seed == other.seed &&
                   level == other.level;
        }
    };
    struct Thought {
        Question question;
        std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
        bool started = false;
        bool done = false;
        std::optional<Move> move;
    };

    Question Ask(const DealPosition& deal, const RuleSettings& rules, int level) const;
    void Begin(const Question& question);  // under the lock
    void StopLocked();
    void Work();

    // The advice given last, given again while the human's position stays the same.
    struct Advice {
        SeatView view;
        RuleSettings rules;
        std::optional<Move> move;
    };

    const SearchSettings search_;
    TableKnowledge knowledge_;
    SearchRandom decisionSeeds_{0};
    std::uint64_t nextSeed_ = 0;  // the seed of the next decision taken
    SearchRandom adviceSeeds_{0};
    std::optional<Advice> advice_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::shared_ptr<Thought> thought_;  // the decision asked for last, while it is wanted
    bool quit_ = false;
    bool busy_ = false;  // the worker is thinking
    long thoughts_ = 0;
    std::thread worker_;
};

}  // namespace kurpalotti::ai
