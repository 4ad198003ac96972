/*
 * Runs computer decisions on one worker thread and passes the moves back to the caller. Think
 * posts a question and returns; Take posts the same question, joins the thought already under way
 * if it is equal, and waits for its move. The mutex guards the current thought, the flags and the
 * counter, and one condition variable wakes both sides. Knowledge, seeds and advice lie outside
 * the lock, and the worker never touches them: it reads a view copied into the question.
 */
#include "ai/strong_moves.h"

#include <algorithm>

#include "ai/level_move.h"

namespace kurpalotti::ai {

namespace {

// The seeds of the decisions and of the advice are drawn from the game's seed apart, so that
// asking for advice never changes what the computer seats play.
constexpr std::uint64_t kDecisionSalt = 0x6B75727061ull;
constexpr std::uint64_t kAdviceSalt = 0x7669686A65ull;

}  // namespace

SearchSettings AllCores(SearchSettings settings) {
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of one thread.
    settings.threads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    return settings;
}

// The worker starts inside the initializer list, which is sound because worker_ is declared last:
// the mutex, the condition and the flags it uses exist by then.
StrongMoves::StrongMoves(const SearchSettings& search)
    : search_(search), worker_([this] { Work(); }) {
    Seed(0);
}

StrongMoves::~StrongMoves() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        StopLocked();
    }
    changed_.notify_all();
    worker_.join();  // the search looks at its stop flag every few hundred microseconds
}

void StrongMoves::Seed(std::uint64_t seed) {
    Cancel();
    decisionSeeds_ = SearchRandom(kDecisionSalt ^ seed);
    nextSeed_ = decisionSeeds_.Next();
    adviceSeeds_ = SearchRandom(kAdviceSalt ^ seed);
    advice_.reset();
}

void StrongMoves::DealBegins(const RuleSettings& rules, const std::array<bool, kSeats>& classic) {
    Cancel();
    knowledge_.SetRules(rules);
    knowledge_.SetClassicSeats(classic);
    advice_.reset();
}

void StrongMoves::RulesChanged(const RuleSettings& rules) {
    Cancel();
    knowledge_.SetRules(rules);
}

StrongMoves::Question StrongMoves::Ask(const DealPosition& deal, const RuleSettings& rules,
                                       int level) const {
    return {SeeAs(deal, rules, knowledge_, Chooser::Computer), rules, nextSeed_, LevelOf(level)};
}

void StrongMoves::Think(const DealPosition& deal, const RuleSettings& rules, int level) {
    const Question question = Ask(deal, rules, level);
    std::lock_guard lock(mutex_);
    Begin(question);
}

std::optional<Move> StrongMoves::Take(const DealPosition& deal, const RuleSettings& rules,
                                      int level) {
    const Question question = Ask(deal, rules, level);
    std::optional<Move> move;
    {
        std::unique_lock lock(mutex_);
        Begin(question);
        // This copy keeps the thought alive when Cancel resets thought_ during the wait; a stopped
        // thought ends the wait with no move.
        const std::shared_ptr<Thought> thought = thought_;
        changed_.wait(lock, [&] { return thought->done || thought->stop->load(); });
        move = thought->move;
        thought_.reset();
    }
    // The seed moves on once per Take, not per Think, so however many thoughts were begun before
    // it, they all used the same seed.
    nextSeed_ = decisionSeeds_.Next();
    return move;
}

void StrongMoves::Cancel() {
    std::lock_guard lock(mutex_);
    StopLocked();
}

std::optional<Move> StrongMoves::Advise(const DealPosition& deal, const RuleSettings& rules) {
    const SeatView view = SeeAs(deal, rules, knowledge_, Chooser::Human);
    // Asking again in the same position draws no new advice seed and repeats the move.
    if (advice_ && advice_->view == view && advice_->rules == rules) return advice_->move;
    advice_ = Advice{view, rules, ChooseMove(view, rules, adviceSeeds_.Next(), search_)};
    return advice_->move;
}

bool StrongMoves::Thinking() const {
    std::lock_guard lock(mutex_);
    return busy_;
}

long StrongMoves::Thoughts() const {
    std::lock_guard lock(mutex_);
    return thoughts_;
}

// A thought for the same decision that is still wanted goes on; any other is stopped.
void StrongMoves::Begin(const Question& question) {
    if (thought_ && thought_->question == question) return;
    StopLocked();
    thought_ = std::make_shared<Thought>();
    thought_->question = question;
    changed_.notify_all();
}

void StrongMoves::StopLocked() {
    if (!thought_) return;
    thought_->stop->store(true);
    thought_.reset();
    changed_.notify_all();
}

// The worker thinks out one decision at a time: the one asked for last. A decision stopped
// meanwhile leaves nothing behind.
void StrongMoves::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return quit_ || (thought_ && !thought_->started); });
        if (quit_) return;
        const std::shared_ptr<Thought> thought = thought_;
        // Marked under the lock, so that the next wait does not pick up the same thought again.
        thought->started = true;
        busy_ = true;
        // The search runs unlocked, so that Cancel or a new question can set the stop flag
        // meanwhile.
        lock.unlock();
        const Question& q = thought->question;
        std::optional<Move> move =
            DecideAt(q.level, q.view, q.rules, q.seed, search_, thought->stop.get());
        lock.lock();
        busy_ = false;
        if (!thought->stop->load()) {
            thought->move = move;
            thought->done = true;
            ++thoughts_;
        }
        changed_.notify_all();
    }
}

}  // namespace kurpalotti::ai
