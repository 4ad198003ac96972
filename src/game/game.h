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

class Game {
public:
    Game(TableView& view, SettingsStore& store) : view_(view), store_(store) {}

    GameState state;

    // --- The deal cycle
    void StartUp();   // loads the settings, prepares the table, plays up to the human's move
    void ShutDown();  // saves the settings and ends the program at once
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

    // Busy from the start of a move of the human or of RunGame until RunGame returns.
    bool Idle() const { return !busy_; }

    void Seed(std::uint32_t seed) { random_.Seed(seed); }
    void SetObserver(GameObserver* observer) { observer_ = observer ? observer : &silent_; }

private:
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
    // A new game was asked for since the deal began: the deal's points no longer count.
    bool newGameAsked_ = false;
    // Positions seen while three or more seats hold cards; a repeat means the deal loops.
    PositionRecord positions_;
};

}  // namespace kurpalotti
