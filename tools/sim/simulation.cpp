#include "simulation.h"

#include <chrono>
#include <ctime>

#include "ai/imagined_deal.h"
#include "ai/knowledge.h"
#include "game/headless.h"
#include "game/invariants.h"
#include "trace_writer.h"

namespace kurpalotti::sim {

namespace {

// Counts what happens, checks the invariants after every turn and passes every event on to the
// trace and to what the strong seats know.
class Tally : public GameObserver {
public:
    Tally(SimResult& result, TraceWriter* trace, ai::TableKnowledge* knowledge)
        : result_(result), trace_(trace), knowledge_(knowledge) {}

    void OnDeal(const DealPosition& s) override {
        ++dealNumber_;
        turnsInDeal_ = 0;
        CheckInvariants(s);
        if (trace_) trace_->OnDeal(s);
        if (knowledge_) knowledge_->OnDeal(s);
    }
    void OnOpener(const DealPosition& s) override {
        if (trace_) trace_->OnOpener(s);
    }
    void OnTurn(int seat) override {
        if (trace_) trace_->OnTurn(seat);
    }
    void OnRefill(int seat, std::span<const Card> drawn) override {
        if (trace_) trace_->OnRefill(seat, drawn);
        if (knowledge_) knowledge_->OnRefill(seat, drawn);
    }
    void OnPlace(int seat, int place) override {
        if (trace_) trace_->OnPlace(seat, place);
    }
    void OnBurn(int cards) override {
        ++result_.burns;
        if (trace_) trace_->OnBurn(cards);
        if (knowledge_) knowledge_->OnBurn(cards);
    }
    void OnPlay(int seat, std::span<const Card> landed) override {
        ++result_.plays;
        if (trace_) trace_->OnPlay(seat, landed);
        if (knowledge_) knowledge_->OnPlay(seat, landed);
    }
    void OnPickup(int seat, int cards) override {
        ++result_.pickups;
        if (trace_) trace_->OnPickup(seat, cards);
        if (knowledge_) knowledge_->OnPickup(seat, cards);
    }
    void OnPass(int seat) override {
        if (trace_) trace_->OnPass(seat);
    }
    void OnTry(int seat, Card card, bool kept) override {
        ++result_.tries;
        if (trace_) trace_->OnTry(seat, card, kept);
        if (knowledge_) knowledge_->OnTry(seat, card, kept);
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
            result_.pointSquares[seat] += points[seat] * points[seat];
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
    ai::TableKnowledge* knowledge_;
    long dealNumber_ = 0;
    long turnsInDeal_ = 0;
};

// The wall time and the CPU time of the process (all its threads) a decision takes: on a busy
// machine the wall time also counts the waits for a core.
class Stopwatch {
public:
    Stopwatch() : wall_(std::chrono::steady_clock::now()), cpu_(CpuMilliseconds()) {}
    void Record(DecisionTimes& wall, DecisionTimes& cpu) const {
        wall.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall_)
                     .count());
        cpu.Add(CpuMilliseconds() - cpu_);
    }

private:
    static double CpuMilliseconds() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
    }
    std::chrono::steady_clock::time_point wall_;
    double cpu_;
};

}  // namespace

SimResult Simulate(const SimOptions& options) {
    SimResult result;
    result.seed = options.seed;
    result.rules = options.rules;
    result.levels = options.levels;
    if (options.deals <= 0) return result;

    std::array<ai::Level, 4> levels;
    bool anyStrong = false;
    for (int seat = 0; seat < kSeats; ++seat) {
        levels[seat] = ai::LevelOf(options.levels[seat]);
        anyStrong = anyStrong || levels[seat] == ai::Level::Strong;
    }

    TraceWriter trace(options.trace);
    if (options.trace) {
        trace.WriteRules(options.rules);
        if (anyStrong) trace.WriteLevels(options.levels);
    }
    ai::TableKnowledge knowledge(options.rules);
    std::array<bool, kSeats> classic;
    for (int seat = 0; seat < kSeats; ++seat)
        classic[seat] = levels[seat] == ai::Level::Classic;
    knowledge.SetClassicSeats(classic);
    Tally tally(result, options.trace ? &trace : nullptr, anyStrong ? &knowledge : nullptr);
    ObservedTable table(tally);
    Random random(options.seed);
    // The strong seats' own random numbers: one seed per decision.
    ai::SearchRandom decisionSeeds(0x6B75727061ull ^ options.seed);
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
            more = engine.StartTurn(false) == TurnEnd::Moved;
            if (more) {
                const ai::Level level = levels[deal.currentSeat];
                const auto timed = static_cast<std::size_t>(level);  // the times of this level
                const Stopwatch stopwatch;
                if (level == ai::Level::Strong) {
                    const ai::SeatView view =
                        ai::SeeAs(deal, options.rules, knowledge, ai::Chooser::Computer);
                    const auto assessment =
                        ai::Assess(view, options.rules, decisionSeeds.Next(), options.search);
                    stopwatch.Record(result.decisionTimes[timed], result.decisionCpuTimes[timed]);
                    result.imaginedDeals += assessment->deals;
                    result.imaginedTurns += assessment->turns;
                    engine.MakeMove(assessment->best);
                } else {
                    engine.AutomaticMove();
                    stopwatch.Record(result.decisionTimes[timed], result.decisionCpuTimes[timed]);
                }
            }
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
