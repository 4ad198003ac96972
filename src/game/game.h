// The game: its state, the deal cycle and the turn engine, and the human's moves. It reaches
// the window only through a TableView and the stored settings only through a SettingsStore.
//
// Everything runs on one thread. The transfers pump window events, so a window command can
// arrive in the middle of a turn; while the game is busy such commands only ask for a new deal,
// which the running loop deals between turns.
#pragma once

#include <cstdint>

#include "game/game_observer.h"
#include "game/game_state.h"
#include "game/position_record.h"
#include "piles/random.h"

namespace kurpalotti {

class SettingsStore;
class TableView;

// Who ended the program: the player (the exit command, the close box) or the system (a
// termination signal, the end of the session).
enum class EndCause { Command, Signal };

// The exit status of a program that could not start.
inline constexpr int kFailedStartStatus = 1;

// The move the action button carries out; None while it is hidden.
enum class HumanAction { None, PlayCard, PlayCards, TryFromDeck, PickUpTrick };

// The hand position 1..36 that a key of the digit row or a letter row names, or 0.
int KeyToPosition(char32_t key);

// The hand slot under x in a fan of n cards, or -1 when none is.
int HandSlotAt(int x, int n, std::int32_t cardWidth);

class Game {
public:
    Game(TableView& view, SettingsStore& store) : view_(view), store_(store) {}

    GameState state;

    // --- The deal cycle
    void StartUp();  // loads the settings, prepares the table, plays up to the human's move
    // Saves the settings and ends the program at once. A failed save is told in a message box
    // when the player asked to end, and in a line of the log when a signal did. After a failed
    // start (no card deck) nothing is saved and the status is non-zero.
    void ShutDown(EndCause cause = EndCause::Command);
    void NewGame();
    void ToggleDemo();
    void ShowScores();
    void RunGame();  // deals and plays turns until the human is to move
    void ResetDeal();
    void DealCards();
    void FindOpener();
    void EndDeal();
    int SeatsWithCards() const;

    // --- The turn engine: one turn; false when the human is to move or the deal is over.
    bool PlayTurn();

    // --- The human's moves
    // A press of mouse `button` (1 the primary one) at x on the picture of pile `index`.
    void OnPilePressed(int index, int button, int x);
    // A character typed on the picture of pile `index`.
    void OnPileKey(int index, char32_t key);
    // A click on the hand's card at `position`, or (position 0) on the Deck or the TablePile.
    void OnPileClicked(int pileIndex, int position);
    void OnAction();  // the action button
    HumanAction PendingAction() const { return action_; }

    // Busy from the start of a move of the human or of RunGame until RunGame returns.
    bool Idle() const { return !busy_; }

    void Seed(std::uint32_t seed) { random_.Seed(seed); }
    void SetObserver(GameObserver* observer) { observer_ = observer ? observer : &silent_; }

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

    void SetHumanInput(bool on);
    void SetAction(HumanAction action);
    void CarryOut(HumanAction action);
    bool TurnSteps();
    bool SeatCanPlay(int seat) const;
    bool HumanCanMove() const;
    bool TableBurns() const;
    void Burn();
    void PassTurn(int from);
    bool EndTests();
    void AutomaticMove();
    void TakeTrick(int seat);
    void CheckState() const;

    TableView& view_;
    SettingsStore& store_;
    Random random_;
    GameObserver silent_;
    GameObserver* observer_ = &silent_;
    bool busy_ = false;
    bool startFailed_ = false;   // the card deck could not be read: nothing is ever saved
    bool shuttingDown_ = false;  // ShutDown has begun; a second request ends at once
    bool humanInput_ = false;    // the human's hand, the Deck and the TablePile take input
    HumanAction action_ = HumanAction::None;
    // A new game was asked for since the deal began: the deal's points no longer count.
    bool newGameAsked_ = false;
    // Positions seen while three or more seats hold cards; a repeat means the deal loops.
    PositionRecord positions_;
};

}  // namespace kurpalotti
