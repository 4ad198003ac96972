#include "simulation.h"

#include <chrono>

#include "game/game.h"
#include "game/invariants.h"
#include "settings/settings_store.h"
#include "silent_table.h"
#include "trace_writer.h"

namespace kurpalotti::sim {

namespace {

// A store with nothing in it: every setting takes its default.
class EmptyStore : public SettingsStore {
public:
    std::optional<std::string> Read(std::string_view, std::string_view) const override {
        return std::nullopt;
    }
    void Write(std::string_view, std::string_view, std::string_view) override {}
};

// Counts what happens, checks the invariants after every turn, passes every event on to the
// trace, and ends the run once enough deals are done.
class Tally : public GameObserver {
public:
    Tally(SimResult& result, long deals, TraceWriter* trace)
        : result_(result), deals_(deals), trace_(trace) {}

    void OnDeal(const GameState& s) override {
        ++dealNumber_;
        turnsInDeal_ = 0;
        CheckInvariants(s);
        if (trace_) trace_->OnDeal(s);
    }
    void OnOpener(const GameState& s) override {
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
    void AfterTurn(const GameState& s) override {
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
        if (++result_.deals >= deals_) throw SimulationDone{};
    }

private:
    void CheckInvariants(const GameState& s) {
        if (auto broken = FindBrokenInvariant(s))
            result_.violations.push_back("deal " + std::to_string(dealNumber_) + ", seed " +
                                         std::to_string(result_.seed) + ": " + *broken);
    }

    SimResult& result_;
    long deals_;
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

    SilentTable table;
    EmptyStore store;
    Game game(table, store);
    LoadRules(store, game.state);  // the stored defaults: names, speed, and so on
    game.state.rules = options.rules;
    game.Seed(options.seed);

    TraceWriter trace(options.trace);
    if (options.trace) trace.WriteRules(options.rules);
    Tally tally(result, options.deals, options.trace ? &trace : nullptr);
    game.SetObserver(&tally);

    const auto start = std::chrono::steady_clock::now();
    try {
        game.ToggleDemo();  // demo on: deal after deal, the computer at every seat
    } catch (const SimulationDone&) {
    }
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

}  // namespace kurpalotti::sim
