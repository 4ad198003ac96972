// The table as the game sees it: the game logic's only way to the window. The Qt window
// implements it (src/view, src/shell); tests implement it with a recording fake.
//
// Implementations read what they show from the GameState they were given (piles, titles,
// currentSeat, demoMode, the settings); the game tells them when and what to redraw.
#pragma once

#include <cstdint>
#include <string_view>

namespace kurpalotti {

struct Texts;

enum class MessageIcon { Error, Information, Question };
// A question's boxes put the answer that changes nothing first in line: Cancel, and No.
enum class MessageButtons { Ok, OkCancel, YesNo };

class TableView {
public:
    virtual ~TableView() = default;

    // --- Drawing the piles
    // Redraws picture `index` (0..6) completely from its pile: cards, size, place, tooltip and
    // the place of the seat's label.
    virtual void DrawPile(int index) = 0;
    // DrawPile for the piles 0..6 in this order.
    virtual void RedrawAll() {
        for (int i = 0; i < 7; ++i)
            DrawPile(i);
    }

    // The deal's moves changed (a move made, a deal begun, a game put back): the line by the
    // trick, the latest play's cards and the list of moves show them again.
    virtual void ShowMoves() {}

    // The top n cards of pile `to` have just left pile `from`, whose picture no longer shows
    // them; `to` is drawn after the next pause (sorted first when `sorted`). A table that shows
    // cards in motion shows them on their way during that pause; the pause keeps its length.
    virtual void CardsLeave(int /*from*/, int /*to*/, int /*n*/, bool /*sorted*/) {}

    // --- Status line, seat labels, the human's input
    // Writes the status line unless demo mode holds it and the text is not forced
    // (see StatusLineWrites).
    virtual void ShowStatus(std::string_view text, bool force) = 0;
    // Names the seats, shows the labels of seats holding cards, emphasises currentSeat.
    virtual void UpdatePlayerLabels() = 0;
    // On: the normal pointer. Off: the busy pointer and the action button hidden. Either way
    // the hand of currentSeat, the Deck and the TablePile are enabled or disabled.
    virtual void SetHumanInput(bool on) = 0;

    // --- Pacing
    // Processes every window event already queued and returns; never waits for new ones.
    virtual void PumpEvents() = 0;
    // Pauses the game; no input reaches it meanwhile (the window may still paint).
    virtual void Sleep(int milliseconds) = 0;

    // --- Window actions that the game names
    // mnuGameNew, mnuGameDemo and mnuGameSettings together: disabled while cards are dealt.
    virtual void SetDealMenusEnabled(bool enabled) = 0;
    virtual void SetDemoChecked(bool checked) = 0;   // the check mark of mnuGameDemo
    virtual void SetUndoEnabled(bool) {}             // the Undo item of the game menu
    virtual void SetSoundChecked(bool checked) = 0;  // the check mark of mnuGameSound
    // Menus, captions and tooltips in the player's language (after the settings are read, and
    // when the player changes the language).
    virtual void ShowLanguage() = 0;
    // Shows the debug view's rules panel (only under Debug) with the current rule values.
    virtual void RefreshRulesPanel() = 0;
    virtual void SetTrashVisible(bool visible) = 0;
    // The pictures of seat 0's hand, the Deck and the TablePile.
    virtual void SetHumanPicturesEnabled(bool enabled) = 0;
    // Gives the keyboard focus to the hand picture, so its keys work at once.
    virtual void FocusHand() = 0;
    virtual void SetActionButton(std::string_view caption, bool visible) = 0;
    // A modal message box; true when it was closed with OK or Yes. Its buttons speak the
    // language of `words`, the game's own when none is given (a question asked in the language
    // the player is choosing).
    virtual bool ShowMessage(MessageIcon icon, MessageButtons buttons, std::string_view text,
                             std::string_view caption, const Texts* words = nullptr) = 0;
    virtual void Beep() = 0;
    // One line for the player's terminal or session log, where no window can be shown.
    virtual void WriteLog(std::string_view line) = 0;

    // --- Program life
    // Prepares the card drawer and reports the card size; false when it cannot.
    virtual bool PrepareCards(std::int32_t& width, std::int32_t& height) = 0;
    // The card deck file the drawer reads, to name it when it cannot be read.
    virtual std::string CardDeckFile() const = 0;
    virtual void ReleaseCards() = 0;
    virtual void ShowMainWindow() = 0;
    // Ends the program at once, from any depth, with the exit status. It does not return: a
    // test's table ends the program by throwing.
    [[noreturn]] virtual void EndProgram(int status) = 0;
};

// Whether ShowStatus writes the line: always when forced, otherwise only outside demo mode.
constexpr bool StatusLineWrites(bool demoMode, bool force) {
    return !demoMode || force;
}

}  // namespace kurpalotti
