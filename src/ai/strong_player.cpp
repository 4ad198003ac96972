#include "ai/strong_player.h"

#include <algorithm>
#include <barrier>
#include <cmath>
#include <thread>

#include "ai/candidate_moves.h"
#include "ai/imagined_deal.h"
#include "game/headless.h"

namespace kurpalotti::ai {

namespace {

// An imagined deal that goes on this long is ended as the engine ends a loop: every seat still
// holding cards takes the next place. Deals under the game types' rules end long before (the
// longest of 20,000 simulated deals under each took 102 turns); under rules that go round for
// thousands of turns, the cap also bounds the time a decision takes.
constexpr int kMaxTurns = 300;
// Imagined deals per round at most. The budget is looked at, and clearly worse moves are set
// aside, between rounds; rounds are sized from the work done so far, never from the threads'
// timing, so the same arguments play the same deals.
constexpr int kMostRoundDeals = 16;
// Moves are set aside (SearchSettings::pruneMargin) only after this many deals.
constexpr int kLeastDealsToPrune = 24;
constexpr std::int8_t kNotPlayed = -1;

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

class Search {
public:
    Search(const SeatView& view, const RuleSettings& rules, std::vector<Move> moves,
           std::uint64_t seed, const SearchSettings& settings, const std::atomic<bool>* cancel)
        : view_(view),
          rules_(rules),
          moves_(std::move(moves)),
          seed_(seed),
          settings_(settings),
          cancel_(cancel),
          threads_(std::max(1, settings.threads)),
          alive_(moves_.size(), true),
          turns_(threads_, 0) {}

    // Plays rounds of imagined deals until the budget is spent or one move is left; false when
    // cancelled.
    bool Run() {
        std::barrier sync(threads_);
        std::vector<std::thread> workers;
        for (int t = 1; t < threads_; ++t)
            workers.emplace_back([this, t, &sync] {
                for (;;) {
                    sync.arrive_and_wait();  // a round is set, or the end
                    if (finished_) return;
                    PlayRound(t);
                    sync.arrive_and_wait();  // the round is played
                }
            });
        bool complete = true;
        while (!Enough()) {
            roundDeals_ = RoundSize();
            roundLast_ = deals_ + roundDeals_;
            points_.resize(static_cast<std::size_t>(roundLast_) * moves_.size(), kNotPlayed);
            sync.arrive_and_wait();
            PlayRound(0);
            sync.arrive_and_wait();
            deals_ = roundLast_;
            if (cancel_ && cancel_->load()) {
                complete = false;
                break;
            }
            SetAsideTrailingMoves();
        }
        finished_ = true;
        if (threads_ > 1) sync.arrive_and_wait();
        for (std::thread& worker : workers)
            worker.join();
        return complete;
    }

    Assessment Result() const {
        Assessment result;
        result.deals = deals_;
        result.turns = Turns();
        double best = -1;
        for (std::size_t m = 0; m < moves_.size(); ++m) {
            const double points = Mean(m);
            result.moves.push_back({moves_[m], points});
            if (alive_[m] && points > best) {
                best = points;
                result.best = moves_[m];
            }
        }
        return result;
    }

private:
    long Turns() const {
        long turns = 0;
        for (long t : turns_)
            turns += t;
        return turns;
    }

    int Alive() const { return static_cast<int>(std::count(alive_.begin(), alive_.end(), true)); }

    bool Enough() const {
        return Alive() <= 1 || Turns() >= settings_.turnBudget || deals_ >= settings_.maxDeals;
    }

    // The next round's deals, from the turns a move took so far: about what is left of the
    // budget, in rounds small enough to set moves aside early.
    int RoundSize() const {
        const long playouts = playouts_;
        if (playouts == 0) return 2;
        const double perDeal = static_cast<double>(Turns()) / playouts * Alive();
        const double left = static_cast<double>(settings_.turnBudget - Turns()) / perDeal;
        // Clamped before it becomes an int: a budget far beyond a round (a search stopped only
        // from outside) gives more deals than an int holds.
        const int most = std::min(kMostRoundDeals, settings_.maxDeals - deals_);
        const double size = std::ceil(left / 2);
        return !(size >= 1) ? 1 : size >= most ? most : static_cast<int>(size);
    }

    // Thread t plays every threads_-th deal of the round.
    void PlayRound(int t) {
        DealPosition imagined;
        DealPosition played;
        for (int d = deals_ + t; d < roundLast_; d += threads_) {
            SearchRandom random(DealSeed(seed_, d));
            ImagineDeal(view_, random, imagined);
            for (std::size_t m = 0; m < moves_.size(); ++m) {
                if (!alive_[m]) continue;
                if (cancel_ && cancel_->load(std::memory_order_relaxed)) return;
                played = imagined;
                points_[d * moves_.size() + m] = static_cast<std::int8_t>(
                    PlayOut(played, rules_, view_.seat, moves_[m], turns_[t]));
            }
        }
    }

    double Mean(std::size_t m) const {
        long sum = 0;
        int n = 0;
        for (int d = 0; d < deals_; ++d) {
            const std::int8_t p = points_[d * moves_.size() + m];
            if (p == kNotPlayed) continue;
            sum += p;
            ++n;
        }
        return n > 0 ? static_cast<double>(sum) / n : 0;
    }

    // Compares every move still weighed with the leader over the deals both were played in
    // (all deals so far: a move once set aside is never weighed again).
    void SetAsideTrailingMoves() {
        playouts_ += static_cast<long>(roundDeals_) * Alive();
        if (deals_ < kLeastDealsToPrune || settings_.pruneMargin <= 0) return;
        std::size_t leader = 0;
        double best = -1;
        for (std::size_t m = 0; m < moves_.size(); ++m) {
            if (!alive_[m]) continue;
            const double mean = Mean(m);
            if (mean > best) {
                best = mean;
                leader = m;
            }
        }
        for (std::size_t m = 0; m < moves_.size(); ++m) {
            if (!alive_[m] || m == leader) continue;
            double sum = 0, squares = 0;
            for (int d = 0; d < deals_; ++d) {
                const int diff =
                    points_[d * moves_.size() + leader] - points_[d * moves_.size() + m];
                sum += diff;
                squares += diff * diff;
            }
            const double mean = sum / deals_;
            const double variance = std::max(squares / deals_ - mean * mean, 1.0 / deals_);
            if (mean > settings_.pruneMargin * std::sqrt(variance / deals_)) alive_[m] = false;
        }
    }

    const SeatView& view_;
    const RuleSettings& rules_;
    const std::vector<Move> moves_;
    const std::uint64_t seed_;
    const SearchSettings& settings_;
    const std::atomic<bool>* cancel_;
    const int threads_;

    std::vector<bool> alive_;          // moves still weighed
    std::vector<std::int8_t> points_;  // [deal][move]: the points, or kNotPlayed
    std::vector<long> turns_;          // per thread
    long playouts_ = 0;
    int deals_ = 0;       // deals played in the rounds done
    int roundDeals_ = 0;  // the round being played: its size and its end
    int roundLast_ = 0;
    bool finished_ = false;
};

}  // namespace

std::optional<Assessment> Assess(const SeatView& view, const RuleSettings& rules,
                                 std::uint64_t seed, const SearchSettings& settings,
                                 const std::atomic<bool>* cancel) {
    if (cancel && cancel->load()) return std::nullopt;
    std::vector<Move> moves = CandidateMoves(view, rules);
    if (moves.empty()) return std::nullopt;
    if (moves.size() == 1) {
        Assessment result;
        result.moves.push_back({moves.front(), 0});
        result.best = moves.front();
        return result;
    }
    Search search(view, rules, std::move(moves), seed, settings, cancel);
    if (!search.Run()) return std::nullopt;
    return search.Result();
}

std::optional<Move> ChooseMove(const SeatView& view, const RuleSettings& rules, std::uint64_t seed,
                               const SearchSettings& settings, const std::atomic<bool>* cancel) {
    const std::optional<Assessment> assessment = Assess(view, rules, seed, settings, cancel);
    if (!assessment) return std::nullopt;
    return assessment->best;
}

}  // namespace kurpalotti::ai
