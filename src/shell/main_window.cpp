#include "shell/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDockWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "settings/settings.h"
#include "shell/help_window.h"
#include "shell/network_dialogs.h"
#include "shell/network_game.h"
#include "shell/painting_pause.h"
#include "shell/settings_dialog.h"
#include "shell/statistics_window.h"
#include "shell/termination.h"
#include "game/move_history.h"
#include "text/catalogue.h"
#include "text/fill_in.h"
#include "view/pile_picture.h"
#include "view/plain_tooltips.h"
#include "view/qt_text.h"
#include "view/tabbed_columns.h"
#include "view/table_widget.h"

namespace kurpalotti {

namespace {

// In a box of columns a name longer than this many average letters is cut, whole in its tooltip.
constexpr int kWidestName = 60;

MainWindow::Options WithDefaults(MainWindow::Options options) {
    if (!options.endProgram)
        options.endProgram = [](int status) {
            std::fflush(nullptr);
            std::_Exit(status);  // at once, from whatever depth the game is at
        };
    return options;
}

// The list of the deal's moves beside the table: the width it opens at, which the window
// gains while it is open.
constexpr int kMoveListWidth = 220;

// The icon in every size built into the program.
QIcon GameIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addFile(QStringLiteral(":/icons/kurpalotti-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace

MainWindow::MainWindow() : MainWindow(Options{}) {}

MainWindow::MainWindow(Options options)
    : options_(WithDefaults(std::move(options))),
      store_(options_.settingsFile),
      qtTexts_(options_.qtFinnishFile),
      cards_(options_.deckPath),
      savedFiles_(options_.stateFolder, [this](std::string_view line) { WriteLog(line); }),
      strong_(options_.search),
      game_(*this, store_) {
    game_.SetJournal(&savedFiles_);
    game_.SetComputerMoves(&strong_);
    network_ = std::make_unique<NetworkGame>(game_, *this, this);
    network_->onChanged = [this] { ShowNetworkState(); };
    setWindowTitle(ToQt(game_.texts().appTitle));
    // Every tooltip of the program shows its text literally, whatever a name holds.
    qApp->installEventFilter(new PlainToolTips(this));

    table_ = new TableWidget(game_.state(), cards_, this);
    setCentralWidget(table_);
    connect(table_, &TableWidget::pileClicked, this,
            [this](int index, int position) { game_.OnPileClicked(index, position); });
    connect(table_, &TableWidget::pileKeyTyped, this, [this](int index, const QString& text) {
        for (char32_t key : text.toUcs4())
            game_.OnPileKey(index, key);
    });
    connect(table_, &TableWidget::actionClicked, this, [this] { game_.OnAction(); });
    connect(table_, &TableWidget::droppedOnTrick, this,
            [this](int index, int position) { game_.OnDropOnTrick(index, position); });
    // Enter presses the action button while it is shown, wherever the focus is.
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (table_->actionButton()->isVisible()) table_->actionButton()->click();
        });
    }

    statusLine_ = new QLabel(this);
    statusLine_->setTextFormat(Qt::PlainText);  // the turn texts carry the players' names
    statusLine_->setAccessibleName(QString());
    statusBar()->addWidget(statusLine_, 1);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->setFixedHeight(20);
    statusBar()->installEventFilter(this);
    statusLine_->installEventFilter(this);

    BuildMenus();
    BuildRulesPanel();
    BuildMoveList();
    // Esc takes the window back from full screen. It is live only then, so at any other time the
    // key goes where it went before; a dialog or an open menu, being the active window, keeps it.
    leaveFullScreen_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    leaveFullScreen_->setEnabled(false);
    connect(leaveFullScreen_, &QShortcut::activated, this, [this] {
        if (isFullScreen()) ToggleFullScreen();
    });
    // The table's client area, with the menu bar on top of it, at the least; as large as the
    // player makes it, and as large as it was when the game last ended.
    const QSize tableSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    setMinimumSize(tableSize);
    resize(RememberedSize(tableSize));
}

// The size the window had at the last save, kept in the settings file's [Window] section; a
// file without it, or a size this screen cannot hold, gives the table's own size. Whether it was
// maximised or full screen is kept apart from the size, which is the one to come back to.
QSize MainWindow::RememberedSize(const QSize& tableSize) {
    const auto number = [this](std::string_view key) {
        const std::optional<std::string> text = store_.Read("Window", key);
        bool ok = false;
        const int value = text ? QString::fromStdString(*text).toInt(&ok) : 0;
        return ok ? value : 0;
    };
    maximised_ = store_.Read("Window", "Maximized") == std::optional<std::string>("True");
    fullScreen_ = store_.Read("Window", "FullScreen") == std::optional<std::string>("True");
    movesOpen_ = store_.Read("Window", "MoveList") == std::optional<std::string>("True");
    const QSize remembered(number("Width"), number("Height"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || remembered.width() < tableSize.width() ||
        remembered.height() < tableSize.height() ||
        remembered.width() > screen->availableGeometry().width() ||
        remembered.height() > screen->availableGeometry().height())
        return tableSize;
    return remembered;
}

// The size goes into the settings in memory as it changes; the next save writes it.
void MainWindow::RememberSize() {
    store_.Write("Window", "Maximized", isMaximized() ? "True" : "False");
    store_.Write("Window", "FullScreen", isFullScreen() ? "True" : "False");
    if (isMaximized() || isFullScreen()) return;
    // The width kept is the table's window's: an open list adds its own when it opens again.
    const int list = menu_.moves && menu_.moves->isChecked() ? kMoveListWidth : 0;
    store_.Write("Window", "Width", std::to_string(width() - list));
    store_.Write("Window", "Height", std::to_string(height()));
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (isVisible()) RememberSize();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    if (leaveFullScreen_) FollowFullScreen();
    if (isVisible()) RememberSize();
}

// The check mark and Esc follow the state the window system gives the window.
void MainWindow::FollowFullScreen() {
    menu_.fullScreen->setChecked(isFullScreen());
    leaveFullScreen_->setEnabled(isFullScreen());
}

// The maximised state stays under the full screen one, so leaving it goes back to that.
void MainWindow::ToggleFullScreen() {
    setWindowState(windowState() ^ Qt::WindowFullScreen);
    FollowFullScreen();
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildMenus() {
    const Texts& texts = game_.texts();
    auto item = [this](QMenu* menu, std::string_view caption, QKeySequence shortcut, auto handler) {
        QAction* action = menu->addAction(ToQt(caption));
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu* game = gameMenu_ = menuBar()->addMenu(ToQt(texts.menuGame));
    menu_.newGame = item(game, texts.menuGameNew, Qt::Key_F2, [this] { game_.NewGame(); });
    menu_.undo = item(game, texts.menuGameUndo, QKeySequence::Undo, [this] { game_.Undo(); });
    menu_.undo->setEnabled(false);  // until the human has moved and is to move again
    game->addSeparator();
    menu_.settings = item(game, texts.menuGameSettings, Qt::Key_F3, [this] { OpenSettings(); });
    menu_.scores = item(game, texts.menuGameScore, Qt::Key_F4, [this] { game_.ShowScores(); });
    menu_.statistics = item(game, texts.menuGameStatistics, {}, [this] { ShowStatistics(); });
    // Qt flips the check mark before the handler runs.
    menu_.sound =
        item(game, texts.menuGameSound, {}, [this] { game_.SetSound(menu_.sound->isChecked()); });
    menu_.sound->setCheckable(true);
    game->addSeparator();
    menu_.demo = item(game, texts.menuGameDemo, Qt::Key_F5, [this] { game_.ToggleDemo(); });
    menu_.demo->setCheckable(true);
    menu_.hint = item(game, texts.menuGameHint, Qt::Key_F6, [this] { game_.ShowHint(); });
    menu_.hint->setEnabled(false);  // until the human is to move
    menu_.fullScreen =
        item(game, texts.menuGameFullScreen, Qt::Key_F11, [this] { ToggleFullScreen(); });
    menu_.fullScreen->setCheckable(true);
    // Qt flips the check mark before the handler runs.
    menu_.moves =
        item(game, texts.menuGameMoves, Qt::Key_F7, [this] { ShowMoveList(menu_.moves->isChecked()); });
    menu_.moves->setCheckable(true);
    game->addSeparator();
    menu_.exit = item(game, texts.menuGameExit, {}, [this] { game_.ShutDown(); });

    QMenu* network = networkMenu_ = menuBar()->addMenu(ToQt(texts.menuNetwork));
    menu_.hostTable = item(network, texts.menuNetworkHost, {}, [this] { HostTable(); });
    menu_.joinTable = item(network, texts.menuNetworkJoin, {}, [this] { JoinTable(); });
    network->addSeparator();
    menu_.leaveTable = item(network, texts.menuNetworkLeave, {}, [this] { LeaveTable(); });
    menu_.leaveTable->setEnabled(false);  // until a table is joined

    QMenu* help = helpMenu_ = menuBar()->addMenu(ToQt(texts.menuHelp));
    menu_.helpTopics = item(help, texts.menuHelpContents, Qt::Key_F1, [this] { ShowHelp(); });
    help->addSeparator();
    menu_.about = item(help, texts.menuHelpAbout, {}, [this] { ShowAbout(); });
}

// Three boxes in a row, each as wide as the layout gives it or as its caption needs; a box
// that needs more pushes the next one along, and the frame grows only as far as they go.
void MainWindow::BuildRulesPanel() {
    const Texts& texts = game_.texts();
    rulesPanel_ = new QGroupBox(ToQt(texts.rulesTitle), table_);
    rulesPanel_->hide();
    const std::string_view captions[3] = {texts.panelRoyalsCanOpen, texts.panelOnly10s,
                                          texts.panelDeucesWild};
    int right = 0;
    for (int i = 0; i < 3; ++i) {
        rulesBoxes_[i] = new QCheckBox(ToQt(captions[i]), rulesPanel_);
        const int left = std::max(8 + 64 * i, right + 7);
        const int width = std::max(57, rulesBoxes_[i]->sizeHint().width());
        table_->Place(rulesBoxes_[i], QRect(left, 16, width, 17));
        right = left + width;
        connect(rulesBoxes_[i], &QCheckBox::toggled, this, [this] { OnRulesPanelClick(); });
    }
    const int width = std::max({201, right + 8, rulesPanel_->sizeHint().width()});
    table_->Place(rulesPanel_, QRect(184, 112, width, 41));
}

// The panel copies its boxes into the rules only while it is shown, so refreshing it (which
// hides it first) never copies half-set boxes back.
void MainWindow::OnRulesPanelClick() {
    if (rulesPanel_->isHidden()) return;
    RuleSettings rules = game_.state().rules;
    rules.RoyalsCanOpen = rulesBoxes_[0]->isChecked();
    rules.Only10s = rulesBoxes_[1]->isChecked();
    rules.DeucesWild = rulesBoxes_[2]->isChecked();
    game_.SetRules(rules);
}

void MainWindow::RefreshRulesPanel() {
    rulesPanel_->hide();
    const RuleSettings& rules = game_.state().rules;
    rulesBoxes_[0]->setChecked(rules.RoyalsCanOpen);
    rulesBoxes_[1]->setChecked(rules.Only10s);
    rulesBoxes_[2]->setChecked(rules.DeucesWild);
    if (game_.state().frame.debugMode) rulesPanel_->show();
}

void MainWindow::OpenSettings() {
    {
        SettingsDialog dialog(game_, *this, cards_, this);
        dialog.exec();
    }
    RefreshRulesPanel();
    game_.SettingsClosed();
}

// Like the score box, the window holds the game where it is until it closes.
void MainWindow::ShowStatistics() {
    StatisticsWindow window(savedFiles_, game_.state(), *this, this);
    window.exec();
}

void MainWindow::HostTable() {
    if (network_->Active()) return;
    const Texts& texts = game_.texts();
    HostDialog dialog(texts, this);
    if (dialog.exec() != QDialog::Accepted) return;
    std::string error;
    if (!network_->Host(dialog.Choice(), &error)) {
        ShowMessage(MessageIcon::Error, MessageButtons::Ok, FillIn(texts.hostFailed, error),
                    texts.appTitle);
        return;
    }
    const std::string text = std::string(texts.tableOpen) + "\r\n\r\n" +
                             std::string(texts.addressLabel) + " " +
                             NetworkGame::ReachableAddress().toStdString() + "\r\n" +
                             std::string(texts.portLabel) + " " +
                             std::to_string(network_->Port()) + "\r\n" +
                             std::string(texts.codeLabel) + " " + network_->Code();
    ShowMessage(MessageIcon::Information, MessageButtons::Ok, text, texts.hostTitle);
}

void MainWindow::JoinTable() {
    if (network_->Active()) return;
    JoinDialog dialog(game_.texts(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    network_->Join(dialog.Address(), dialog.Port(), dialog.Table(), dialog.Code());
}

void MainWindow::LeaveTable() {
    network_->Leave();
}

void MainWindow::ShowNetworkState() {
    const bool active = network_->Active();
    menu_.hostTable->setEnabled(!active);
    menu_.joinTable->setEnabled(!active);
    menu_.leaveTable->setEnabled(active);
    if (game_.Remote()) {
        for (QAction* item : {menu_.newGame, menu_.demo, menu_.settings, menu_.undo})
            item->setEnabled(false);
    }
}

void MainWindow::BringToFront() {
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

void MainWindow::ShowAbout() {
    const Texts& texts = game_.texts();
    const QString text = QStringLiteral("%1 %2.%3.%4\r\n\r\n%5")
                             .arg(ToQt(texts.version))
                             .arg(KURPALOTTI_VERSION_MAJOR)
                             .arg(KURPALOTTI_VERSION_MINOR)
                             .arg(KURPALOTTI_VERSION_PATCH)
                             .arg(ToQt(texts.legalNotice));
    ShowMessage(MessageIcon::Information, MessageButtons::Ok, text.toStdString(), texts.appTitle);
}

// Every caption of the window in the player's language; an open help window follows.
void MainWindow::ShowLanguage() {
    const Texts& texts = game_.texts();
    qtTexts_.Follow(game_.state().frame.Language);
    setWindowTitle(ToQt(texts.appTitle));
    gameMenu_->setTitle(ToQt(texts.menuGame));
    helpMenu_->setTitle(ToQt(texts.menuHelp));
    networkMenu_->setTitle(ToQt(texts.menuNetwork));
    const std::pair<QAction*, std::string_view> items[] = {
        {menu_.newGame, texts.menuGameNew},
        {menu_.settings, texts.menuGameSettings},
        {menu_.scores, texts.menuGameScore},
        {menu_.sound, texts.menuGameSound},
        {menu_.demo, texts.menuGameDemo},
        {menu_.exit, texts.menuGameExit},
        {menu_.helpTopics, texts.menuHelpContents},
        {menu_.about, texts.menuHelpAbout},
        {menu_.statistics, texts.menuGameStatistics},
        {menu_.hint, texts.menuGameHint},
        {menu_.fullScreen, texts.menuGameFullScreen},
        {menu_.moves, texts.menuGameMoves},
        {menu_.undo, texts.menuGameUndo},
        {menu_.hostTable, texts.menuNetworkHost},
        {menu_.joinTable, texts.menuNetworkJoin},
        {menu_.leaveTable, texts.menuNetworkLeave}};
    for (const auto& [action, caption] : items)
        action->setText(ToQt(caption));
    rulesPanel_->setTitle(ToQt(texts.rulesTitle));
    const std::string_view captions[3] = {texts.panelRoyalsCanOpen, texts.panelOnly10s,
                                          texts.panelDeucesWild};
    for (int i = 0; i < 3; ++i)
        rulesBoxes_[i]->setText(ToQt(captions[i]));
    movesDock_->setWindowTitle(ToQt(texts.movesTitle));
    table_->Refit();
    ShowMoves();
    if (help_ && help_->isVisible()) help_->ShowTopics(texts);
}

void MainWindow::ShowHelp() {
    if (!help_) help_ = new HelpWindow(this);
    help_->ShowTopics(game_.texts());
}

// --- TableView

void MainWindow::DrawPile(int index) {
    table_->DrawPile(index);
}

void MainWindow::ShowStatus(std::string_view text, bool force) {
    if (!StatusLineWrites(game_.state().demoMode, force)) return;
    const QString line = ToQt(text);
    statusLine_->setText(line);
    // Told to a screen reader when it changes, not again when the same line is written.
    if (statusLine_->accessibleName() != line) statusLine_->setAccessibleName(line);
}

void MainWindow::UpdatePlayerLabels() {
    table_->UpdatePlayerLabels();
}

// --- The deal's moves

void MainWindow::BuildMoveList() {
    moveList_ = new QListWidget;
    moveList_->setSelectionMode(QAbstractItemView::NoSelection);
    // Keys stay with the hand: the list is read, never typed into.
    moveList_->setFocusPolicy(Qt::NoFocus);
    moveList_->setTextElideMode(Qt::ElideRight);
    moveList_->setUniformItemSizes(true);
    movesDock_ = new QDockWidget(ToQt(game_.texts().movesTitle), this);
    movesDock_->setObjectName(QStringLiteral("moves"));
    movesDock_->setWidget(moveList_);
    movesDock_->setFeatures(QDockWidget::DockWidgetClosable);
    movesDock_->setAllowedAreas(Qt::RightDockWidgetArea);
    movesDock_->setFocusPolicy(Qt::NoFocus);
    addDockWidget(Qt::RightDockWidgetArea, movesDock_);
    movesDock_->hide();
    movesDock_->installEventFilter(this);  // its close box
}

void MainWindow::ShowMoveList(bool open) {
    menu_.moves->setChecked(open);
    store_.Write("Window", "MoveList", open ? "True" : "False");
    if (movesDock_->isVisibleTo(this) == open) return;
    const QSize tableSize = minimumSize() - QSize(open ? 0 : kMoveListWidth, 0);
    const bool plain = !isMaximized() && !isFullScreen();
    const int width = this->width() + (open ? kMoveListWidth : -kMoveListWidth);
    // Growing, the window takes its new width before its least size would force one on it;
    // shrinking, its least size goes first.
    if (open && plain) resize(width, height());
    movesDock_->setVisible(open);
    layout()->activate();  // the window's least size follows the list at once
    setMinimumSize(tableSize + QSize(open ? kMoveListWidth : 0, 0));
    if (open) {
        resizeDocks({movesDock_}, {kMoveListWidth}, Qt::Horizontal);
        FillMoveList();
    }
    if (!open && plain) resize(width, height());
}

void MainWindow::ShowMoves() {
    const GameState& state = game_.state();
    const std::vector<ShownMove>& moves = game_.moves();
    const ShownMove* latest = LatestMove(moves);
    const std::span<const Card> cards = LatestPlayCards(moves);
    table_->ShowLatestMove(latest ? ToQt(Describe(*latest, state)) : QString(),
                           {cards.begin(), cards.end()});
    FillMoveList();
}

void MainWindow::FillMoveList() {
    if (!movesDock_ || !movesDock_->isVisibleTo(this)) return;
    const GameState& state = game_.state();
    const std::vector<ShownMove>& moves = game_.moves();
    const int n = static_cast<int>(moves.size());
    while (moveList_->count() > n)
        delete moveList_->takeItem(moveList_->count() - 1);
    while (moveList_->count() < n)
        moveList_->addItem(QString());
    // Newest first: row r tells move n - 1 - r.
    for (int row = 0; row < n; ++row) {
        const QString line = ToQt(Describe(moves[static_cast<std::size_t>(n - 1 - row)], state));
        QListWidgetItem* item = moveList_->item(row);
        if (item->text() != line) {
            item->setText(line);
            item->setToolTip(line);
        }
    }
}

void MainWindow::SetHumanInput(bool on) {
    setCursor(on ? Qt::ArrowCursor : Qt::WaitCursor);
    if (!on) table_->actionButton()->hide();
    table_->SetPicturesEnabled(on);
    menu_.hint->setEnabled(on);
}

void MainWindow::PumpEvents() {
    QCoreApplication::processEvents();
}

void MainWindow::Sleep(int milliseconds) {
    if (milliseconds <= 0) return;
    if (options_.sleep)
        options_.sleep(milliseconds);
    else
        PaintPause(milliseconds);
}

void MainWindow::PaintPause(int milliseconds) {
    // Pauses that follow one another keep to the clock, so the drawing between them takes
    // nothing from the table's pace; after longer work a pause starts afresh.
    using Clock = std::chrono::steady_clock;
    const auto now = Clock::now();
    const auto length = std::chrono::milliseconds(milliseconds);
    if (now - pauseDeadline_ > length) pauseDeadline_ = now;
    const Clock::time_point start = pauseDeadline_;
    pauseDeadline_ += length;
    if (!table_->Gliding()) return PaintUntil(pauseDeadline_);
    // Cards on their way glide through the whole pause, a frame for each of the screen's.
    const qreal hertz = screen() ? screen()->refreshRate() : 60;
    const auto frame = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / std::clamp<qreal>(hertz, 30, 240)));
    const double total = std::chrono::duration<double>(length).count();
    PaintFramesUntil(pauseDeadline_, frame, [&](Clock::time_point at) {
        table_->GlideFrame(std::chrono::duration<double>(at - start).count() / total);
    });
}

void MainWindow::CardsLeave(int from, int to, int n, bool sorted) {
    if (game_.state().frame.AnimatedCards) table_->CardsLeave(from, to, n, sorted);
}

void MainWindow::SetDealMenusEnabled(bool enabled) {
    for (QAction* item : {menu_.newGame, menu_.demo, menu_.settings})
        item->setEnabled(enabled && !game_.Remote());
}

void MainWindow::SetUndoEnabled(bool enabled) {
    menu_.undo->setEnabled(enabled);
}

void MainWindow::SetDemoChecked(bool checked) {
    menu_.demo->setChecked(checked);
}
void MainWindow::SetSoundChecked(bool checked) {
    menu_.sound->setChecked(checked);
}
void MainWindow::SetTrashVisible(bool visible) {
    table_->SetTrashVisible(visible);
}

void MainWindow::SetHumanPicturesEnabled(bool enabled) {
    for (int i : {0, kDeck, kTablePile})
        table_->picture(i)->setEnabled(enabled);
}

void MainWindow::FocusHand() {
    table_->FocusHand();
}

void MainWindow::SetActionButton(std::string_view caption, bool visible) {
    table_->SetActionButton(ToQt(caption), visible);
}

// A box's text with TABs (the score box's) is shown as columns in its place, lined up whatever
// the names' length; the text itself stays the box's own.
void MainWindow::ShowInColumns(QMessageBox& box) {
    auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!text || !grid) return;
    const int at = grid->indexOf(text);
    if (at < 0) return;
    QWidget* columns =
        TabbedColumns(box.text(), kWidestName * text->fontMetrics().averageCharWidth(), &box);
    if (!columns) return;
    int row, column, rows, spanned;
    grid->getItemPosition(at, &row, &column, &rows, &spanned);
    text->hide();
    grid->addWidget(columns, row, column, rows, spanned);
}

bool MainWindow::ShowMessage(MessageIcon icon, MessageButtons buttons, std::string_view text,
                             std::string_view caption, const Texts* words) {
    const QMessageBox::Icon icons[] = {QMessageBox::Critical, QMessageBox::Information,
                                       QMessageBox::Question};
    const QMessageBox::StandardButtons shown[] = {QMessageBox::Ok,
                                                  QMessageBox::Ok | QMessageBox::Cancel,
                                                  QMessageBox::Yes | QMessageBox::No};
    QMessageBox box(icons[static_cast<int>(icon)], ToQt(caption), ToQt(text),
                    shown[static_cast<int>(buttons)], isVisible() ? this : nullptr);
    box.setTextFormat(Qt::PlainText);  // the score box lists the players' names
    // The game's own words on its buttons, as in its dialogs; Qt's translation is a fallback.
    const Texts& texts = words ? *words : game_.texts();
    if (QAbstractButton* ok = box.button(QMessageBox::Ok)) ok->setText(ToQt(texts.ok));
    // A question's default answer changes nothing: Enter keeps the game, the statistics.
    if (buttons == MessageButtons::OkCancel) {
        box.button(QMessageBox::Cancel)->setText(ToQt(texts.cancel));
        box.setDefaultButton(QMessageBox::Cancel);
    }
    if (buttons == MessageButtons::YesNo) {
        box.button(QMessageBox::Yes)->setText(ToQt(texts.yes));
        box.button(QMessageBox::No)->setText(ToQt(texts.no));
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
    }
    ShowInColumns(box);
    const int answer = box.exec();
    // Back to the table: keys go to the hand again, whichever window the box was over.
    if (isVisible()) activateWindow();
    return answer == QMessageBox::Ok || answer == QMessageBox::Yes;
}

void MainWindow::Beep() {
    QApplication::beep();
}

void MainWindow::WriteLog(std::string_view line) {
    std::fprintf(stderr, "Kurpalotti: %.*s\n", static_cast<int>(line.size()), line.data());
}

bool MainWindow::PrepareCards(std::int32_t& width, std::int32_t& height) {
    return cards_.Prepare(width, height);
}

std::string MainWindow::CardDeckFile() const {
    return options_.deckPath.toStdString();
}

void MainWindow::ReleaseCards() {
    cards_.Release();
}

// The table opens at the centre of the screen.
void MainWindow::ShowMainWindow() {
    if (movesOpen_) ShowMoveList(true);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    if (fullScreen_) {
        setWindowState(windowState() | Qt::WindowFullScreen |
                       (maximised_ ? Qt::WindowMaximized : Qt::WindowNoState));
        show();
    } else if (maximised_) {
        showMaximized();
    } else {
        show();
    }
    // The game's icon on this window and every dialog of the program, once the window is on
    // the screen: reading it loads Qt's image and icon plugins, 4 to 5 ms the table need not
    // wait for.
    if (QApplication::windowIcon().isNull() && windowHandle())
        windowHandle()->installEventFilter(this);
}

void MainWindow::EndProgram(int status) {
    // The other players at a table hosted or joined here are told at once.
    if (network_) network_->Close();
    options_.endProgram(status);
    std::_Exit(status);  // whatever a test's hook does, the program goes no further
}

// --- Window events

// The close box ends the program like the exit command: settings saved, status 0.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (shuttingDown_) return event->accept();
    shuttingDown_ = true;
    event->ignore();
    game_.ShutDown();
}

// A double-click on the status bar redraws the whole table.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle()) {
        if (event->type() == QEvent::Expose && windowHandle()->isExposed()) {
            windowHandle()->removeEventFilter(this);
            if (QApplication::windowIcon().isNull()) QApplication::setWindowIcon(GameIcon());
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (watched == movesDock_) {
        // The list's close box closes it as the menu item does, and is remembered so.
        if (event->type() == QEvent::Close) {
            event->ignore();
            ShowMoveList(false);
            return true;
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        RedrawAll();
        RefreshRulesPanel();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace kurpalotti
