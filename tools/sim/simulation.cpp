#include "simulation.h"

#include <chrono>

#include "game/headless.h"
#include "game/invariants.h"
#include "trace_writer.h"

namespace kurpalotti::sim {

namespace {

// Counts what happens, checks the invariants after every turn and passes every event on to the
// trace.
class Tally : public GameObserver {
public:
    Tally(SimResult& result, TraceWriter* trace) : result_(result), trace_(trace) {}

    void OnDeal(const DealPosition& s) override {
        ++dealNumber_;
        turnsInDeal_ = 0;
        CheckInvariants(s);
        if (trace_) trace_->OnDeal(s);
    }
    void OnOpener(const DealPosition& s) override {
        if (trace_) trace_->OnOpener(s);
    }
    void OnTurn(int seat) override {
        if (trace_) trace_->OnTurn(seat);
    }
    void OnRefill(int seat, std::span<const Card> drawn) override {
        if (trace_) trace_->OnRefill(seat, drawn);
    }
    void OnPlace(int seat, int place) override {
        if (trace_) trace_->OnPlace(seat, place);
    }
    void OnBurn(int cards) override {
        ++result_.burns;
        if (trace_) trace_->OnBurn(cards);
    }
    void OnPlay(int seat, std::span<const Card> landed) override {
        ++result_.plays;
        if (trace_) trace_->OnPlay(seat, landed);
    }
    void OnPickup(int seat, int cards) override {
        ++result_.pickups;
        if (trace_) trace_->OnPickup(seat, cards);
    }
    void OnPass(int seat) override {
        if (trace_) trace_->OnPass(seat);
    }
    void AfterTurn(const DealPosition& s) override {
        ++result_.turns;
        if (++turnsInDeal_ > result_.maxTurnsInDeal) result_.maxTurnsInDeal = turnsInDeal_;
        CheckInvariants(s);
    }
    void OnEnd(const std::array<int, 4>& places, const std::array<int, 4>& points,
               const std::array<int, 4>& scores) override {
        if (trace_) trace_->OnEnd(places, points, scores);
        int fourths = 0;
        for (int seat = 0; seat < 4; ++seat) {
            if (places[seat] >= 1 && places[seat] <= 4) ++result_.places[seat][places[seat] - 1];
            if (places[seat] == 4) ++fourths;
            result_.scores[seat] = scores[seat];
        }
        if (fourths == 2) ++result_.stalls;
        if (fourths >= 3) ++result_.loops;
        ++result_.deals;
    }

private:
    void CheckInvariants(const DealPosition& s) {
        if (auto broken = FindBrokenInvariant(s))
            result_.violations.push_back("deal " + std::to_string(dealNumber_) + ", seed " +
                                         std::to_string(result_.seed) + ": " + *broken);
    }

    SimResult& result_;
    TraceWriter* trace_;
    long dealNumber_ = 0;
    long turnsInDeal_ = 0;
};

}  // namespace

SimResult Simulate(const SimOptions& options) {
    SimResult result;
    result.seed = options.seed;
    result.rules = options.rules;
    if (options.deals <= 0) return result;

    TraceWriter trace(options.trace);
    if (options.trace) trace.WriteRules(options.rules);
    Tally tally(result, options.trace ? &trace : nullptr);
    ObservedTable table(tally);
    Random random(options.seed);
    DealPosition deal;
    DealEngine engine(deal, options.rules, table);
    std::array<int, 4> scores{};

    // Deal after deal of one game, the computer at every seat, as the window's demo plays them.
    const auto start = std::chrono::steady_clock::now();
    for (long d = 0; d < options.deals; ++d) {
        engine.Reset();
        engine.Deal(random);
        engine.FindOpener();
        for (bool more = true; more;) {
            more = engine.PlayTurn(false) == TurnEnd::Moved;
            tally.AfterTurn(deal);
        }
        const std::array<int, 4> places = FinishPlaces(deal);
        std::array<int, 4> points{};
        for (int seat = 0; seat < kSeats; ++seat) {
            points[seat] = 4 - places[seat];
            scores[seat] += points[seat];
        }
        tally.OnEnd(places, points, scores);
    }
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

}  // namespace kurpalotti::sim
