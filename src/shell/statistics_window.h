// The statistics window: for the computer levels in force, and for every other set of levels
// that has deals, a table of how each seat has done, with the human's share of first places as
// a bar. "Nollaa" empties the statistics once the player has confirmed it. Everything in it is
// plain text, the seat names included.
#pragma once

#include <QDialog>
#include <vector>

class QProgressBar;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace kurpalotti {

struct GameState;
class TableView;

namespace saved {
class SavedFiles;
}

class StatisticsWindow : public QDialog {
    Q_OBJECT
public:
    // Message boxes go through `boxes`, as every box of the game does.
    StatisticsWindow(saved::SavedFiles& files, const GameState& state, TableView& boxes,
                     QWidget* parent);

    // One table and one bar for each set of levels shown, those in force first.
    const std::vector<QTableWidget*>& tables() const { return tables_; }
    const std::vector<QProgressBar*>& bars() const { return bars_; }
    QPushButton* resetButton() const { return reset_; }

private:
    void Fill();
    void AskToReset();

    saved::SavedFiles& files_;
    const GameState& state_;
    TableView& boxes_;
    QVBoxLayout* sections_ = nullptr;
    std::vector<QWidget*> shown_;
    std::vector<QTableWidget*> tables_;
    std::vector<QProgressBar*> bars_;
    QPushButton* reset_ = nullptr;
};

}  // namespace kurpalotti
