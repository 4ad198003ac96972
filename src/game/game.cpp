// The spine of the game in the window: start and end of the program, new games, the main loop,
// the deal with its scoring, and the window's table as the deal engine sees it.
#include "game/game.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <numeric>
#include <string>

#include "game/headless.h"
#include "game/invariants.h"
#include "game/table_view.h"
#include "settings/settings_store.h"
#include "text/fill_in.h"
#include "text/possessive.h"
#include "text/shown_name.h"

namespace kurpalotti {

Settings SettingsOf(const GameState& state) {
    Settings settings;
    std::copy_n(state.pileTitles.begin(), kSeats, settings.names.begin());
    settings.frame = state.frame;
    settings.rules = state.rules;
    return settings;
}

void TakeSettings(GameState& state, Settings settings) {
    std::move(settings.names.begin(), settings.names.end(), state.pileTitles.begin());
    state.frame = settings.frame;
    state.rules = settings.rules;
    const Texts& texts = TextsFor(state.frame.Language);
    state.pileTitles[kDeck] = texts.deckTitle;
    state.pileTitles[kTablePile] = texts.tablePileTitle;
    state.pileTitles[kTrash] = texts.trashTitle;
}

Game::Game(TableView& view, SettingsStore& store) : view_(view), store_(store) {
    TakeSettings(state_, Settings{});  // every name empty until the settings are loaded
    WireListeners();
    BeginGame();
}

DealDriver<Game::ShownTable> Game::Driver() {
    return {state_, state_.rules, shown_};
}

void Game::WireListeners() {
    listeners_.Clear();
    listeners_.Add(observer_);
    listeners_.Add(computer_);
    listeners_.Add(&history_);
}

// --- The window's table

void Game::ShownTable::PumpEvents() {
    game.view_.PumpEvents();
}
void Game::ShownTable::Pause(int baseTime) {
    const FrameSettings& frame = game.state_.frame;
    game.view_.Sleep(PauseMilliseconds(baseTime, frame.debugMode, frame.Speed));
}
void Game::ShownTable::DrawPile(int index) {
    game.view_.DrawPile(index);
}
void Game::ShownTable::RedrawAll() {
    game.view_.RedrawAll();
}
void Game::ShownTable::UpdatePlayerLabels() {
    game.view_.UpdatePlayerLabels();
}
// In a demo the announcement would not reach the line: it is not even written.
void Game::ShownTable::AnnounceTurn(int seat) {
    const GameState& state = game.state_;
    if (!StatusLineWrites(state.demoMode, false)) return;
    game.Say(
        [seat, &state](const Texts& texts) {
            return FillIn(texts.turnOf,
                          Possessive(ShownName(state.pileTitles[seat]), state.frame.Language));
        },
        false);
}
void Game::ShownTable::AnnouncePickUp(int seat) {
    const GameState& state = game.state_;
    if (!StatusLineWrites(state.demoMode, false)) return;
    game.Say(
        [seat, &state](const Texts& texts) {
            return FillIn(texts.picksUpCards, ShownName(state.pileTitles[seat]));
        },
        false);
}
void Game::ShownTable::SetTrashVisible(bool visible) {
    game.view_.SetTrashVisible(visible);
}
void Game::ShownTable::HumanPicturesOpen() {
    game.view_.SetHumanPicturesEnabled(true);
}
void Game::ShownTable::HumanToMove() {
    // The human opening the deal is told at once which rank must open it.
    const GameState& state = game.state_;
    if (state.openingPhase && state.openingRank > 0)
        game.Say([rank = state.openingRank, &language = state.frame.Language](const Texts&) {
            return RefusalWords({&Texts::lowestCardOpens, rank}, language);
        }, false);
    else
        game.Say([](const Texts& texts) { return std::string(texts.chooseCardsToPlay); }, false);
    game.SetHumanInput(true);
}
void Game::ShownTable::DealBegins() {
    game.Say([](const Texts& texts) { return std::string(texts.dealingCards); }, false);
    game.SetHumanInput(false);
    game.view_.SetDealMenusEnabled(false);
    game.history_.Clear();
    game.view_.ShowMoves();
}
void Game::ShownTable::DealEnds() {
    game.view_.SetDealMenusEnabled(true);
    game.Say([](const Texts&) { return std::string(); }, false);
}
void Game::ShownTable::MoveBegins() {
    game.SetHumanInput(false);
}
// A seat that thinks starts thinking now, while the turn's pause runs, about the position it
// will decide in (the same unless the end tests count a stalled turn).
void Game::ShownTable::TurnBegins() {
    GameState& state = game.state_;
    if (state.newDealPending || !game.Thinks(state.currentSeat)) return;
    DealPosition ahead = state;
    ahead.stallCount = StallCountAtDecision(state);
    game.computer_->Think(ahead, state.rules, state.frame.AI[state.currentSeat]);
}
void Game::ShownTable::CardsLeave(int from, int to, int n, bool sorted) {
    game.view_.CardsLeave(from, to, n, sorted);
}
void Game::ShownTable::OnDeal(const DealPosition& deal) {
    game.listeners_.OnDeal(deal);
    game.view_.ShowMoves();
}
void Game::ShownTable::OnOpener(const DealPosition& deal) {
    game.listeners_.OnOpener(deal);
}
void Game::ShownTable::OnTurn(int seat) {
    game.listeners_.OnTurn(seat);
}
void Game::ShownTable::OnRefill(int seat, std::span<const Card> drawn) {
    game.listeners_.OnRefill(seat, drawn);
}
void Game::ShownTable::OnPlace(int seat, int place) {
    game.listeners_.OnPlace(seat, place);
    game.view_.ShowMoves();
}
void Game::ShownTable::OnBurn(int cards) {
    game.listeners_.OnBurn(cards);
    game.view_.ShowMoves();
}
void Game::ShownTable::OnPlay(int seat, std::span<const Card> landed) {
    game.listeners_.OnPlay(seat, landed);
    game.view_.ShowMoves();
}
void Game::ShownTable::OnPickup(int seat, int cards) {
    game.listeners_.OnPickup(seat, cards);
    game.view_.ShowMoves();
}
void Game::ShownTable::OnPass(int seat) {
    game.listeners_.OnPass(seat);
    game.view_.ShowMoves();
}
void Game::ShownTable::OnForcedTake(int seat, int cards) {
    game.listeners_.OnForcedTake(seat, cards);
    game.view_.ShowMoves();
}
void Game::ShownTable::OnTry(int seat, Card card, bool kept) {
    game.listeners_.OnTry(seat, card, kept);
    game.view_.ShowMoves();
}
void Game::ShownTable::OnEnd(const std::array<int, 4>& places, const std::array<int, 4>& points,
                             const std::array<int, 4>& scores) {
    game.listeners_.OnEnd(places, points, scores);
}
void Game::ShownTable::AfterTurn(const DealPosition& deal) {
    game.listeners_.AfterTurn(deal);
}

// --- The deal cycle

void Game::StartUp() {
    TakeSettings(state_, LoadSettings(store_));
    view_.ShowLanguage();
    view_.SetSoundChecked(state_.frame.Sound);
    view_.RefreshRulesPanel();
    if (!seeded_)
        SeedAll(static_cast<std::uint32_t>(
            std::chrono::system_clock::now().time_since_epoch().count()));
    if (!view_.PrepareCards(state_.cardWidth, state_.cardHeight)) {
        startFailed_ = true;
        view_.ShowMessage(MessageIcon::Error, MessageButtons::Ok,
                          FillIn(texts().cardDeckUnreadable, view_.CardDeckFile()),
                          texts().appTitle);
        view_.EndProgram(kFailedStartStatus);  // nothing saved, the table never shown
    }
    ResetDeal();
    ClearAllPiles(state_.piles);
    view_.UpdatePlayerLabels();
    view_.RedrawAll();
    view_.ShowMainWindow();
    view_.PumpEvents();
    // Read only now, so that a kept game costs the window's first showing nothing.
    if (const std::optional<SavedGame> saved = journal_->Load()) {
        if (Resume(*saved)) return;
        view_.WriteLog("the saved game was played under other rules or levels: a new game begins");
    }
    StartNewGame();
}

void Game::ShutDown(EndCause cause) {
    // A start that failed saves nothing, even when a signal arrives during its message box.
    if (startFailed_) view_.EndProgram(kFailedStartStatus);
    // Asked again while the first ending waits on its message box: it has saved already.
    if (shuttingDown_) view_.EndProgram(0);
    shuttingDown_ = true;
    computer_->Cancel();  // a move being thought out is not needed any more
    view_.ReleaseCards();
    // At a network table the rules and names are the host's: the player's own are saved.
    if (remote_) LeaveRemoteQuietly();
    const SaveOutcome saved = SaveSettings(store_, SettingsOf(state_));
    if (!saved.ok()) {
        const std::string text = SaveFailedText(saved, state_.frame.Language);
        if (cause == EndCause::Command)
            view_.ShowMessage(MessageIcon::Error, MessageButtons::Ok, text, texts().appTitle);
        else
            view_.WriteLog(text);
    }
    journal_->Flush();  // the last move made is in the file before the program ends
    view_.EndProgram(0);
}

bool Game::GameAtStake() const {
    if (!kept_ || (state_.demoMode && !gameAside_)) return false;
    return kept_->dealsEnded > 0 || !kept_->newDealPending;
}

// The question, and the word on the deal under way when there is one.
static std::string QuestionWithDeal(std::string_view question, bool dealUnderWay,
                                    const Texts& texts) {
    std::string text(question);
    if (dealUnderWay) text += " " + std::string(texts.abandonedDealCounts);
    return text;
}

bool Game::ConfirmEndOfGame(std::string_view question) {
    if (!GameAtStake()) return true;
    return view_.ShowMessage(MessageIcon::Question, MessageButtons::YesNo,
                             QuestionWithDeal(question, !kept_->newDealPending, texts()),
                             texts().appTitle);
}

bool Game::ConfirmNewGameType(const Texts& in) {
    const bool dealUnderWay = GameAtStake() && !kept_->newDealPending;
    return view_.ShowMessage(MessageIcon::Question, MessageButtons::OkCancel,
                             QuestionWithDeal(in.confirmNewGame, dealUnderWay, in), in.appTitle,
                             &in);
}

void Game::NewGame() {
    if (remote_) return;  // the host deals at a network table
    if (!ConfirmEndOfGame(texts().confirmEndGame)) return;
    StartNewGame();
}

void Game::StartNewGame() {
    AbandonDeal();
    gameAside_ = false;
    asideReturns_ = false;
    computer_->Cancel();  // the deal in progress is left: its move is made the quick way
    SetHumanInput(false);
    Say([](const Texts& texts) { return std::string(texts.newGameStarting); }, false);
    state_.newDealPending = true;
    state_.scores.fill(0);
    newGameAsked_ = true;
    BeginGame();
    if (!state_.demoMode && Idle()) RunGame();
}

// The human's game stays kept, exactly as its last move left it, while the demo plays: the demo
// saves nothing, and its end puts the kept game back on the table.
void Game::ToggleDemo() {
    if (remote_) return;
    computer_->Cancel();  // the deal in progress is left: its move is made the quick way
    SetHumanInput(false);
    state_.demoMode = !state_.demoMode;
    view_.SetDemoChecked(state_.demoMode);
    Say([](const Texts& texts) { return std::string(texts.newGameStarting); }, false);
    state_.newDealPending = true;
    newGameAsked_ = true;  // a deal ending in this very turn is not scored
    if (state_.demoMode) {
        gameAside_ = kept_.has_value();
        asideReturns_ = false;
        state_.scores.fill(0);
    } else if (gameAside_) {
        asideReturns_ = true;
    } else {
        state_.scores.fill(0);
        BeginGame();
    }
    if (Idle()) RunGame();
}

void Game::RunGame() {
    BusyScope busy(busy_);
    for (;;) {
        if (asideReturns_) {
            // The game put aside by the demo comes back; one that cannot (the rules it was played
            // under changed meanwhile past saving) gives way to a new game.
            asideReturns_ = false;
            gameAside_ = false;
            const std::optional<SavedGame> aside = kept_;
            if (!aside || !Restore(*aside)) {
                state_.newDealPending = true;
                state_.scores.fill(0);
                BeginGame();
            }
        }
        if (state_.newDealPending) {
            ResetDeal();
            DealCards();
            FindOpener();
        }
        if (PlayTurn()) continue;
        if (state_.dealOver) {
            // A deal that ended in the very turn a new game was asked for belongs to the old
            // game: the new one starts from zero.
            if (newGameAsked_)
                state_.dealOver = false;
            else
                EndDeal();
        }
        if (state_.newDealPending || asideReturns_) continue;
        // The human is to move.
        view_.FocusHand();
        ShowUndo();
        return;
    }
}

void Game::ResetDeal() {
    Driver().engine().Reset();
    state_.newDealPending = false;
    newGameAsked_ = false;
    atDecision_ = false;
    if (state_.demoMode)
        Say([](const Texts& texts) { return std::string(texts.demoRunning); }, true);
    else
        Say([](const Texts&) { return std::string(); }, false);
}

void Game::DealCards() {
    computer_->DealBegins(state_.rules, ClassicSeats());
    Driver().engine().Deal(random_);
    // The deal's log starts with the cards as dealt.
    RestartLog(state_);
    log_.startsAtDeal = true;
    expected_.reset();
    undoUsed_ = false;
}

void Game::FindOpener() {
    Driver().engine().FindOpener();
}

bool Game::PlayTurn() {
    DealDriver<ShownTable> driver = Driver();
    TurnEnd end;
    if (atDecision_) {
        // Put back at a decision: the turn that led there was started before the save.
        atDecision_ = false;
        end = NextAt(state_, state_.rules);
        if (end == TurnEnd::HumanToMove) {
            shown_.HumanPicturesOpen();
            shown_.HumanToMove();
        }
    } else {
        end = driver.StartTurn(!state_.demoMode);
    }
    ReachedDecision();
    if (end == TurnEnd::Moved) {
        const std::optional<Move> chosen = ChosenMove();
        if (Recording()) Record(chosen ? *chosen : ClassicMoveFor(state_, state_.rules), false);
        driver.Move(chosen);
    } else {
        computer_->Cancel();  // a thought begun for a decision that did not come
    }
    CheckState();
    driver.TurnDone();
    return end == TurnEnd::Moved;
}

void Game::EndDeal() {
    const DealScore score = Driver().Score(state_.scores);
    if (!state_.demoMode) {
        // Counted and kept before the score box, which the program may be ended behind.
        if (dealsEnded_ < kMostCount) ++dealsEnded_;
        journal_->DealEnded({score.places, LevelsOf(state_.frame), gameId_, dealsEnded_, undoUsed_});
        RestartLog(state_);
        expected_.reset();
        undoUsed_ = false;
        SavedGame saved = Snapshot();
        saved.newDealPending = true;
        Keep(saved);
    }
    if (!state_.frame.debugMode) ShowScores();
    state_.newDealPending = true;
}

// Seats by score, highest first, equal scores in seat order; every line ends with CR LF.
void Game::ShowScores() {
    std::array<int, 4> order;
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return state_.scores[a] > state_.scores[b]; });
    std::string text =
        std::string(texts().nameHeading) + "\t\t" + std::string(texts().scoreHeading) + "\r\n\r\n";
    for (int seat : order) {
        if (state_.scores[seat] < 0) continue;  // never happens: scores only grow from zero
        text += ShownName(state_.pileTitles[seat]) + "\t\t" + std::to_string(state_.scores[seat]) +
                "\r\n";
    }
    view_.ShowMessage(MessageIcon::Information, MessageButtons::Ok, text, texts().scoreBoxCaption);
}

// --- The computer seats' moves

void Game::SetComputerMoves(ComputerMoves* moves) {
    computer_->Cancel();
    computer_ = moves ? moves : &classicOnly_;
    computer_->Seed(seed_);
    WireListeners();
}

void Game::SeedAll(std::uint32_t seed) {
    seed_ = seed;
    random_.Seed(seed);
    computer_->Seed(seed);
}

bool Game::Thinks(int seat) const {
    if (seat == 0 && !state_.demoMode) return false;  // the human's seat
    return computer_->Plays(state_.frame.AI[seat]);
}

std::array<bool, kSeats> Game::ClassicSeats() const {
    std::array<bool, kSeats> classic{};
    for (int seat = 0; seat < kSeats; ++seat)
        classic[seat] = (seat != 0 || state_.demoMode) && !Thinks(seat);
    return classic;
}

std::optional<Move> Game::ChosenMove() {
    if (!Thinks(state_.currentSeat)) return std::nullopt;
    // A deal about to be left is not worth the wait: its last move is the quick one.
    if (state_.newDealPending) {
        computer_->Cancel();
        return std::nullopt;
    }
    return computer_->Take(state_, state_.rules, state_.frame.AI[state_.currentSeat]);
}

// --- What the window's controls change

void Game::ApplySettings(const Settings& settings) {
    if (remote_) return;  // the host's rules hold at a network table
    // A move thought out under other levels or rules is thought again if it is still wanted.
    if (settings.frame.AI != state_.frame.AI || settings.rules != state_.rules) computer_->Cancel();
    // The player has been asked already: a new game type is a new deal, and the deal under way
    // counts as the human's last place.
    if (settings.rules.GameType != state_.rules.GameType) {
        AbandonDeal();
        state_.newDealPending = true;
    }
    ChangeRules(settings.rules);
    const FrameSettings before = state_.frame;
    state_.frame = settings.frame;
    for (int seat = 0; seat < kSeats; ++seat) {
        const std::string& name = settings.names[seat];
        state_.pileTitles[seat] = name.empty() ? std::string(texts().defaultSeatNames[seat]) : name;
    }
    view_.UpdatePlayerLabels();
    view_.ShowMoves();  // the moves in words carry the names, and a hidden trick may show now
    if (state_.frame.Sound != before.Sound) view_.SetSoundChecked(state_.frame.Sound);
    if (state_.frame.Language != before.Language) {
        // Everything in words, again in the new language: titles, menus, the status line and
        // the action button. No new deal.
        TitlePiles();
        view_.ShowLanguage();
        if (status_) view_.ShowStatus(status_(texts()), statusForced_);
        if (action_ != HumanAction::None) SetAction(action_);
    }
    if (state_.frame.Language != before.Language || state_.frame.CardBack != before.CardBack)
        view_.RedrawAll();
    KeepUnderNewSettings();
    // At a network table the rules and names are the host's: the player's own are saved.
    if (remote_) LeaveRemoteQuietly();
    const SaveOutcome saved = SaveSettings(store_, SettingsOf(state_));
    if (!saved.ok())
        view_.ShowMessage(MessageIcon::Error, MessageButtons::Ok,
                          SaveFailedText(saved, state_.frame.Language), texts().appTitle);
}

void Game::SettingsClosed() {
    if (!state_.newDealPending || !Idle()) return;
    Say([](const Texts& texts) { return std::string(texts.newGameStarting); }, false);
    view_.PumpEvents();
    RunGame();
}

void Game::SetRules(const RuleSettings& rules) {
    if (remote_) return;
    ChangeRules(rules);
    KeepUnderNewSettings();
}

void Game::SetSound(bool on) {
    state_.frame.Sound = on;
}

void Game::Say(StatusText text, bool force) {
    status_ = std::move(text);
    statusForced_ = force;
    view_.ShowStatus(status_(texts()), force);
}

void Game::TitlePiles() {
    state_.pileTitles[kDeck] = texts().deckTitle;
    state_.pileTitles[kTablePile] = texts().tablePileTitle;
    state_.pileTitles[kTrash] = texts().trashTitle;
}

// Positions seen under other rules prove no loop under these.
void Game::ChangeRules(const RuleSettings& rules) {
    if (rules == state_.rules) return;
    state_.loopRecord.Clear();
    // The moves so far were made under the old rules: the log starts again where the last one
    // leads (a move under way that goes otherwise starts it again at the next decision).
    if (Recording()) {
        if (expected_) expected_->loopRecord.Clear();
        RestartLog(expected_ ? *expected_ : state_);
    }
    state_.rules = rules;
    computer_->RulesChanged(rules);
}

void Game::CheckState() const {
#ifndef NDEBUG
    if (auto broken = FindBrokenInvariant(state_)) ReportBrokenInvariant(*broken);
#endif
}

}  // namespace kurpalotti
