// The game in the window: its state, the deal cycle, the turns and the human's moves. It reaches
// the window only through a TableView and the stored settings only through a SettingsStore, and
// the window changes the game only through the operations below: it reads the state, but never
// writes it.
//
// Everything runs on one thread. The transfers pump window events, so a window command can
// arrive in the middle of a turn; while the game is busy such commands only ask for a new deal,
// which the running loop deals between turns.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/computer_moves.h"
#include "game/deal_driver.h"
#include "game/deal_engine.h"
#include "game/game_journal.h"
#include "game/game_observer.h"
#include "game/game_state.h"
#include "game/move_history.h"
#include "game/remote_seat.h"
#include "piles/random.h"
#include "text/catalogue.h"

namespace kurpalotti {

class SettingsStore;
class TableView;

// The move the action button carries out; None while it is hidden.
enum class HumanAction { None, PlayCard, PlayCards, TryFromDeck, PickUpTrick };

// Who ended the program: the player (the exit command, the close box) or the system (a
// termination signal, the end of the session).
enum class EndCause { Command, Signal };

// The exit status of a program that could not start.
inline constexpr int kFailedStartStatus = 1;

// The hand position 1..36 that a key of the digit row or a letter row names, or 0.
int KeyToPosition(char32_t key);

class Game {
public:
    Game(TableView& view, SettingsStore& store);

    const GameState& state() const { return state_; }

    // --- The deal cycle
    // Loads the settings, prepares the table, and resumes the game the journal kept or plays a
    // new one up to the human's move.
    void StartUp();
    // Saves the settings and ends the program at once. A failed save is told in a message box
    // when the player asked to end, and in a line of the log when a signal did. After a failed
    // start (no card deck) nothing is saved and the status is non-zero.
    void ShutDown(EndCause cause = EndCause::Command);
    // New Game: asks first, when a game with deals played or a deal under way would be thrown
    // away (the deal under way counts as the human's last place).
    void NewGame();
    // The demo puts the game in progress aside, exactly as it was last kept, and brings it back
    // when it ends.
    void ToggleDemo();
    void ShowScores();
    // Takes the deal back to the human's previous decision, the computer seats' moves after it
    // with it. The deal is then no longer counted in the statistics.
    void Undo();
    // Whether Undo has anything to take back now: the human is to move and has moved before in
    // this deal.
    bool CanUndo() const;
    // Whether the player is asked before the game is thrown away: it has deals played or a deal
    // under way (put aside by a demo or not).
    bool GameAtStake() const;
    // The question before the game is thrown away, in the player's language, with `question`
    // first: whether the player answered to go on. True at once when nothing is at stake.
    bool ConfirmEndOfGame(std::string_view question);
    // The settings dialog's question before a new game type deals anew: always asked (OK or
    // Cancel), and saying that a deal under way counts as the human's last place; all of it in
    // the language of `in`, the one the player is choosing in the same dialog.
    bool ConfirmNewGameType(const Texts& in);
    void RunGame();  // deals and plays turns until the human is to move
    int SeatsWithCards() const { return kurpalotti::SeatsWithCards(state_); }

    // --- The network game
    // The player sits down at a table hosted elsewhere: the game in progress is put aside as it
    // stands, as the demo puts it aside, and the table shows the host's deal from the player's
    // seat. Only while the game is idle; false otherwise.
    bool EnterRemote(RemoteSeat& seat);
    // One step of the host's deal, shown as the window's own deals are shown: the same transfers,
    // pauses, lines and list of moves. Only while the game is idle.
    void ShowRemote(const RemoteReport& report);
    // Back from the network game: the game put aside returns as it was, its turn open again.
    void LeaveRemote();
    bool Remote() const { return remote_ != nullptr; }

    // --- The human's moves
    // A character typed on the picture of pile `index`.
    void OnPileKey(int index, char32_t key);
    // A click on the hand's card in slot `position`, or (position 0) on the Deck or the TablePile.
    void OnPileClicked(int pileIndex, int position);
    void OnAction();  // the action button
    // A card dragged onto the trick: the hand's card in slot `position`, played with the cards
    // already selected (joined to them first, as a click would, and refused as a click would be),
    // or (pileIndex kDeck) the Deck's top card, tried. Nothing moves when the card is refused
    // or the Deck may not be tried.
    void OnDropOnTrick(int pileIndex, int position);
    HumanAction PendingAction() const { return action_; }

    // --- What the window's controls change
    // The settings dialog's OK, once the player has confirmed a change of game type: the new
    // rules count from the next decision, a new game type deals anew (the scores stay), the
    // names show at once, and everything is saved; a failed save is told in a message box.
    void ApplySettings(const Settings& settings);
    // After the settings dialog, whichever way it closed: a new deal asked for while the human
    // was to move starts now.
    void SettingsClosed();
    // The debug view's rules panel: the new rules count from the next decision.
    void SetRules(const RuleSettings& rules);
    // The sound switch of the menu.
    void SetSound(bool on);
    // The hint, while the human is to move: the cards the strong player would lay are selected
    // in the human's hand, as if the human had picked them; a try of the Deck or the trick picked
    // up is told on the status line. No card moves.
    void ShowHint();

    // The deal's moves so far as the players saw them, newest last.
    const std::vector<ShownMove>& moves() const { return history_.moves(); }

    // The game's texts in the player's language.
    const Texts& texts() const { return TextsFor(state_.frame.Language); }

    // Busy from the start of a move of the human or of RunGame until RunGame returns.
    bool Idle() const { return !busy_; }

    // --- The game kept across the program's end
    // The journal is told the game at every move of the human and at every deal's end, each
    // deal that ends outside demo mode, and each new game; at the start it is asked for the
    // game to resume.
    void SetJournal(GameJournal* journal) { journal_ = journal ? journal : &unkept_; }
    // The game as it stands, as the journal keeps it.
    SavedGame Snapshot() const;
    // Puts a saved game back while the game is idle: the table, the scores and the generator
    // as they were, then the human's turn opened as the turn engine opens it, or the next deal
    // dealt when the save came at a deal's end. False, and nothing changed, when the save was
    // made under other rules or levels than those in force, or is no possible game.
    bool Resume(const SavedGame& saved);

    // Fixes the deals to come; without it the start seeds the generator from the clock.
    // The computer seats' decisions follow from the same seed.
    void Seed(std::uint32_t seed) {
        SeedAll(seed);
        seeded_ = true;
    }
    void SetObserver(GameObserver* observer) {
        observer_ = observer ? observer : &silent_;
        WireListeners();
    }
    // Where the moves of the computer seats whose level it plays come from, and the human's
    // hints; without it every seat plays the classic strategy and there is no hint. It must
    // outlive the game's use of it.
    void SetComputerMoves(ComputerMoves* moves);

private:
    // Marks the game busy for as long as it lives, and idle again when it goes.
    class BusyScope {
    public:
        explicit BusyScope(bool& busy) : busy_(busy) { busy_ = true; }
        ~BusyScope() { busy_ = false; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        bool& busy_;
    };

    // The steps of RunGame, which tests also take one by one (tests/support/game_access.h).
    void ResetDeal();
    void DealCards();
    void FindOpener();
    void EndDeal();
    // One turn; false when the human is to move or the deal is over.
    bool PlayTurn();

    // The window's table as the deal driver sees it: every step shown, paced and reported.
    struct ShownTable {
        Game& game;
        void PumpEvents();
        void Pause(int baseTime);
        void DrawPile(int index);
        void RedrawAll();
        void UpdatePlayerLabels();
        void AnnounceTurn(int seat);
        void AnnouncePickUp(int seat);
        void SetTrashVisible(bool visible);
        void HumanPicturesOpen();
        void HumanToMove();
        void DealBegins();
        void DealEnds();
        void MoveBegins();
        void TurnBegins();
        void CardsLeave(int from, int to, int n, bool sorted);
        void OnDeal(const DealPosition& deal);
        void OnOpener(const DealPosition& deal);
        void OnTurn(int seat);
        void OnRefill(int seat, std::span<const Card> drawn);
        void OnPlace(int seat, int place);
        void OnBurn(int cards);
        void OnPlay(int seat, std::span<const Card> landed);
        void OnPickup(int seat, int cards);
        void OnForcedTake(int seat, int cards);
        void OnPass(int seat);
        void OnTry(int seat, Card card, bool kept);
        void OnEnd(const std::array<int, 4>& places, const std::array<int, 4>& points,
                   const std::array<int, 4>& scores);
        void AfterTurn(const DealPosition& deal);
    };

    // A status line text, made in whichever language is in force when it is shown, so that a
    // change of language can show the line again in the new one.
    using StatusText = std::function<std::string(const Texts& texts)>;
    // Shows the text on the status line (forced: even in a demo) and keeps it.
    void Say(StatusText text, bool force);
    // Titles of the Deck, the TablePile and the Trash, in the player's language.
    void TitlePiles();

    DealDriver<ShownTable> Driver();
    // Who hears the deal's reports: the observer, then the computer seats.
    void WireListeners();
    void SeedAll(std::uint32_t seed);
    // Whether the seat is a computer seat at a level `computer_` plays.
    bool Thinks(int seat) const;
    // The seats that play the classic strategy in the deal about to be dealt.
    std::array<bool, kSeats> ClassicSeats() const;
    // The move `computer_` chose for the seat to move, or nothing for the classic strategy's.
    std::optional<Move> ChosenMove();
    void SetHumanInput(bool on);
    void SetAction(HumanAction action);
    void ChangeRules(const RuleSettings& rules);
    void CheckState() const;
    void BeginGame();
    // The game without a question: what New Game does once the player has agreed.
    void StartNewGame();
    void Keep(const SavedGame& saved);
    void KeepUnderNewSettings();
    // Moves are saved only for the human's own game: not in a demo, not in a deal being left.
    bool Recording() const;
    // The seat to move decides now: the position is checked against where the log leads, and
    // kept when it is the first of its deal or the deal went otherwise than the log (the rules
    // changed during a move).
    void ReachedDecision();
    // A move is made: added to the log, and the position it leads to kept at once, before the
    // table shows it.
    void Record(const Move& move, bool human);
    // The log starts anew at the position as it stands: no earlier decision can be gone back to.
    void RestartLog(const DealPosition& at);
    // Puts a kept game back on the table: the position, the scores, the generator, the log (and
    // what the computer seats knew, replayed from it). False, and nothing changed, when it cannot
    // be the game in force.
    bool Restore(const SavedGame& saved);
    // A deal under way that is left counts as the human's last place (or is left out when Undo
    // was used in it).
    void AbandonDeal();
    void TellSaveFailure();
    // Whether Undo takes a move back once the game waits for the human; the Undo item shows it.
    bool UndoOpen() const;
    void ShowUndo();

    // The network game's table, one step at a time (remote_game.cpp).
    void RemoteSeated(const RemoteReport& report);
    void RemoteDeal(const RemoteReport& report);
    void RemoteMove(int from, int to, int n, bool sorted);
    void RemotePlay(const RemoteReport& report);
    void RemoteTry(const RemoteReport& report);
    void RemoteTake(const RemoteReport& report);
    void RemoteEnd(const RemoteReport& report);
    void RemotePrompt(const RemoteReport& report);
    void RemoteSnapshot(const RemoteReport& report);
    // The game put aside comes back without being shown: the program is ending.
    void LeaveRemoteQuietly();

    // Tests lay out positions and settings directly (tests/support/game_access.h).
    friend struct GameTestAccess;

    GameState state_;
    TableView& view_;
    SettingsStore& store_;
    Random random_;
    GameObserver silent_;
    GameObserver* observer_ = &silent_;
    ObserverFan listeners_;
    MoveHistory history_;
    GameJournal unkept_;
    GameJournal* journal_ = &unkept_;
    // The game last given to the journal, while it is the one to resume: a change of rules or
    // levels is carried into it.
    std::optional<SavedGame> kept_;
    std::uint64_t gameId_ = 0;
    std::int32_t dealsEnded_ = 0;  // deals of this game scored so far
    ClassicMovesOnly classicOnly_;
    ComputerMoves* computer_ = &classicOnly_;
    std::uint32_t seed_ = 0;
    bool busy_ = false;
    bool seeded_ = false;        // Seed has fixed the deals: the start leaves the generator be
    bool startFailed_ = false;   // the card deck could not be read: nothing is ever saved
    bool shuttingDown_ = false;  // ShutDown has begun; a second request ends at once
    bool humanInput_ = false;    // the human's hand, the Deck and the TablePile take input
    StatusText status_;          // what the status line says
    bool statusForced_ = false;
    HumanAction action_ = HumanAction::None;
    // A new game was asked for since the deal began: the deal's points no longer count.
    bool newGameAsked_ = false;
    // The deal as its moves, and where they lead: the next decision's position.
    DealLog log_;
    std::vector<std::size_t> humanMoves_;  // the moves of the log the human decided
    std::optional<DealPosition> expected_;
    bool atDecision_ = false;  // put back at a decision: the next turn is not started again
    bool undoUsed_ = false;    // Undo has taken back a move of this deal
    // The kept game waits while a demo runs, and comes back before the next turn once it ends.
    bool gameAside_ = false;
    bool asideReturns_ = false;
    bool saveFailureTold_ = false;
    ShownTable shown_{*this};
    // The network game: the player's seat at the host, and the game put aside meanwhile with
    // its list of moves.
    RemoteSeat* remote_ = nullptr;
    GameState aside_;
    MoveHistory asideHistory_;
};

}  // namespace kurpalotti
