/*
 * Builds the main window and joins the player's actions to the game engine. Clicks, typed keys and
 * menu choices arrive as Qt signals and are passed to game_, which was given this window and acts
 * on the screen through the methods under TableView: they forward to the table widget, the status
 * label, the menu marks and the message boxes. The window, the table and the rules panel all work
 * on the one game_.state, so a change made by any of them is seen by the others. PumpEvents and
 * the dialogs run the event loop inside a call, so handlers here can start while the game is still
 * in the middle of a step.
 */
#include "shell/frm_main.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "settings/settings.h"
#include "shell/frm_settings.h"
#include "shell/help_window.h"
#include "shell/termination.h"
#include "text/locale.h"
#include "view/pile_picture.h"
#include "view/plain_tooltips.h"
#include "view/table_widget.h"

namespace kurpalotti {

namespace {

// The length is passed along because a string_view need not end in a null character.
QString ToQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Fills in just the hooks the caller left empty, so a supplied sleep or endProgram is used as it
// is.
FrmMain::Options WithDefaults(FrmMain::Options options) {
    if (!options.sleep)
        options.sleep = [deadline = std::chrono::steady_clock::time_point{}](int ms) mutable {
            // Pauses that follow one another keep to the clock, so the drawing between them
            // takes nothing from the table's pace; after longer work a pause starts afresh.
            const auto now = std::chrono::steady_clock::now();
            const auto length = std::chrono::milliseconds(ms);
            // For a pause of 100 ms: if 30 ms went by since the last deadline, the new one is 100
            // ms after the old and the wait is 70 ms. If 250 ms went by, the deadline is moved to
            // now and the wait is the full 100 ms.
            if (now - deadline > length) deadline = now;
            deadline += length;
            SleepUntilTerminated(deadline);  // a termination signal cuts the pause short
        };
    if (!options.endProgram)
        options.endProgram = [](int status) {
            // _Exit runs no destructors or exit handlers and need not flush stdio, so buffered
            // output is written out first.
            std::fflush(nullptr);
            std::_Exit(status);  // at once, from whatever depth the game is at
        };
    return options;
}

}  // namespace

FrmMain::FrmMain() : FrmMain(Options{}) {}

// The store and the cards are made from options_, and the game from the store, so the members must
// be declared in that order. The game receives this window before table_ and the other widgets
// exist, so its constructor must not call back into the view.
FrmMain::FrmMain(Options options)
    : options_(WithDefaults(std::move(options))),
      store_(options_.settingsFile),
      cards_(options_.deckPath),
      game_(*this, store_) {
    setWindowTitle(ToQt(Locale::AppTitle));
    // Every tooltip of the program shows its text literally, whatever a name holds.
    qApp->installEventFilter(new PlainToolTips(this));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);

    table_ = new TableWidget(game_.state, cards_, this);
    setCentralWidget(table_);
    connect(table_, &TableWidget::pilePressed, this, [this](int index, Qt::MouseButton b, int x) {
        game_.OnPilePressed(index, b == Qt::LeftButton ? 1 : 2, x);
    });
    connect(table_, &TableWidget::pileKeyTyped, this, [this](int index, const QString& text) {
        // Split by code point, so a character that takes two UTF-16 units reaches the game as one
        // key.
        for (char32_t key : text.toUcs4())
            game_.OnPileKey(index, key);
    });
    connect(table_, &TableWidget::actionClicked, this, [this] { game_.OnAction(); });
    // Enter presses the action button while it is shown, wherever the focus is.
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (table_->actionButton()->isVisible()) table_->actionButton()->click();
        });
    }

    sbrStatus_ = new QLabel(this);
    sbrStatus_->setTextFormat(Qt::PlainText);  // the turn texts carry the players' names
    sbrStatus_->setAccessibleName(QString());
    statusBar()->addWidget(sbrStatus_, 1);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->setFixedHeight(20);
    // The label is stretched over the bar, so both are watched for the double-click that
    // eventFilter handles.
    statusBar()->installEventFilter(this);
    sbrStatus_->installEventFilter(this);

    // The menus must be in place before the window's height is fixed below, since the menu bar's
    // size hint depends on them.
    BuildMenus();
    BuildRulesPanel();
    // The table's client area is fixed: the menu bar comes on top of it.
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
}

FrmMain::~FrmMain() = default;

// The object names given here are the keys by which menuItem finds the actions again. Handlers
// hang on triggered, which setChecked does not emit, so the game can set a mark through
// SetDemoChecked or SetSoundChecked without its handler being run in return.
void FrmMain::BuildMenus() {
    auto item = [this](QMenu* menu, const char* name, std::string_view caption,
                       QKeySequence shortcut, auto handler) {
        QAction* action = menu->addAction(ToQt(caption));
        action->setObjectName(name);
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu* game = menuBar()->addMenu(ToQt(Locale::MenuGame));
    game->setObjectName("mnuGame");
    item(game, "mnuGameNew", Locale::MenuGameNew, Qt::Key_F2, [this] { game_.NewGame(); });
    game->addSeparator();
    item(game, "mnuGameSettings", Locale::MenuGameSettings, Qt::Key_F3, [this] { OpenSettings(); });
    item(game, "mnuGameScore", Locale::MenuGameScore, Qt::Key_F4, [this] { game_.ShowScores(); });
    item(game, "mnuGameSound", Locale::MenuGameSound, {}, [this] {
        ToggleSound();
    })->setCheckable(true);
    game->addSeparator();
    item(game, "mnuGameDemo", Locale::MenuGameDemo, Qt::Key_F5, [this] {
        game_.ToggleDemo();
    })->setCheckable(true);
    game->addSeparator();
    item(game, "mnuGameExit", Locale::MenuGameExit, {}, [this] { game_.ShutDown(); });

    QMenu* help = menuBar()->addMenu(ToQt(Locale::MenuHelp));
    help->setObjectName("mnuHelp");
    item(help, "mnuHelpContents", Locale::MenuHelpContents, Qt::Key_F1, [this] { ShowHelp(); });
    help->addSeparator();
    item(help, "mnuHelpAbout", Locale::MenuHelpAbout, {}, [this] { ShowAbout(); });
}

// Gives null for a name BuildMenus did not set; the callers here use the result unchecked, so the
// names must match exactly.
QAction* FrmMain::menuItem(const char* name) const {
    return findChild<QAction*>(name);
}

void FrmMain::BuildRulesPanel() {
    fraDebug_ = new QGroupBox(ToQt(Locale::RulesTitle), table_);
    fraDebug_->setGeometry(184, 112, 201, 41);
    fraDebug_->hide();
    const std::string_view captions[3] = {Locale::PanelRoyalsCanOpen, Locale::PanelOnly10s,
                                          Locale::PanelDeucesWild};
    // The boxes start at x = 8, 72 and 136, the last ending at 193 within the panel's 201. Their
    // order is relied on by index in OnRulesPanelClick and RefreshRulesPanel. The toggled signal
    // also fires when code changes a box, not just on a click.
    for (int i = 0; i < 3; ++i) {
        chkDebug_[i] = new QCheckBox(ToQt(captions[i]), fraDebug_);
        chkDebug_[i]->setGeometry(8 + 64 * i, 16, 57, 17);
        connect(chkDebug_[i], &QCheckBox::toggled, this, [this] { OnRulesPanelClick(); });
    }
}

// The panel copies its boxes into the rules only while it is shown, so refreshing it (which
// hides it first) never copies half-set boxes back.
void FrmMain::OnRulesPanelClick() {
    if (fraDebug_->isHidden()) return;
    game_.state.rules.RoyalsCanOpen = chkDebug_[0]->isChecked();
    game_.state.rules.Only10s = chkDebug_[1]->isChecked();
    game_.state.rules.DeucesWild = chkDebug_[2]->isChecked();
}

void FrmMain::RefreshRulesPanel() {
    // Below, rules refers to the same values OnRulesPanelClick writes. With the panel showing, the
    // first box to change would copy the old marks of the others over them, and the next lines
    // would read those back.
    fraDebug_->hide();
    const RuleSettings& rules = game_.state.rules;
    chkDebug_[0]->setChecked(rules.RoyalsCanOpen);
    chkDebug_[1]->setChecked(rules.Only10s);
    chkDebug_[2]->setChecked(rules.DeucesWild);
    if (game_.state.frame.debugMode) fraDebug_->show();
}

void FrmMain::ToggleSound() {
    QAction* sound = menuItem("mnuGameSound");
    game_.state.frame.Sound = sound->isChecked();  // Qt has already flipped the mark
}

void FrmMain::OpenSettings() {
    {
        // The inner block destroys the dialog before the panel is refreshed and a new game
        // possibly run.
        FrmSettings dialog(game_.state, *this, store_, this);
        dialog.exec();
    }
    RefreshRulesPanel();
    if (game_.state.newDealPending && game_.Idle()) {
        ShowStatus(Locale::NewGameStarting, false);
        // Lets the status text be painted before RunGame takes over the thread.
        QCoreApplication::processEvents();
        game_.RunGame();
    }
}

void FrmMain::BringToFront() {
    // Clears the minimized bit alone, leaving the window's other states as they were.
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

void FrmMain::ShowAbout() {
    const QString text = QStringLiteral("%1 %2.%3.%4\r\n\r\n%5")
                             .arg(ToQt(Locale::Version))
                             .arg(KURPALOTTI_VERSION_MAJOR)
                             .arg(KURPALOTTI_VERSION_MINOR)
                             .arg(KURPALOTTI_VERSION_PATCH)
                             .arg(QStringLiteral("Copyright © 2001 Kurpalotin tekijät"));
    ShowMessage(MessageIcon::Information, MessageButtons::Ok, text.toStdString(), Locale::AppTitle);
}

void FrmMain::ShowHelp() {
    if (!help_) help_ = new HelpWindow(this);
    help_->ShowTopics();
}

// --- TableView

void FrmMain::DrawPile(int index) {
    table_->DrawPile(index);
}

void FrmMain::ShowStatus(std::string_view text, bool force) {
    // Returns before either is touched, so the visible line and the one read by assistive tools
    // stay the same.
    if (!StatusLineWrites(game_.state.demoMode, force)) return;
    const QString line = ToQt(text);
    sbrStatus_->setText(line);
    sbrStatus_->setAccessibleName(line);
}

void FrmMain::UpdatePlayerLabels() {
    table_->UpdatePlayerLabels();
}

// Turning input off hides the action button, which also disarms the Enter shortcuts. Turning it on
// does not bring the button back; that takes SetActionButton.
void FrmMain::SetHumanInput(bool on) {
    setCursor(on ? Qt::ArrowCursor : Qt::WaitCursor);
    if (!on) table_->actionButton()->hide();
    table_->SetPicturesEnabled(on);
}

// Pending clicks, menu commands and even a close are handled inside this call, so the game's state
// may have changed when it returns.
void FrmMain::PumpEvents() {
    QCoreApplication::processEvents();
}

void FrmMain::Sleep(int milliseconds) {
    // A pause of zero or less is skipped entirely.
    if (milliseconds > 0) options_.sleep(milliseconds);
}

// A disabled action ignores its shortcut too, so F2, F3 and F5 go dead with their menu items.
void FrmMain::SetDealMenusEnabled(bool enabled) {
    for (const char* name : {"mnuGameNew", "mnuGameDemo", "mnuGameSettings"})
        menuItem(name)->setEnabled(enabled);
}

void FrmMain::SetDemoChecked(bool checked) {
    menuItem("mnuGameDemo")->setChecked(checked);
}
void FrmMain::SetSoundChecked(bool checked) {
    menuItem("mnuGameSound")->setChecked(checked);
}
void FrmMain::SetTrashVisible(bool visible) {
    table_->SetTrashVisible(visible);
}

void FrmMain::SetHumanPicturesEnabled(bool enabled) {
    for (int i : {0, kDeck, kTablePile})
        table_->picture(i)->setEnabled(enabled);
}

void FrmMain::FocusHand() {
    table_->FocusHand();
}

void FrmMain::SetActionButton(std::string_view caption, bool visible) {
    table_->SetActionButton(ToQt(caption), visible);
}

bool FrmMain::ShowMessage(MessageIcon icon, MessageButtons buttons, std::string_view text,
                          std::string_view caption) {
    // Indexed by the value of MessageIcon, so the order here must follow that enumeration.
    const QMessageBox::Icon icons[] = {QMessageBox::Critical, QMessageBox::Information,
                                       QMessageBox::Question};
    QMessageBox box(
        icons[static_cast<int>(icon)], ToQt(caption), ToQt(text),
        buttons == MessageButtons::Ok ? QMessageBox::Ok : QMessageBox::Ok | QMessageBox::Cancel,
        isVisible() ? this : nullptr);
    // exec waits for the answer while events go on being handled. Closing an Ok/Cancel box with
    // Esc counts as Cancel and gives false.
    box.setTextFormat(Qt::PlainText);  // the score box lists the players' names
    return box.exec() == QMessageBox::Ok;
}

void FrmMain::Beep() {
    QApplication::beep();
}

void FrmMain::WriteLog(std::string_view line) {
    std::fprintf(stderr, "Kurpalotti: %.*s\n", static_cast<int>(line.size()), line.data());
}

bool FrmMain::cdtInit(std::int32_t& width, std::int32_t& height) {
    return cards_.cdtInit(width, height);
}

void FrmMain::cdtTerm() {
    cards_.cdtTerm();
}

// The table opens at the centre of the screen.
void FrmMain::ShowMainWindow() {
    // Placed before it is shown, so it does not jump; without a primary screen the position is
    // left to the window system.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
}

void FrmMain::EndProgram(int status) {
    options_.endProgram(status);
}

// --- Window events

// The close box ends the program like the exit command: settings saved, status 0.
void FrmMain::closeEvent(QCloseEvent* event) {
    // The flag is set before ShutDown, so a further close event arriving during it is simply
    // accepted instead of starting a second shutdown. The first event is ignored to keep the
    // window standing while ShutDown does its work.
    if (shuttingDown_) return event->accept();
    shuttingDown_ = true;
    event->ignore();
    game_.ShutDown();
}

// A double-click on the status bar redraws the whole table.
bool FrmMain::eventFilter(QObject* watched, QEvent* event) {
    // The watched object is not checked: the constructor installs this filter on the status bar
    // and its label, and a double-click on anything else given the filter would redraw the table
    // as well.
    if (event->type() == QEvent::MouseButtonDblClick) {
        RedrawAll();
        RefreshRulesPanel();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace kurpalotti
