#include "shell/settings_dialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <vector>

#include "ai/levels.h"
#include "game/game.h"
#include "game/table_view.h"
#include "text/catalogue.h"
#include "text/fill_in.h"
#include "text/shown_name.h"
#include "view/card_drawer.h"
#include "view/access_keys.h"
#include "view/fit_captions.h"
#include "view/qt_text.h"

namespace kurpalotti {

namespace {

QLabel* Icon(QStyle::StandardPixmap which, QWidget* parent) {
    auto* icon = new QLabel(parent);
    icon->setPixmap(parent->style()->standardIcon(which).pixmap(32, 32));
    icon->setGeometry(16, 24, 32, 32);
    return icon;
}

QCheckBox* Box(std::string_view caption, int top, QWidget* parent) {
    auto* box = new QCheckBox(ToQt(caption), parent);
    box->setGeometry(64, top, 241, 17);
    return box;
}

// The index of the entry nearest to `value` among `values` (the first of two as near).
int Nearest(std::span<const int> values, int value) {
    int best = 0;
    for (int i = 1; i < static_cast<int>(values.size()); ++i)
        if (std::abs(values[i] - value) < std::abs(values[best] - value)) best = i;
    return best;
}

QString CaptionOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    return {};
}

void SetCaption(QWidget* widget, const QString& caption) {
    if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(caption);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setText(caption);
}

// A card back as a small picture.
QIcon BackPicture(CardDrawer& cards, int design, QSize size) {
    QPixmap card(CardDrawer::kCardWidth, CardDrawer::kCardHeight);
    card.fill(Qt::transparent);
    {
        QPainter painter(&card);
        cards.Draw(painter, 0, 0, design, CellMode::Back);
    }
    return QIcon(card.scaled(size * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// The entry of a level list that shows `level`.
int LevelEntry(ai::Level level) {
    const auto levels = ai::Levels();
    return static_cast<int>(std::find_if(levels.begin(), levels.end(),
                                         [&](const ai::LevelName& l) { return l.level == level; }) -
                            levels.begin());
}

}  // namespace

SettingsDialog::SettingsDialog(Game& game, TableView& view, CardDrawer& cards, QWidget* parent)
    : QDialog(parent), game_(game), view_(view) {
    const GameState& state = game_.state();
    const Texts& texts = game_.texts();
    setWindowTitle(ToQt(texts.settingsCaption));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);
    setFixedSize(337, 455);

    auto* rules = new QGroupBox(ToQt(texts.rulesTitle), this);
    rules->setGeometry(8, 8, 321, 161);
    Icon(QStyle::SP_FileDialogDetailedView, rules);
    auto* typeLabel = new QLabel(ToQt(texts.gameTypeLabel), rules);
    typeLabel->setGeometry(64, 26, 49, 17);
    gameTypeList_ = new QComboBox(rules);
    gameTypeList_->setGeometry(128, 24, 169, gameTypeList_->sizeHint().height());
    gameTypeList_->setAccessibleName(ToQt(texts.gameTypeLabel));
    gameTypeList_->installEventFilter(this);
    typeLabel->setBuddy(gameTypeList_);
    royalsCanOpenBox_ = Box(texts.royalsCanOpenOption, 56, rules);
    only10sBox_ = Box(texts.only10sOption, 74, rules);
    deucesWildBox_ = Box(texts.deucesWildOption, 92, rules);
    auto* speedLabel = new QLabel(ToQt(texts.speedLabel), rules);
    speedLabel->setGeometry(64, 124, 65, 17);
    speedSlider_ = new QSlider(Qt::Horizontal, rules);
    speedSlider_->setGeometry(136, 120, 169, 25);
    speedSlider_->setRange(1, 10);
    speedSlider_->setSingleStep(1);
    speedSlider_->setPageStep(5);
    speedSlider_->setTickPosition(QSlider::TicksBelow);  // its ten positions
    speedSlider_->setTickInterval(1);
    speedSlider_->setAccessibleName(ToQt(texts.speedLabel));
    speedLabel->setBuddy(speedSlider_);

    auto* players = new QGroupBox(ToQt(texts.playerNamesTitle), this);
    players->setGeometry(8, 176, 321, 129);
    Icon(QStyle::SP_DirHomeIcon, players);
    std::array<QLabel*, 4> nameLabels{};
    for (int i = 0; i < 4; ++i) {
        auto* label = nameLabels[i] = new QLabel(ToQt(texts.playerNameLabels[i]), players);
        label->setGeometry(64, 26 + 24 * i, 49, 17);
        nameBoxes_[i] = new QLineEdit(players);
        nameBoxes_[i]->setGeometry(120, 24 + 24 * i, 185, 19);
        nameBoxes_[i]->setAccessibleName(ToQt(texts.playerNameLabels[i]));
        nameBoxes_[i]->installEventFilter(this);
        label->setBuddy(nameBoxes_[i]);
    }

    auto* more = new QGroupBox(ToQt(texts.moreSettingsTitle), this);
    more->setGeometry(8, 312, 321, 105);
    Icon(QStyle::SP_DesktopIcon, more);
    auto* backLabel = new QLabel(ToQt(texts.cardBackLabel), more);
    backLabel->setGeometry(64, 26, 65, 17);
    cardBackList_ = new QComboBox(more);
    cardBackList_->setIconSize(QSize(18, 24));
    for (std::size_t i = 0; i < std::size(kCardBacks); ++i) {
        cardBackList_->addItem(BackPicture(cards, kCardBacks[i], cardBackList_->iconSize()),
                               QString());
        // A picture only on screen; its name for a screen reader and under the pointer.
        const QString name = ToQt(texts.cardBackNames[i]);
        cardBackList_->setItemData(static_cast<int>(i), name, Qt::AccessibleTextRole);
        cardBackList_->setItemData(static_cast<int>(i), name, Qt::ToolTipRole);
    }
    cardBackList_->setGeometry(136, 20, 72, 30);
    cardBackList_->setAccessibleName(ToQt(texts.cardBackLabel));
    backLabel->setBuddy(cardBackList_);
    soundBox_ = new QCheckBox(ToQt(texts.soundOption), more);
    soundBox_->setGeometry(224, 26, 81, 17);
    auto* languageLabel = new QLabel(ToQt(texts.languageLabel), more);
    languageLabel->setGeometry(64, 56, 97, 17);
    languageList_ = new QComboBox(more);
    for (std::string_view name : texts.languageNames)
        languageList_->addItem(ToQt(name));
    languageList_->setGeometry(168, 54, 137, languageList_->sizeHint().height());
    languageList_->setAccessibleName(ToQt(texts.languageLabel));
    languageLabel->setBuddy(languageList_);
    animatedCardsBox_ = new QCheckBox(ToQt(texts.animatedCardsOption), more);
    animatedCardsBox_->setGeometry(64, 82, 241, 17);

    auto* ok = new QPushButton(ToQt(texts.ok), this);
    ok->setGeometry(176, 424, 73, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &SettingsDialog::accept);
    auto* cancel = new QPushButton(ToQt(texts.cancel), this);
    cancel->setGeometry(256, 424, 73, 25);
    connect(cancel, &QPushButton::clicked, this, &SettingsDialog::reject);

    // Load: the list, then its presets, then the values in memory over them.
    for (std::string_view type : texts.gameTypes)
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
    // A stored back that is none of the list's shows as the nearest; left so, it stays stored.
    shownCardBack_ = Nearest(kCardBacks, state.frame.CardBack);
    cardBackList_->setCurrentIndex(shownCardBack_);
    soundBox_->setChecked(state.frame.Sound);
    animatedCardsBox_->setChecked(state.frame.AnimatedCards);
    // Any Language but English reads Finnish, and shows as Suomi.
    languageList_->setCurrentIndex(state.frame.Language == kLanguageEnglish ? 1 : 0);

    // The keyboard goes through the dialog as it reads, each level list right after its seat's
    // name, and every caption has an access key of its own.
    const std::vector<QWidget*> order = {
        gameTypeList_, royalsCanOpenBox_, only10sBox_,   deucesWildBox_, speedSlider_,
        nameBoxes_[0], nameBoxes_[1],     levelLists_[0], nameBoxes_[2], levelLists_[1],
        nameBoxes_[3], levelLists_[2],    cardBackList_,  soundBox_,     languageList_,
        animatedCardsBox_, ok, cancel};
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    const std::vector<QWidget*> captioned = {
        typeLabel,     royalsCanOpenBox_, only10sBox_, deucesWildBox_, speedLabel,
        nameLabels[0], nameLabels[1],     nameLabels[2], nameLabels[3], backLabel,
        soundBox_,     languageLabel,     animatedCardsBox_, ok,        cancel};
    QStringList captions;
    for (QWidget* widget : captioned)
        captions << CaptionOf(widget);
    const QStringList keyed = WithAccessKeys(captions);
    for (std::size_t i = 0; i < captioned.size(); ++i)
        SetCaption(captioned[i], keyed[static_cast<qsizetype>(i)]);
    FitCaptions(this);

    // The slider's ends named under them, where the fitting left the slider.
    const QRect slider = speedSlider_->geometry();
    auto* slow = new QLabel(ToQt(texts.speedSlow), rules);
    slow->adjustSize();
    slow->move(slider.left(), slider.bottom() + 1);
    auto* fast = new QLabel(ToQt(texts.speedFast), rules);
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
        // Weakest first, as the levels are listed; the entries are not in the stored order.
        for (const ai::LevelName& level : ai::Levels())
            list->addItem(ToQt(texts.levelNames[static_cast<std::size_t>(level.level)]));
        const QRect name = nameBoxes_[seat]->geometry();
        list->setGeometry(name.right() + 1 + 8, name.top() - 1, list->sizeHint().width(),
                          name.height() + 2);
        // A stored level the list has no entry for shows as the level it plays at.
        levelsShown_[seat - 1] = LevelEntry(ai::LevelOf(state.frame.AI[seat]));
        list->setCurrentIndex(levelsShown_[seat - 1]);
        list->setAccessibleName(ToQt(FillIn(texts.levelOfSeat, ShownName(state.pileTitles[seat]))));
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
    return static_cast<std::int16_t>(ai::Levels()[static_cast<std::size_t>(chosen)].level);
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
    const Texts& texts = game_.texts();
    // A Language that reads as Finnish stays as stored while Suomi stays chosen.
    const std::int16_t language = languageList_->currentIndex() == 1         ? kLanguageEnglish
                                  : state.frame.Language == kLanguageEnglish ? kLanguageFinnish
                                                                             : state.frame.Language;
    const int type = gameTypeList_->currentIndex();
    // Asked in the language chosen, which the game speaks from this OK on.
    if (type != state.rules.GameType && !game_.ConfirmNewGameType(TextsFor(language)))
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
    if (cardBackList_->currentIndex() != shownCardBack_)
        settings.frame.CardBack =
            static_cast<std::int16_t>(kCardBacks[cardBackList_->currentIndex()]);
    settings.frame.Sound = soundBox_->isChecked();
    settings.frame.AnimatedCards = animatedCardsBox_->isChecked();
    if (TextsFor(language).defaultSeatNames != texts.defaultSeatNames)
        // A seat still called by its default name takes the new language's default.
        for (int i = 0; i < 4; ++i)
            if (settings.names[i] == texts.defaultSeatNames[i])
                settings.names[i] = TextsFor(language).defaultSeatNames[i];
    settings.frame.Language = language;
    for (int seat = 1; seat < 4; ++seat)
        settings.frame.AI[seat] = ChosenLevel(seat);
    game_.ApplySettings(settings);
    QDialog::accept();
}

// A name box selects its whole text when it gets the focus, so typing replaces the old name. A
// key pressed in the game-type list applies its presets again, before the list moves.
bool SettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == gameTypeList_ && event->type() == QEvent::KeyPress)
        ApplyPresets(gameTypeList_->currentIndex());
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
