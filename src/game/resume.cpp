// The game kept across the program's end and against a slip of the hand: every move saved as it
// is made, a kept game put back, Undo, and the deals that are left rather than played out.
#include <algorithm>
#include <chrono>

#include "game/game.h"
#include "game/headless.h"
#include "game/table_view.h"
#include "text/fill_in.h"

namespace kurpalotti {

SavedGame Game::Snapshot() const {
    SavedGame saved;
    saved.position = expected_ ? *expected_ : static_cast<const DealPosition&>(state_);
    ClearMarks(saved.position);
    saved.log = log_;
    saved.undone = undoUsed_;
    saved.scores = state_.scores;
    saved.rules = state_.rules;
    saved.levels = LevelsOf(state_.frame);
    saved.newDealPending = state_.newDealPending;
    saved.random = RandomText(random_);
    saved.gameId = gameId_;
    saved.dealsEnded = dealsEnded_;
    return saved;
}

bool Game::Restore(const SavedGame& saved) {
    Random random;
    if (state_.demoMode || saved.rules != state_.rules || saved.levels != LevelsOf(state_.frame) ||
        FindImpossibleSave(saved) || !RandomFromText(saved.random, random))
        return false;
    SetHumanInput(false);
    computer_->Cancel();
    static_cast<DealPosition&>(state_) = saved.position;
    ClearMarks(state_);
    state_.scores = saved.scores;
    state_.newDealPending = saved.newDealPending;
    random_ = random;
    gameId_ = saved.gameId;
    dealsEnded_ = saved.dealsEnded;
    newGameAsked_ = false;
    undoUsed_ = saved.undone;
    log_ = saved.log;
    humanMoves_.clear();
    expected_.reset();
    atDecision_ = false;
    if (!saved.newDealPending) {
        // What each computer seat has seen comes back with the moves that showed it.
        computer_->DealBegins(state_.rules, ClassicSeats());
        ObserverFan hearers{computer_, &history_};
        if (const std::optional<ReplayedDeal> replayed = Replay(log_, state_.rules, &hearers))
            humanMoves_ = replayed->humanMoves;
        else
            history_.Clear();
        expected_ = saved.position;
        atDecision_ = true;
    } else {
        history_.Clear();
    }
    kept_ = saved;
    CheckState();
    view_.UpdatePlayerLabels();
    view_.RedrawAll();
    view_.ShowMoves();
    return true;
}

bool Game::Resume(const SavedGame& saved) {
    if (!Idle() || !Restore(saved)) return false;
    RunGame();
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
    undoUsed_ = false;
    kept_.reset();
    journal_->Discard();
}

void Game::Keep(const SavedGame& saved) {
    kept_ = saved;
    journal_->Save(saved);
}

// Rules or levels changed by the player reach the kept game too, so that it resumes under the
// settings it will be read with. New rules start its log again where it stands. A kept game that
// the new rules would leave without a move for the human stays as it was: the next start then
// finds other rules and begins a new game.
void Game::KeepUnderNewSettings() {
    if (!kept_) return;
    SavedGame saved = *kept_;
    if (saved.rules != state_.rules) {
        saved.position.loopRecord.Clear();
        saved.log = DealLog{saved.position, false, {}};
    }
    saved.rules = state_.rules;
    saved.levels = LevelsOf(state_.frame);
    if (saved.rules == kept_->rules && saved.levels == kept_->levels) return;
    if (FindImpossibleSave(saved)) return;
    Keep(saved);
}

bool Game::Recording() const {
    return !state_.demoMode && !state_.newDealPending && !startFailed_;
}

void Game::RestartLog(const DealPosition& at) {
    log_ = DealLog{at, false, {}};
    ClearMarks(log_.start);
    humanMoves_.clear();
}

void Game::ReachedDecision() {
    if (!Recording()) return;
    if (expected_ && SamePosition(*expected_, state_)) return TellSaveFailure();
    // The first decision of a deal, or one the log does not lead to: the rules changed while a
    // move was shown.
    bool follows = false;
    if (!expected_)
        if (const std::optional<ReplayedDeal> replayed = Replay(log_, state_.rules))
            follows = SamePosition(replayed->position, state_);
    if (!follows) RestartLog(state_);
    expected_ = state_;
    Keep(Snapshot());
    TellSaveFailure();
}

void Game::Record(const Move& move, bool human) {
    if (!Recording()) return;
    DealPosition next = state_;
    NoTable table;
    DealDriver driver(next, state_.rules, table);
    driver.MoveFromLog(move, human);
    driver.StartTurn(true);
    if (human) humanMoves_.push_back(log_.moves.size());
    log_.moves.push_back(move);
    expected_ = next;
    Keep(Snapshot());
}

// The kept game's deal, when one is under way, ends here for the statistics: the human takes the
// last place unless already out with a better one, the computer seats still playing the places
// between in seat order. A deal in which Undo was used is told as such, and not counted.
void Game::AbandonDeal() {
    if (!kept_ || kept_->newDealPending || (state_.demoMode && !gameAside_)) return;
    SavedGame game = *kept_;
    std::array<int, 4> places{};
    std::copy(game.position.places.begin(), game.position.places.end(), places.begin());
    if (places[0] == 0) places[0] = kSeats;
    int next = game.position.nextPlace;
    for (int seat = 1; seat < kSeats; ++seat)
        if (places[seat] == 0) places[seat] = next++;
    if (game.dealsEnded < kMostCount) ++game.dealsEnded;
    journal_->DealEnded({places, game.levels, game.gameId, game.dealsEnded, game.undone});
    game.newDealPending = true;
    game.undone = false;
    game.log = DealLog{game.position, false, {}};
    if (!state_.demoMode) {
        dealsEnded_ = game.dealsEnded;
        undoUsed_ = false;
    }
    Keep(game);
}

void Game::TellSaveFailure() {
    if (saveFailureTold_) return;
    const std::optional<std::string> where = journal_->TakeFailure();
    if (!where) return;
    saveFailureTold_ = true;
    view_.ShowMessage(MessageIcon::Error, MessageButtons::Ok, FillIn(texts().gameNotSaved, *where),
                      texts().appTitle);
}

bool Game::CanUndo() const {
    return !remote_ && Idle() && UndoOpen();
}

bool Game::UndoOpen() const {
    return humanInput_ && Recording() && !humanMoves_.empty();
}

// Shown as the loop hands the move to the human, while the game is still busy for a moment.
void Game::ShowUndo() {
    view_.SetUndoEnabled(UndoOpen());
}

void Game::Undo() {
    if (!CanUndo()) return;
    DealLog shorter = log_;
    shorter.moves.resize(humanMoves_.back());
    computer_->Cancel();
    computer_->DealBegins(state_.rules, ClassicSeats());
    MoveHistory history;
    ObserverFan hearers{computer_, &history};
    const std::optional<ReplayedDeal> back = Replay(shorter, state_.rules, &hearers);
    // The human decided there, so the replay stops at the human's decision.
    if (!back || back->next != TurnEnd::HumanToMove) return;
    history_ = std::move(history);
    SetHumanInput(false);
    log_ = std::move(shorter);
    humanMoves_ = back->humanMoves;
    static_cast<DealPosition&>(state_) = back->position;
    ClearMarks(state_);
    expected_ = back->position;
    undoUsed_ = true;
    Keep(Snapshot());
    view_.UpdatePlayerLabels();
    view_.RedrawAll();
    view_.ShowMoves();
    shown_.HumanPicturesOpen();
    shown_.HumanToMove();
    view_.FocusHand();
    ShowUndo();
}

}  // namespace kurpalotti
