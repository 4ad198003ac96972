// The settings dialog: seat names and speed, and the rules shown but not changeable here.
// OK hands the values to the game, which shows the new names and saves every setting.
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

class Game;
class TableView;

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    SettingsDialog(Game& game, TableView& view, QWidget* parent);

    QComboBox* gameTypeList() const { return gameTypeList_; }
    QCheckBox* royalsCanOpenBox() const { return royalsCanOpenBox_; }
    QCheckBox* only10sBox() const { return only10sBox_; }
    QCheckBox* deucesWildBox() const { return deucesWildBox_; }
    QLineEdit* nameBox(int seat) const { return nameBoxes_[seat]; }
    QSlider* speedSlider() const { return speedSlider_; }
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
    std::array<QComboBox*, 3> levelLists_{};
    std::array<int, 3> levelsShown_{};  // the entries the lists opened with
};

}  // namespace kurpalotti
