// A table that shows nothing and never waits: the game runs as fast as it can compute.
#pragma once

#include "game/table_view.h"

namespace kurpalotti::sim {

// Thrown to leave the game's loop once the asked-for number of deals is done.
struct SimulationDone {};

class SilentTable : public TableView {
public:
    void DrawPile(int) override {}
    void RedrawAll() override {}
    void ShowStatus(std::string_view, bool) override {}
    void UpdatePlayerLabels() override {}
    void SetHumanInput(bool) override {}
    void PumpEvents() override {}
    void Sleep(int) override {}
    void SetDealMenusEnabled(bool) override {}
    void SetDemoChecked(bool) override {}
    void SetSoundChecked(bool) override {}
    void RefreshRulesPanel() override {}
    void SetTrashVisible(bool) override {}
    void SetHumanPicturesEnabled(bool) override {}
    void FocusHand() override {}
    void SetActionButton(std::string_view, bool) override {}
    bool ShowMessage(MessageIcon, MessageButtons, std::string_view, std::string_view) override {
        return true;
    }
    void Beep() override {}
    bool cdtInit(std::int32_t& width, std::int32_t& height) override {
        width = 71;
        height = 96;
        return true;
    }
    void cdtTerm() override {}
    void ShowMainWindow() override {}
    void WriteLog(std::string_view) override {}
    void EndProgram(int) override { throw SimulationDone{}; }
};

}  // namespace kurpalotti::sim
