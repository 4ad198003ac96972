// A table that draws nothing and never waits, for tests and fuzz targets that play whole games
// fast and look only at the few things it keeps.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/table_view.h"
#include "support/recording_table.h"

namespace kurpalotti::testing {

// A table that draws nothing and never waits; it keeps only what these tests look at.
class QuietTable final : public TableView {
public:
    std::string statusLine;
    bool humanInput = false;
    int messages = 0;
    int errors = 0;      // the messages among them that tell of an error
    std::string lastText;
    bool answer = true;  // how every question is answered
    MessageButtons lastButtons = MessageButtons::Ok;
    std::vector<std::string> logLines;
    std::function<void()> onPump;

    void DrawPile(int) override {}
    void ShowStatus(std::string_view text, bool) override { statusLine = text; }
    void UpdatePlayerLabels() override {}
    void SetHumanInput(bool on) override { humanInput = on; }
    void PumpEvents() override {
        if (onPump) onPump();
    }
    void Sleep(int) override {}
    void SetDealMenusEnabled(bool) override {}
    void SetDemoChecked(bool) override {}
    void SetSoundChecked(bool) override {}
    void ShowLanguage() override {}
    void RefreshRulesPanel() override {}
    void SetTrashVisible(bool) override {}
    void SetHumanPicturesEnabled(bool) override {}
    void FocusHand() override {}
    void SetActionButton(std::string_view, bool) override {}
    bool ShowMessage(MessageIcon icon, MessageButtons buttons, std::string_view text,
                     std::string_view, const Texts* = nullptr) override {
        ++messages;
        if (icon == MessageIcon::Error) ++errors;
        lastText = text;
        lastButtons = buttons;
        return buttons == MessageButtons::Ok || answer;
    }
    void Beep() override {}
    void WriteLog(std::string_view line) override { logLines.emplace_back(line); }
    bool PrepareCards(std::int32_t& width, std::int32_t& height) override {
        width = 71;
        height = 96;
        return true;
    }
    std::string CardDeckFile() const override { return "/usr/share/cards/deck.svgz"; }
    void ReleaseCards() override {}
    void ShowMainWindow() override {}
    [[noreturn]] void EndProgram(int) override { throw ProgramEnded{}; }
};

}  // namespace kurpalotti::testing
