// The main window: the card table, its menus, the status bar and the debug view's rules panel.
// It is the game's table (it implements TableView) and owns the game, the card drawer and the
// settings store.
#pragma once

#include <QMainWindow>
#include <array>
#include <chrono>
#include <functional>
#include <memory>

#include "ai/strong_moves.h"
#include "game/game.h"
#include "game/table_view.h"
#include "saved/saved_files.h"
#include "settings/qt_settings_store.h"
#include "shell/qt_texts.h"
#include "view/card_drawer.h"

class QAction;
class QCheckBox;
class QDockWidget;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QMessageBox;
class QShortcut;

namespace kurpalotti {

class HelpWindow;
class NetworkGame;
class TableWidget;

class MainWindow : public QMainWindow, public TableView {
    Q_OBJECT
public:
    // What tests replace: the pause's sleep, the end of the program and the card deck.
    struct Options {
        std::function<void(int)> sleep;       // default: PaintPause
        std::function<void(int)> endProgram;  // default: end the process with the status
        QString deckPath = CardDrawer::DefaultDeckPath();
        QString settingsFile = QtSettingsStore::DefaultFile();
        QString stateFolder = saved::SavedFiles::DefaultFolder();  // the saved game, statistics
        ai::SearchSettings search = ai::AllCores();  // the strong seats' and the hint's search
        QString qtFinnishFile = QtTexts::FinnishFile();  // Qt's own texts in Finnish
    };

    MainWindow();
    explicit MainWindow(Options options);
    ~MainWindow() override;

    // The items of the two menus.
    struct MenuItems {
        QAction* newGame = nullptr;
        QAction* settings = nullptr;
        QAction* scores = nullptr;
        QAction* statistics = nullptr;
        QAction* sound = nullptr;
        QAction* demo = nullptr;
        QAction* hint = nullptr;
        QAction* fullScreen = nullptr;  // checked while the window covers the screen
        QAction* moves = nullptr;       // checked while the list of the deal's moves is open
        QAction* undo = nullptr;
        QAction* exit = nullptr;
        QAction* hostTable = nullptr;   // the network game's menu
        QAction* joinTable = nullptr;
        QAction* leaveTable = nullptr;
        QAction* helpTopics = nullptr;
        QAction* about = nullptr;
    };

    Game& game() { return game_; }
    saved::SavedFiles& savedFiles() { return savedFiles_; }
    QtSettingsStore& settingsStore() { return store_; }
    ai::StrongMoves& strongMoves() { return strong_; }
    TableWidget* table() const { return table_; }
    CardDrawer& cards() { return cards_; }
    QLabel* statusLine() const { return statusLine_; }
    const MenuItems& menu() const { return menu_; }
    QGroupBox* rulesPanel() const { return rulesPanel_; }
    // The rules panel's boxes: 0 face cards open, 1 only tens burn, 2 twos are wild.
    QCheckBox* rulesBox(int i) const { return rulesBoxes_[i]; }

    // Shows the window above the others, restored if it was minimised: a second start of the
    // game asks for it.
    void BringToFront();
    void OpenSettings();
    void ShowStatistics();
    void ShowAbout();
    void ShowHelp();
    // The network game's menu: host a table here, join one, leave it.
    void HostTable();
    void JoinTable();
    void LeaveTable();
    NetworkGame& network() { return *network_; }
    // Over the whole screen, or back to the window it was (maximised or not).
    void ToggleFullScreen();
    // Opens or closes the list of the deal's moves beside the table; a window that is neither
    // maximised nor full screen grows or shrinks by the list's width, so the table keeps its size.
    void ShowMoveList(bool open);
    QListWidget* moveList() const { return moveList_; }
    QDockWidget* moveListDock() const { return movesDock_; }

    // --- TableView
    void DrawPile(int index) override;
    void ShowStatus(std::string_view text, bool force) override;
    void UpdatePlayerLabels() override;
    void SetHumanInput(bool on) override;
    void PumpEvents() override;
    void Sleep(int milliseconds) override;
    void CardsLeave(int from, int to, int n, bool sorted) override;
    // The window's own pause: it paints (cards on their way glide through it) while input waits.
    void PaintPause(int milliseconds);
    void SetDealMenusEnabled(bool enabled) override;
    void SetDemoChecked(bool checked) override;
    void SetUndoEnabled(bool enabled) override;
    void SetSoundChecked(bool checked) override;
    void ShowLanguage() override;
    void RefreshRulesPanel() override;
    void SetTrashVisible(bool visible) override;
    void SetHumanPicturesEnabled(bool enabled) override;
    void FocusHand() override;
    void SetActionButton(std::string_view caption, bool visible) override;
    bool ShowMessage(MessageIcon icon, MessageButtons buttons, std::string_view text,
                     std::string_view caption, const Texts* words = nullptr) override;
    void Beep() override;
    void WriteLog(std::string_view line) override;
    bool PrepareCards(std::int32_t& width, std::int32_t& height) override;
    std::string CardDeckFile() const override;
    void ReleaseCards() override;
    void ShowMainWindow() override;
    void ShowMoves() override;
    [[noreturn]] void EndProgram(int status) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FollowFullScreen();
    // The menus as the network game stands: at a table the host deals, so the items that deal
    // or change the rules wait.
    void ShowNetworkState();
    QSize RememberedSize(const QSize& tableSize);
    void RememberSize();
    void BuildMenus();
    void BuildRulesPanel();
    void BuildMoveList();
    // The list's lines, newest first, as the game's moves stand; only while the list is open.
    void FillMoveList();
    void OnRulesPanelClick();
    static void ShowInColumns(QMessageBox& box);

    Options options_;
    std::chrono::steady_clock::time_point pauseDeadline_{};  // where the last pause ended
    QtSettingsStore store_;
    QtTexts qtTexts_;  // Qt's own texts follow the game's language
    QMenu* gameMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QMenu* networkMenu_ = nullptr;
    CardDrawer cards_;
    saved::SavedFiles savedFiles_;
    ai::StrongMoves strong_;  // outlives the game that asks it
    Game game_;
    TableWidget* table_ = nullptr;
    QLabel* statusLine_ = nullptr;
    MenuItems menu_;
    QGroupBox* rulesPanel_ = nullptr;
    std::array<QCheckBox*, 3> rulesBoxes_{};
    HelpWindow* help_ = nullptr;
    std::unique_ptr<NetworkGame> network_;
    bool shuttingDown_ = false;
    bool maximised_ = false;  // the window was maximised when the game last ended
    bool fullScreen_ = false;  // and whether it covered the screen
    QShortcut* leaveFullScreen_ = nullptr;  // Esc, live only while the window covers the screen
    QDockWidget* movesDock_ = nullptr;
    QListWidget* moveList_ = nullptr;
    bool movesOpen_ = false;  // the list was open when the game last ended
};

}  // namespace kurpalotti
