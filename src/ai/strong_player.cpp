#include "ai/strong_player.h"

#include <thread>

#include "ai/candidate_moves.h"
#include "ai/imagined_deal.h"
#include "game/headless.h"

namespace kurpalotti::ai {

namespace {

// Imagined deals are played in rounds of this many; the budget is looked at between rounds, so
// the deals played depend on the work done and never on the threads' timing.
constexpr int kRoundDeals = 8;
// An imagined deal that goes on this long is ended as the engine ends a loop: every seat still
// holding cards takes the next place. Deals of the usual rules end long before.
constexpr int kMaxTurns = 1500;

std::uint64_t DealSeed(std::uint64_t seed, int deal) {
    SearchRandom mix(seed ^ (0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(deal + 1)));
    return mix.Next();
}

// Plays `move` and then the classic strategy for every seat to the end of the deal; the points
// the seat earns.
int PlayOut(DealPosition& deal, const RuleSettings& rules, int seat, const Move& move,
            long& turns) {
    MakeMove(deal, rules, move);
    for (int t = 0; t < kMaxTurns; ++t) {
        ++turns;
        if (!AdvanceTurn(deal, rules)) break;
    }
    return 4 - FinishPlaces(deal)[seat];
}

struct Tally {
    std::vector<long> points;  // per move, summed over the deals
    long turns = 0;
    bool cancelled = false;
};

// Imagined deals first..last-1 taken `stride` apart from `first`, every move played in each.
void PlayDeals(const SeatView& view, const RuleSettings& rules, const std::vector<Move>& moves,
               std::uint64_t seed, int first, int last, int stride, const std::atomic<bool>* cancel,
               Tally& tally) {
    DealPosition imagined;
    DealPosition played;
    for (int d = first; d < last; d += stride) {
        SearchRandom random(DealSeed(seed, d));
        ImagineDeal(view, random, imagined);
        for (std::size_t m = 0; m < moves.size(); ++m) {
            if (cancel && cancel->load(std::memory_order_relaxed)) {
                tally.cancelled = true;
                return;
            }
            played = imagined;
            tally.points[m] += PlayOut(played, rules, view.seat, moves[m], tally.turns);
        }
    }
}

}  // namespace

Level LevelOf(int stored) {
    return stored == 1 ? Level::Strong : Level::Classic;
}

std::optional<Assessment> Assess(const SeatView& view, const RuleSettings& rules,
                                 std::uint64_t seed, const SearchSettings& settings,
                                 const std::atomic<bool>* cancel) {
    Assessment result;
    const std::vector<Move> moves = CandidateMoves(view, rules);
    for (const Move& move : moves)
        result.moves.push_back({move, 0});
    if (moves.empty()) return std::nullopt;
    result.best = moves.front();
    if (moves.size() == 1) return result;

    const int threads = std::max(1, settings.threads);
    std::vector<Tally> tallies(threads, Tally{std::vector<long>(moves.size(), 0)});
    std::vector<std::thread> workers;
    while (result.turns < settings.turnBudget && result.deals < settings.maxDeals) {
        const int first = result.deals;
        const int last = first + kRoundDeals;
        workers.clear();
        for (int t = 1; t < threads; ++t)
            workers.emplace_back(PlayDeals, std::cref(view), std::cref(rules), std::cref(moves),
                                 seed, first + t, last, threads, cancel, std::ref(tallies[t]));
        PlayDeals(view, rules, moves, seed, first, last, threads, cancel, tallies[0]);
        for (std::thread& worker : workers)
            worker.join();
        result.deals = last;
        result.turns = 0;
        for (const Tally& tally : tallies) {
            if (tally.cancelled) return std::nullopt;
            result.turns += tally.turns;
        }
    }

    double bestPoints = -1;
    for (std::size_t m = 0; m < moves.size(); ++m) {
        long sum = 0;
        for (const Tally& tally : tallies)
            sum += tally.points[m];
        result.moves[m].points = static_cast<double>(sum) / result.deals;
        if (result.moves[m].points > bestPoints) {
            bestPoints = result.moves[m].points;
            result.best = moves[m];
        }
    }
    return result;
}

std::optional<Move> ChooseMove(const SeatView& view, const RuleSettings& rules, std::uint64_t seed,
                               const SearchSettings& settings, const std::atomic<bool>* cancel) {
    const std::optional<Assessment> assessment = Assess(view, rules, seed, settings, cancel);
    if (!assessment) return std::nullopt;
    return assessment->best;
}

}  // namespace kurpalotti::ai
