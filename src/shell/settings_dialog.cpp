#include "shell/settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "ai/strong_player.h"
#include "game/game.h"
#include "game/table_view.h"
#include "text/catalogue.h"
#include "text/locale.h"
#include "text/shown_name.h"
#include "view/fit_captions.h"

namespace kurpalotti {

namespace {

QString ToQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* Icon(QStyle::StandardPixmap which, QWidget* parent) {
    auto* icon = new QLabel(parent);
    icon->setPixmap(parent->style()->standardIcon(which).pixmap(32, 32));
    icon->setGeometry(16, 24, 32, 32);
    return icon;
}

QCheckBox* Box(std::string_view caption, int top, QWidget* parent) {
    auto* box = new QCheckBox(ToQt(caption), parent);
    box->setGeometry(64, top, 241, 17);
    box->setEnabled(false);  // the rules can be seen here, not changed
    return box;
}

}  // namespace

SettingsDialog::SettingsDialog(Game& game, TableView& view, QWidget* parent)
    : QDialog(parent), game_(game), view_(view) {
    const GameState& state = game_.state();
    setWindowTitle(ToQt(Locale::SettingsCaption));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);
    setFixedSize(337, 343);

    auto* rules = new QGroupBox(ToQt(Locale::RulesTitle), this);
    rules->setGeometry(8, 8, 321, 161);
    Icon(QStyle::SP_FileDialogDetailedView, rules);
    auto* typeLabel = new QLabel(ToQt(Locale::GameTypeLabel), rules);
    typeLabel->setGeometry(64, 26, 49, 17);
    gameTypeList_ = new QComboBox(rules);
    gameTypeList_->setGeometry(128, 24, 169, gameTypeList_->sizeHint().height());
    gameTypeList_->setEnabled(false);
    royalsCanOpenBox_ = Box(Locale::RoyalsCanOpenOption, 56, rules);
    only10sBox_ = Box(Locale::Only10sOption, 74, rules);
    deucesWildBox_ = Box(Locale::DeucesWildOption, 92, rules);
    auto* speedLabel = new QLabel(ToQt(Locale::SpeedLabel), rules);
    speedLabel->setGeometry(64, 124, 65, 17);
    speedSlider_ = new QSlider(Qt::Horizontal, rules);
    speedSlider_->setGeometry(136, 120, 169, 25);
    speedSlider_->setRange(1, 10);
    speedSlider_->setSingleStep(1);
    speedSlider_->setPageStep(5);
    speedSlider_->setTickPosition(QSlider::TicksBelow);  // its ten positions
    speedSlider_->setTickInterval(1);
    speedSlider_->setAccessibleName(ToQt(Locale::SpeedLabel));

    auto* players = new QGroupBox(ToQt(Locale::PlayerNamesTitle), this);
    players->setGeometry(8, 176, 321, 129);
    Icon(QStyle::SP_DirHomeIcon, players);
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(ToQt(Locale::PlayerNameLabels[i]), players);
        label->setGeometry(64, 26 + 24 * i, 49, 17);
        nameBoxes_[i] = new QLineEdit(players);
        nameBoxes_[i]->setGeometry(120, 24 + 24 * i, 185, 19);
        nameBoxes_[i]->setAccessibleName(ToQt(Locale::PlayerNameLabels[i]));
        nameBoxes_[i]->installEventFilter(this);
        label->setBuddy(nameBoxes_[i]);
    }

    auto* ok = new QPushButton(ToQt(Locale::Ok), this);
    ok->setGeometry(176, 312, 73, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &SettingsDialog::accept);
    auto* cancel = new QPushButton(ToQt(Locale::Cancel), this);
    cancel->setGeometry(256, 312, 73, 25);
    connect(cancel, &QPushButton::clicked, this, &SettingsDialog::reject);

    // Load: the list, then its presets, then the values in memory over them.
    for (std::string_view type : Locale::GameTypes)
        gameTypeList_->addItem(ToQt(type));
    connect(gameTypeList_, &QComboBox::currentIndexChanged, this, &SettingsDialog::ApplyPresets);
    const int type = state.rules.GameType;
    gameTypeList_->setCurrentIndex(type >= 0 && type <= 2 ? type : -1);
    only10sBox_->setChecked(state.rules.Only10s);
    deucesWildBox_->setChecked(state.rules.DeucesWild);
    royalsCanOpenBox_->setChecked(state.rules.RoyalsCanOpen);
    for (int i = 0; i < 4; ++i)
        // A long name shows in part; left unedited, OK keeps the whole name as it is stored.
        nameBoxes_[i]->setText(QString::fromStdString(ShownName(state.pileTitles[i])));
    speedSlider_->setValue(state.frame.Speed);  // the slider keeps an out-of-range speed in 1..10
    AddLevelLists(players);
    FitCaptions(this);

    // The slider's ends named under them, where the fitting left the slider.
    const QRect slider = speedSlider_->geometry();
    auto* slow = new QLabel(ToQt(Locale::SpeedSlow), rules);
    slow->adjustSize();
    slow->move(slider.left(), slider.bottom() + 1);
    auto* fast = new QLabel(ToQt(Locale::SpeedFast), rules);
    fast->adjustSize();
    fast->move(slider.right() + 1 - fast->width(), slider.bottom() + 1);
}

// A level list beside the name of each computer seat. The names' frame widens to hold them,
// and what keeps to the dialog's right margin keeps to it: the frames widen, the buttons move
// along, and the dialog grows by as much.
void SettingsDialog::AddLevelLists(QGroupBox* players) {
    const GameState& state = game_.state();
    const Texts& texts = TextsFor(state.frame.Language);
    const int oldRight = players->width() - (nameBoxes_[0]->geometry().right() + 1);
    int right = 0;
    for (int seat = 1; seat < 4; ++seat) {
        auto* list = new QComboBox(players);
        for (std::string_view name : texts.levelNames)
            list->addItem(ToQt(name));
        const QRect name = nameBoxes_[seat]->geometry();
        list->setGeometry(name.right() + 1 + 8, name.top() - 1, list->sizeHint().width(),
                          name.height() + 2);
        // A stored level the list has no entry for shows as the level it plays at.
        levelsShown_[seat - 1] = static_cast<int>(ai::LevelOf(state.frame.AI[seat]));
        list->setCurrentIndex(levelsShown_[seat - 1]);
        list->setAccessibleName(ToQt(texts.levelLabel) + u' ' + ToQt(texts.defaultSeatNames[seat]));
        levelLists_[seat - 1] = list;
        right = std::max(right, list->geometry().right() + 1);
    }
    const int growth = right + oldRight - players->width();
    if (growth <= 0) return;
    const int margin = width() - (players->geometry().right() + 1);
    std::vector<QWidget*> frames, buttons;
    for (QObject* object : children()) {
        auto* control = qobject_cast<QWidget*>(object);
        if (!control || control->isWindow()) continue;
        const bool atMargin = control->geometry().right() + 1 + margin == width();
        if (atMargin && qobject_cast<QGroupBox*>(control)) frames.push_back(control);
        if (qobject_cast<QPushButton*>(control)) buttons.push_back(control);
    }
    for (QWidget* frame : frames)
        frame->resize(frame->width() + growth, frame->height());
    // The row of buttons that ends at the margin moves along as one.
    const auto atMargin = [&](QWidget* b) { return b->geometry().right() + 1 + margin == width(); };
    if (const auto last = std::find_if(buttons.begin(), buttons.end(), atMargin);
        last != buttons.end()) {
        const int top = (*last)->y();
        for (QWidget* button : buttons)
            if (button->y() == top) button->move(button->x() + growth, button->y());
    }
    setFixedSize(width() + growth, height());
}

// Left as it opened, a list keeps the stored level, whatever number it was.
std::int16_t SettingsDialog::ChosenLevel(int seat) const {
    const int chosen = levelLists_[seat - 1]->currentIndex();
    if (chosen == levelsShown_[seat - 1] || chosen < 0) return game_.state().frame.AI[seat];
    return static_cast<std::int16_t>(chosen);
}

void SettingsDialog::ApplyPresets(int gameType) {
    struct Preset {
        bool royalsCanOpen, only10s, deucesWild;
    };
    static constexpr Preset kPresets[] = {
        {true, false, true}, {false, false, false}, {true, true, true}};
    if (gameType < 0 || gameType > 2) return;
    royalsCanOpenBox_->setChecked(kPresets[gameType].royalsCanOpen);
    only10sBox_->setChecked(kPresets[gameType].only10s);
    deucesWildBox_->setChecked(kPresets[gameType].deucesWild);
}

void SettingsDialog::accept() {
    const GameState& state = game_.state();
    Settings settings = SettingsOf(state);
    const int type = gameTypeList_->currentIndex();
    if (type != state.rules.GameType &&
        !view_.ShowMessage(MessageIcon::Question, MessageButtons::OkCancel, Locale::ConfirmNewGame,
                           Locale::AppTitle))
        return;  // the dialog stays open as it is
    settings.rules.GameType = static_cast<std::int16_t>(type);
    settings.rules.DeucesWild = deucesWildBox_->isChecked();
    settings.rules.Only10s = only10sBox_->isChecked();
    settings.rules.RoyalsCanOpen = royalsCanOpenBox_->isChecked();
    for (int i = 0; i < 4; ++i) {
        // A long name shows in part: left unedited it stays whole, every byte as stored.
        const QString typed = nameBoxes_[i]->text();
        const std::string& stored = state.pileTitles[i];
        settings.names[i] =
            typed == QString::fromStdString(ShownName(stored)) ? stored : typed.toStdString();
    }
    settings.frame.Speed = static_cast<std::int16_t>(speedSlider_->value());
    for (int seat = 1; seat < 4; ++seat)
        settings.frame.AI[seat] = ChosenLevel(seat);
    game_.ApplySettings(settings);
    QDialog::accept();
}

// A name box selects its whole text when it gets the focus, so typing replaces the old name.
bool SettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, box, [box] {
                // The whole text selected, the caret at its start.
                box->setCursorPosition(box->text().size());
                box->cursorBackward(true, box->text().size());
            });
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace kurpalotti
