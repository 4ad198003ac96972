// The game talks to a test's table through this relay, since a table that reads the game's state
// can only be made once the game exists: make the game on the relay, then point `to` at the
// table.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_state.h"
#include "game/table_view.h"
#include "piles/pile.h"
#include "support/cards.h"

namespace kurpalotti::testing {

// A pile as the game asked for it to be drawn.
struct Drawing {
    int index;
    std::vector<Card> cards;
    std::vector<CardMark> marks;
};

// Passes every call on to `to`. With `state` set, it also keeps every pile it is asked to draw,
// as the pile stood at that moment, the seven of a whole redraw included.
class Relay final : public TableView {
public:
    TableView* to = nullptr;
    const GameState* state = nullptr;
    std::vector<Drawing> drawings;

    void DrawPile(int index) override {
        Keep(index);
        to->DrawPile(index);
    }
    void RedrawAll() override {
        for (int i = 0; i < 7; ++i)
            Keep(i);
        to->RedrawAll();
    }
    void ShowStatus(std::string_view text, bool force) override { to->ShowStatus(text, force); }
    void UpdatePlayerLabels() override { to->UpdatePlayerLabels(); }
    void SetHumanInput(bool on) override { to->SetHumanInput(on); }
    void PumpEvents() override { to->PumpEvents(); }
    void Sleep(int milliseconds) override { to->Sleep(milliseconds); }
    void SetDealMenusEnabled(bool enabled) override { to->SetDealMenusEnabled(enabled); }
    void SetDemoChecked(bool checked) override { to->SetDemoChecked(checked); }
    void SetUndoEnabled(bool enabled) override { to->SetUndoEnabled(enabled); }
    void SetSoundChecked(bool checked) override { to->SetSoundChecked(checked); }
    void ShowLanguage() override { to->ShowLanguage(); }
    void RefreshRulesPanel() override { to->RefreshRulesPanel(); }
    void SetTrashVisible(bool visible) override { to->SetTrashVisible(visible); }
    void SetHumanPicturesEnabled(bool enabled) override { to->SetHumanPicturesEnabled(enabled); }
    void FocusHand() override { to->FocusHand(); }
    void SetActionButton(std::string_view caption, bool visible) override {
        to->SetActionButton(caption, visible);
    }
    bool ShowMessage(MessageIcon icon, MessageButtons buttons, std::string_view text,
                     std::string_view caption, const Texts* words = nullptr) override {
        return to->ShowMessage(icon, buttons, text, caption, words);
    }
    void Beep() override { to->Beep(); }
    bool PrepareCards(std::int32_t& width, std::int32_t& height) override {
        return to->PrepareCards(width, height);
    }
    std::string CardDeckFile() const override { return to->CardDeckFile(); }
    void ReleaseCards() override { to->ReleaseCards(); }
    void ShowMainWindow() override { to->ShowMainWindow(); }
    void WriteLog(std::string_view line) override { to->WriteLog(line); }
    [[noreturn]] void EndProgram(int status) override {
        to->EndProgram(status);
        std::abort();  // a test's table throws instead of returning
    }

private:
    void Keep(int index) {
        if (!state) return;
        const Pile& pile = state->piles[index];
        drawings.push_back({index, CardsOf(pile), MarksOf(pile)});
    }
};

}  // namespace kurpalotti::testing
