// A table that draws nothing and sleeps not at all, but writes down what the game asked of it.
// Tests read the record; `onPump` lets a test run a window command in the middle of a move.
//
// It also keeps what a player would see on the screen, as the window shows it: a pile's picture
// is painted the moment it is drawn, while the status line and the seat labels are painted only
// when window events are next processed. At every pause it notes what the screen shows then, so
// that a test can check what the player sees while the game waits, in order.
#pragma once

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_state.h"
#include "game/table_view.h"

namespace kurpalotti::testing {

// Thrown by EndProgram, so that a test sees the program end without ending itself.
struct ProgramEnded {};

// The screen as it stands at a pause.
struct Screen {
    int milliseconds = 0;        // the pause's length
    std::string status;          // the status line as painted
    std::array<bool, 4> labels;  // which seat labels are painted visible
    int emphasised = -1;         // the seat whose label is painted large, or -1
};

// A hand as its picture was painted.
struct PaintedHand {
    int seat;
    std::vector<Card> cards;
};

struct ShownMessage {
    MessageIcon icon;
    MessageButtons buttons;
    std::string text;
    std::string caption;
};

class RecordingTable : public TableView {
public:
    explicit RecordingTable(const GameState& game) : game_(game) {}

    // Every call in order, as "Name argument" lines, e.g. "DrawPile 4", "Sleep 50".
    std::vector<std::string> log;
    std::vector<int> draws;             // pile indices, in order
    std::vector<std::string> statuses;  // texts that reached the status line
    std::string statusLine;             // what the line shows now
    std::vector<ShownMessage> messages;
    int sleptMilliseconds = 0;
    std::vector<Screen> screens;            // the screen at every pause, in order
    std::vector<PaintedHand> paintedHands;  // every painting of a hand's picture, in order
    int pumps = 0;
    int beeps = 0;
    bool humanInput = false;
    bool humanPicturesEnabled = false;
    bool trashVisible = false;
    bool dealMenusEnabled = true;
    bool demoChecked = false;
    bool soundChecked = false;
    int languageShown = 0;  // times the window was told to show the language
    std::string actionCaption;
    bool actionVisible = false;
    bool cardsReady = true;     // what cdtInit answers
    bool messageAnswer = true;  // how a message box is closed: OK (true) or Cancel
    std::function<void()> onPump;
    int endStatus = -1;  // the status EndProgram was given

    void DrawPile(int index) override {
        Note("DrawPile " + std::to_string(index));
        draws.push_back(index);
        if (index < 4) {
            const Pile& pile = game_.piles[index];
            paintedHands.push_back(
                {index, {pile.cards.begin(), pile.cards.begin() + CountCards(pile)}});
        }
    }
    void CardsLeave(int from, int to, int n, bool sorted) override {
        Note("CardsLeave " + std::to_string(from) + " " + std::to_string(to) + " " +
             std::to_string(n) + (sorted ? " sorted" : ""));
    }
    void ShowStatus(std::string_view text, bool force) override {
        Note(std::string(force ? "ShowStatus! " : "ShowStatus ") + std::string(text));
        if (!StatusLineWrites(game_.demoMode, force)) return;
        statusLine = text;
        statuses.emplace_back(text);
    }
    void UpdatePlayerLabels() override {
        Note("UpdatePlayerLabels");
        for (int seat = 0; seat < 4; ++seat)
            labels_[seat] = CountCards(game_.piles[seat]) > 0;
        emphasised_ = game_.currentSeat;
    }
    void SetHumanInput(bool on) override {
        Note(on ? "SetHumanInput on" : "SetHumanInput off");
        humanInput = on;
        humanPicturesEnabled = on;
        if (!on) actionVisible = false;
    }
    void PumpEvents() override {
        ++pumps;
        painted_ = {0, statusLine, labels_, emphasised_};
        if (onPump) onPump();
    }
    void Sleep(int milliseconds) override {
        Note("Sleep " + std::to_string(milliseconds));
        sleptMilliseconds += milliseconds;
        screens.push_back(painted_);
        screens.back().milliseconds = milliseconds;
    }
    void SetDealMenusEnabled(bool enabled) override {
        Note(enabled ? "DealMenus on" : "DealMenus off");
        dealMenusEnabled = enabled;
    }
    void SetDemoChecked(bool checked) override { demoChecked = checked; }
    void SetSoundChecked(bool checked) override { soundChecked = checked; }
    void ShowLanguage() override { ++languageShown; }
    void RefreshRulesPanel() override { Note("RefreshRulesPanel"); }
    void SetTrashVisible(bool visible) override {
        Note(visible ? "Trash shown" : "Trash hidden");
        trashVisible = visible;
    }
    void SetHumanPicturesEnabled(bool enabled) override { humanPicturesEnabled = enabled; }
    void FocusHand() override { Note("FocusHand"); }
    void SetActionButton(std::string_view caption, bool visible) override {
        actionCaption = caption;
        actionVisible = visible;
    }
    bool ShowMessage(MessageIcon icon, MessageButtons buttons, std::string_view text,
                     std::string_view caption, const Texts* = nullptr) override {
        Note("ShowMessage " + std::string(caption));
        messages.push_back({icon, buttons, std::string(text), std::string(caption)});
        return messageAnswer;
    }
    void Beep() override { ++beeps; }
    bool PrepareCards(std::int32_t& width, std::int32_t& height) override {
        width = 71;
        height = 96;
        return cardsReady;
    }
    std::string CardDeckFile() const override { return "/usr/share/cards/deck.svgz"; }
    void ReleaseCards() override { Note("ReleaseCards"); }
    void ShowMainWindow() override { Note("ShowMainWindow"); }
    void WriteLog(std::string_view line) override { Note("WriteLog " + std::string(line)); }
    [[noreturn]] void EndProgram(int status) override {
        Note("EndProgram " + std::to_string(status));
        endStatus = status;
        throw ProgramEnded{};
    }

    // How many logged calls start with `prefix`.
    int Count(std::string_view prefix) const {
        int n = 0;
        for (const std::string& line : log)
            if (line.starts_with(prefix)) ++n;
        return n;
    }

private:
    void Note(std::string line) { log.push_back(std::move(line)); }
    const GameState& game_;
    std::array<bool, 4> labels_{};
    int emphasised_ = -1;
    Screen painted_{0, "", {}, -1};
};

}  // namespace kurpalotti::testing
