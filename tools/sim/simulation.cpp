/*
 * Runs a whole simulation in one call of Simulate: it wires the listeners to a table, then deals,
 * plays and scores in a loop until the asked-for deals are done. Game events reach Tally through
 * one ObserverFan, and also the trace and the seats' knowledge when these are wanted. Tally writes
 * its counts straight into the SimResult that Simulate returns, while Simulate itself adds the
 * decision times and the imagined work. The listeners are built before the table and driver that
 * use them and outlive both.
 */
#include "simulation.h"

#include <chrono>
#include <ctime>
#include <optional>

#include "ai/easy_player.h"
#include "ai/imagined_deal.h"
#include "ai/knowledge.h"
#include "game/deal_driver.h"
#include "game/headless.h"
#include "game/invariants.h"
#include "trace_writer.h"

namespace kurpalotti::sim {

namespace {

// Counts what happens and checks the invariants after every turn.
class Tally : public GameObserver {
public:
    explicit Tally(SimResult& result) : result_(result) {}

    void OnDeal(const DealPosition& s) override {
        // Counts deals begun, from 1, whereas result_.deals counts those that reached OnEnd, so a
        // violation can name the deal still being played.
        ++dealNumber_;
        turnsInDeal_ = 0;
        CheckInvariants(s);
    }
    void OnBurn(int) override { ++result_.burns; }
    void OnPlay(int, std::span<const Card>) override { ++result_.plays; }
    void OnPickup(int, int) override { ++result_.pickups; }
    void OnTry(int, Card, bool) override { ++result_.tries; }
    void AfterTurn(const DealPosition& s) override {
        ++result_.turns;
        if (++turnsInDeal_ > result_.maxTurnsInDeal) result_.maxTurnsInDeal = turnsInDeal_;
        CheckInvariants(s);
    }
    void OnEnd(const std::array<int, 4>& places, const std::array<int, 4>& points,
               const std::array<int, 4>& scores) override {
        // The fourth places tell how the deal ended: 1, 2, 3, 4 has one and is neither a stall nor
        // a loop, 1, 4, 2, 4 has two and is a stall, and three or four of them make a loop.
        int fourths = 0;
        for (int seat = 0; seat < 4; ++seat) {
            // A place outside 1 to 4 would index past the row, so it is left uncounted.
            if (places[seat] >= 1 && places[seat] <= 4) ++result_.places[seat][places[seat] - 1];
            if (places[seat] == 4) ++fourths;
            // Overwritten, not added: the driver is handed the same scores array for every deal,
            // and PointsOf later divides the final figure by the number of deals.
            result_.scores[seat] = scores[seat];
            result_.pointSquares[seat] += points[seat] * points[seat];
        }
        if (fourths == 2) ++result_.stalls;
        if (fourths >= 3) ++result_.loops;
        ++result_.deals;
    }

private:
    void CheckInvariants(const DealPosition& s) {
        // The run goes on after a break, so a state that stays broken adds an entry at each
        // further check.
        if (auto broken = FindBrokenInvariant(s))
            result_.violations.push_back("deal " + std::to_string(dealNumber_) + ", seed " +
                                         std::to_string(result_.seed) + ": " + *broken);
    }

    SimResult& result_;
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
        // Seconds and nanoseconds both become milliseconds: 2 s and 500,000,000 ns give 2000 + 500
        // = 2500.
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
    // With no deals the result still carries seed, rules and levels, and nothing is written to the
    // trace.
    if (options.deals <= 0) return result;

    std::array<ai::Level, 4> levels;
    bool anyThinking = false;  // a seat that does not play the classic strategy
    for (int seat = 0; seat < kSeats; ++seat) {
        levels[seat] = ai::LevelOf(options.levels[seat]);
        anyThinking = anyThinking || levels[seat] != ai::Level::Classic;
    }

    // Built even without a trace file, but then neither called here nor handed to the fan, since
    // its methods write to the pointer unchecked.
    TraceWriter trace(options.trace);
    if (options.trace) {
        trace.WriteRules(options.rules);
        if (anyThinking) trace.WriteLevels(options.levels);
    }
    ai::TableKnowledge knowledge(options.rules);
    std::array<bool, kSeats> classic;
    for (int seat = 0; seat < kSeats; ++seat)
        classic[seat] = levels[seat] == ai::Level::Classic;
    knowledge.SetClassicSeats(classic);
    Tally tally(result);
    ObserverFan listeners{&tally, options.trace ? &trace : nullptr,
                          anyThinking ? &knowledge : nullptr};
    ObservedTable table(listeners);
    Random random(options.seed);
    // The thinking seats' own random numbers: one seed per decision.
    ai::SearchRandom decisionSeeds(0x6B75727061ull ^ options.seed);
    DealPosition deal;
    DealDriver driver(deal, options.rules, table);
    std::array<std::int32_t, 4> scores{};

    // The move of a seat at its level, timed; nothing for the classic strategy's, which the
    // driver makes and whose time counts with it.
    std::optional<Stopwatch> classicTimer;
    const auto choose = [&](const DealPosition& at) -> std::optional<Move> {
        const ai::Level level = levels[at.currentSeat];
        const auto timed = static_cast<std::size_t>(level);  // the times of this level
        if (level == ai::Level::Classic) {
            classicTimer.emplace();
            return std::nullopt;
        }
        // Started before the view is built, so that SeeAs counts as part of the decision.
        const Stopwatch stopwatch;
        const ai::SeatView view = ai::SeeAs(at, options.rules, knowledge, ai::Chooser::Computer);
        const std::uint64_t seed = decisionSeeds.Next();
        Move move;
        if (level == ai::Level::Easy) {
            move = ai::EasyMove(view, options.rules, seed);
        } else {
            const auto assessment = ai::Assess(view, options.rules, seed, options.search);
            result.imaginedDeals += assessment->deals;
            result.imaginedTurns += assessment->turns;
            move = assessment->best;
        }
        stopwatch.Record(result.decisionTimes[timed], result.decisionCpuTimes[timed]);
        return move;
    };

    // Deal after deal of one game, the computer at every seat, as the window's demo plays them.
    const auto start = std::chrono::steady_clock::now();
    for (long d = 0; d < options.deals; ++d) {
        driver.Deal(random);
        for (bool more = true; more;) {
            // Any ending other than Moved closes the deal, but TurnDone still runs for that last
            // turn before the score is taken.
            more = driver.StartTurn(false) == TurnEnd::Moved;
            if (more) {
                // Read before the move, so that the time is filed under the seat that decided even
                // if the driver changes currentSeat.
                const int seat = deal.currentSeat;
                driver.Move(choose(deal));
                // Set only when choose met a classic seat; the reset keeps it from being recorded
                // again after a thinking seat's move.
                if (classicTimer) {
                    const auto timed = static_cast<std::size_t>(levels[seat]);
                    classicTimer->Record(result.decisionTimes[timed],
                                         result.decisionCpuTimes[timed]);
                    classicTimer.reset();
                }
            }
            driver.TurnDone();
        }
        driver.Score(scores);
    }
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

}  // namespace kurpalotti::sim
