// The spine of the game: start and end of the program, new games, dealing, the opening seat,
// the main loop and the scoring of a deal.
#include <algorithm>
#include <array>
#include <chrono>
#include <numeric>
#include <string>

#include "game/game.h"
#include "game/invariants.h"
#include "game/table_view.h"
#include "piles/transfers.h"
#include "settings/settings.h"
#include "text/locale.h"
#include "text/shown_name.h"

namespace kurpalotti {

void Game::StartUp() {
    LoadRules(store_, state);
    view_.SetSoundChecked(state.frame.Sound);
    view_.RefreshRulesPanel();
    random_.Seed(
        static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    if (!view_.cdtInit(state.cardWidth, state.cardHeight)) {
        startFailed_ = true;
        view_.ShowMessage(MessageIcon::Error, MessageButtons::Ok, Locale::CardLibraryInitFailed,
                          Locale::AppTitle);
        view_.EndProgram(kFailedStartStatus);  // nothing saved, the table never shown
        return;
    }
    ResetDeal();
    ClearAllPiles(state.piles);
    view_.UpdatePlayerLabels();
    view_.RedrawAll();
    view_.ShowMainWindow();
    view_.PumpEvents();
    NewGame();
}

void Game::ShutDown(EndCause cause) {
    // A start that failed saves nothing, even when a signal arrives during its message box.
    if (startFailed_) return view_.EndProgram(kFailedStartStatus);
    // Asked again while the first ending waits on its message box: it has saved already.
    if (shuttingDown_) return view_.EndProgram(0);
    shuttingDown_ = true;
    view_.cdtTerm();
    const SaveOutcome saved = SaveRules(store_, state);
    if (!saved.ok()) {
        const std::string text = SaveFailedText(saved);
        if (cause == EndCause::Command)
            view_.ShowMessage(MessageIcon::Error, MessageButtons::Ok, text, Locale::AppTitle);
        else
            view_.WriteLog(text);
    }
    view_.EndProgram(0);
}

void Game::NewGame() {
    SetHumanInput(false);
    view_.ShowStatus(Locale::NewGameStarting, false);
    state.newDealPending = true;
    state.scores.fill(0);
    newGameAsked_ = true;
    if (!state.demoMode && Idle()) RunGame();
}

void Game::ToggleDemo() {
    state.demoMode = !state.demoMode;
    view_.SetDemoChecked(state.demoMode);
    NewGame();
    // With the demo now off, NewGame has already entered the loop.
    if (state.demoMode && Idle()) RunGame();
}

void Game::RunGame() {
    BusyScope busy(busy_);
    for (;;) {
        if (state.newDealPending) {
            ResetDeal();
            DealCards();
            FindOpener();
        }
        if (PlayTurn()) continue;
        if (state.dealOver) {
            // A deal that ended in the very turn a new game was asked for belongs to the old
            // game: the new one starts from zero.
            if (newGameAsked_)
                state.dealOver = false;
            else
                EndDeal();
        }
        if (state.newDealPending) continue;
        view_.FocusHand();
        return;
    }
}

void Game::ResetDeal() {
    state.places.fill(0);
    state.dealer = 3;
    state.currentSeat = 0;
    state.nextPlace = 1;
    state.openingPhase = true;
    state.openingRank = 3;
    state.stallCount = 0;
    state.dealOver = false;
    state.newDealPending = false;
    newGameAsked_ = false;
    positions_.Clear();
    if (state.demoMode)
        view_.ShowStatus(Locale::DemoRunning, true);
    else
        view_.ShowStatus("", false);
}

void Game::DealCards() {
    view_.ShowStatus(Locale::DealingCards, false);
    SetHumanInput(false);
    view_.SetDealMenusEnabled(false);
    ClearAllPiles(state.piles);
    view_.UpdatePlayerLabels();
    view_.RedrawAll();
    view_.PumpEvents();
    FillAndShuffle(state.piles[kDeck], random_);
    view_.DrawPile(kDeck);
    view_.PumpEvents();
    Pause(state, view_, kPausePlay);
    int seat = (state.dealer + 1) % kSeats;
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < kSeats; ++i) {
            view_.UpdatePlayerLabels();
            view_.PumpEvents();
            TransferTop(state, view_, kDeck, seat, 1, true);
            seat = (seat + 1) % kSeats;
        }
    }
    view_.SetDealMenusEnabled(true);
    view_.ShowStatus("", false);
    observer_->OnDeal(state);
}

// The lowest rank 3..9 decides, looking at the seats after the dealer in turn; the dealer's
// own hand is never looked at. Only the human is held to the rank found.
void Game::FindOpener() {
    for (Rank r = 3; r <= 9; ++r) {
        for (int k = 1; k <= 3; ++k) {
            const int seat = (state.dealer + k) % kSeats;
            if (!HasRank(state.piles[seat], r)) continue;
            // PlayTurn passes the turn on first, so it starts from the seat before the opener.
            state.currentSeat = static_cast<std::int16_t>((seat + kSeats - 1) % kSeats);
            state.openingPhase = state.currentSeat == state.dealer;
            state.openingRank = state.openingPhase ? r : 0;
            observer_->OnOpener(state);
            return;
        }
    }
    state.currentSeat = state.dealer;
    state.openingPhase = false;
    state.openingRank = 0;
    observer_->OnOpener(state);
}

void Game::EndDeal() {
    // Every seat still holding cards takes the next place; nobody's place rises past it.
    std::array<int, 4> places{}, points{}, scores{};
    for (int i = 0; i < kSeats; ++i) {
        if (state.places[i] == 0) state.places[i] = state.nextPlace;
        places[i] = state.places[i];
        points[i] = 4 - state.places[i];
        state.scores[i] += points[i];
        scores[i] = state.scores[i];
        state.places[i] = 0;
    }
    observer_->OnEnd(places, points, scores);
    state.nextPlace = 1;
    if (!state.frame.debugMode) ShowScores();
    state.newDealPending = true;
}

// Seats by score, highest first, equal scores in seat order; every line ends with CR LF.
void Game::ShowScores() {
    std::array<int, 4> order;
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return state.scores[a] > state.scores[b]; });
    std::string text =
        std::string(Locale::NameHeading) + "\t\t" + std::string(Locale::ScoreHeading) + "\r\n\r\n";
    for (int seat : order) {
        if (state.scores[seat] < 0) continue;  // never happens: scores only grow from zero
        text += ShownName(state.pileTitles[seat]) + "\t\t" + std::to_string(state.scores[seat]) +
                "\r\n";
    }
    view_.ShowMessage(MessageIcon::Information, MessageButtons::Ok, text, Locale::ScoreBoxCaption);
}

int Game::SeatsWithCards() const {
    int k = 4;
    for (int seat = 0; seat < kSeats; ++seat)
        if (CountCards(state.piles[seat]) == 0) --k;
    return k;
}

}  // namespace kurpalotti
