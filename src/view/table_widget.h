// The green table: the seven pile pictures, the four seat labels and the action button, at
// their places. It carries out what the game asks of the table's look; the status bar and the
// menus belong to the main window.
#pragma once

#include <QWidget>
#include <array>

#include "game/game_state.h"

class QLabel;
class QPushButton;

namespace kurpalotti {

class CardDrawer;
class PilePicture;

class TableWidget : public QWidget {
    Q_OBJECT
public:
    TableWidget(const GameState& state, CardDrawer& cards, QWidget* parent = nullptr);

    // Redraws picture `index` from its pile: cards, size, place, tooltip, and the seat's label.
    void DrawPile(int index);
    // Names the seats, shows the labels of seats holding cards, emphasises the seat to move.
    void UpdatePlayerLabels();
    // The hand of the seat to move, the Deck and the TablePile, enabled or disabled together.
    void SetPicturesEnabled(bool enabled);
    void SetTrashVisible(bool visible);
    void SetActionButton(const QString& caption, bool visible);
    void FocusHand();

    PilePicture* picture(int index) const { return pictures_[index]; }
    QLabel* label(int seat) const { return labels_[seat]; }
    QPushButton* actionButton() const { return action_; }

signals:
    // A press of the primary button on the hand's card in slot `position`, or (position 0) on
    // the Deck or the TablePile; other presses mean nothing to the game and are not passed on.
    void pileClicked(int index, int position);
    void pileKeyTyped(int index, const QString& text);
    void actionClicked();

private:
    void OnPicturePressed(int index, Qt::MouseButton button, int x);

    const GameState& state_;
    CardDrawer& cards_;
    std::array<PilePicture*, kPileCount> pictures_{};
    std::array<QLabel*, kSeats> labels_{};
    QPushButton* action_ = nullptr;
};

}  // namespace kurpalotti
