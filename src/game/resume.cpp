// The game kept across the program's end: what the journal is given, and a kept game put back.
#include <algorithm>
#include <chrono>

#include "game/game.h"
#include "game/table_view.h"

namespace kurpalotti {

SavedGame Game::Snapshot() const {
    SavedGame saved;
    saved.position = state_;
    saved.scores = state_.scores;
    saved.rules = state_.rules;
    saved.levels = LevelsOf(state_.frame);
    saved.newDealPending = state_.newDealPending;
    saved.random = RandomText(random_);
    saved.gameId = gameId_;
    saved.dealsEnded = dealsEnded_;
    return saved;
}

bool Game::Resume(const SavedGame& saved) {
    Random random;
    if (!Idle() || state_.demoMode || saved.rules != state_.rules ||
        saved.levels != LevelsOf(state_.frame) || FindImpossibleSave(saved) ||
        !RandomFromText(saved.random, random))
        return false;
    SetHumanInput(false);
    static_cast<DealPosition&>(state_) = saved.position;
    state_.scores = saved.scores;
    state_.newDealPending = saved.newDealPending;
    random_ = random;
    gameId_ = saved.gameId;
    dealsEnded_ = saved.dealsEnded;
    newGameAsked_ = false;
    kept_ = saved;
    CheckState();
    view_.UpdatePlayerLabels();
    view_.RedrawAll();
    if (state_.newDealPending) {
        RunGame();
        return true;
    }
    // The human's turn opens as the turn engine opens it.
    shown_.HumanPicturesOpen();
    shown_.HumanToMove();
    view_.FocusHand();
    return true;
}

// A new game for the journal: a new identity (the clock's, and always above the last one, so
// that no two games of a run share one) and nothing kept to resume.
void Game::BeginGame() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto clock = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    gameId_ = std::max(clock, gameId_ + 1);
    dealsEnded_ = 0;
    kept_.reset();
    journal_->Discard();
}

void Game::Keep(const SavedGame& saved) {
    kept_ = saved;
    journal_->Save(saved);
}

// Rules or levels changed by the player reach the kept game too, so that it resumes under the
// settings it will be read with; a new deal asked for (a new game type) is dealt on resuming.
// A kept game that the new rules would leave without a move for the human stays as it was: the
// next start then finds other rules and begins a new game.
void Game::KeepUnderNewSettings() {
    if (!kept_) return;
    SavedGame saved = *kept_;
    if (saved.rules != state_.rules) saved.position.loopRecord.Clear();
    saved.rules = state_.rules;
    saved.levels = LevelsOf(state_.frame);
    saved.newDealPending = saved.newDealPending || state_.newDealPending;
    if (saved.rules == kept_->rules && saved.levels == kept_->levels &&
        saved.newDealPending == kept_->newDealPending)
        return;
    if (FindImpossibleSave(saved)) return;
    Keep(saved);
}

}  // namespace kurpalotti
