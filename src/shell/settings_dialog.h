// The settings dialog: seat names and speed, and the rules shown but not changeable here.
// OK hands the values to the game, which shows the new names and saves every setting.
#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSlider;

namespace kurpalotti {

class Game;
class TableView;

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    SettingsDialog(Game& game, TableView& view, QWidget* parent);

    QComboBox* gameTypeList() const { return cboGameType_; }
    QCheckBox* royalsCanOpenBox() const { return chkRoyalsCanOpen_; }
    QCheckBox* only10sBox() const { return chkOnly10s_; }
    QCheckBox* deucesWildBox() const { return chkDeucesWild_; }
    QLineEdit* nameBox(int seat) const { return txtName_[seat]; }
    QSlider* speedSlider() const { return sldSpeed_; }

    void accept() override;  // the OK steps

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyPresets(int gameType);

    Game& game_;
    TableView& view_;
    QComboBox* cboGameType_ = nullptr;
    QCheckBox* chkRoyalsCanOpen_ = nullptr;
    QCheckBox* chkOnly10s_ = nullptr;
    QCheckBox* chkDeucesWild_ = nullptr;
    std::array<QLineEdit*, 4> txtName_{};
    QSlider* sldSpeed_ = nullptr;
};

}  // namespace kurpalotti
