// The settings dialog: the game type and its rules, speed, seat names, card back, sound and
// language. OK hands the values to the game, which shows them and saves every setting.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QSlider;

namespace kurpalotti {

class CardDrawer;
class Game;
class TableView;

// The card backs the dialog offers: the deck's two, then our patterned ones.
inline constexpr int kCardBacks[] = {54, 53, 55, 56, 57, 58, 59, 60};

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    SettingsDialog(Game& game, TableView& view, CardDrawer& cards, QWidget* parent);

    QComboBox* gameTypeList() const { return gameTypeList_; }
    QCheckBox* royalsCanOpenBox() const { return royalsCanOpenBox_; }
    QCheckBox* only10sBox() const { return only10sBox_; }
    QCheckBox* deucesWildBox() const { return deucesWildBox_; }
    QLineEdit* nameBox(int seat) const { return nameBoxes_[seat]; }
    QSlider* speedSlider() const { return speedSlider_; }
    QComboBox* cardBackList() const { return cardBackList_; }
    QCheckBox* soundBox() const { return soundBox_; }
    QCheckBox* animatedCardsBox() const { return animatedCardsBox_; }
    QComboBox* languageList() const { return languageList_; }
    // The level list of computer seat 1..3.
    QComboBox* levelList(int seat) const { return levelLists_[seat - 1]; }

    void accept() override;  // the OK steps

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyPresets(int gameType);
    void AddLevelLists(QGroupBox* players);
    // The stored level of computer seat 1..3 as its list leaves it.
    std::int16_t ChosenLevel(int seat) const;

    Game& game_;
    TableView& view_;
    QComboBox* gameTypeList_ = nullptr;
    QCheckBox* royalsCanOpenBox_ = nullptr;
    QCheckBox* only10sBox_ = nullptr;
    QCheckBox* deucesWildBox_ = nullptr;
    std::array<QLineEdit*, 4> nameBoxes_{};
    QSlider* speedSlider_ = nullptr;
    QComboBox* cardBackList_ = nullptr;
    int shownCardBack_ = 0;  // the entry shown at the start, nearest the stored back
    QCheckBox* soundBox_ = nullptr;
    QCheckBox* animatedCardsBox_ = nullptr;
    QComboBox* languageList_ = nullptr;
    std::array<QComboBox*, 3> levelLists_{};
    std::array<int, 3> levelsShown_{};  // the entries the lists opened with
};

}  // namespace kurpalotti
