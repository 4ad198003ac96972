// The green table: the seven pile pictures, the four seat labels and the action button, at
// their places. It carries out what the game asks of the table's look; the status bar and the
// menus belong to the main window.
//
// Every place is worked out on the table of 569 by 465 pixels the game was laid out for, and
// the whole table is then shown at the largest scale that fits the widget, centred on the green:
// pictures, cards (drawn afresh at the scale, never stretched), labels, the button and the
// debug view's rules panel alike. At the table's own size the scale is 1 and every pixel is
// where the layout puts it.
#pragma once

#include <QPointF>
#include <QRect>
#include <QWidget>
#include <array>
#include <vector>

#include "game/game_state.h"
#include "view/pile_drawing.h"

class QLabel;
class QPushButton;

namespace kurpalotti {

class CardDrawer;
class GlideLayer;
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

    // The top n cards of pile `to` have left pile `from`: they glide from where `from` last
    // showed them to where `to` will show them (sorted first when `sorted`), at the next
    // GlideFrame calls, until `to` is drawn.
    void CardsLeave(int from, int to, int n, bool sorted);
    // Whether cards wait to glide or are on their way.
    bool Gliding() const;
    // Shows the cards on their way `t` (0..1) of the way along, painted at once.
    void GlideFrame(double t);

    // Places a widget of the table's own (or a widget inside one) at `place` on the unscaled
    // table, relative to its parent, and keeps it there at every scale, its font scaled too.
    void Place(QWidget* widget, const QRect& place);
    // Places every such widget again, after their captions changed.
    void Refit();

    // The scale the table is shown at, and where its top-left corner lies in the widget.
    qreal scale() const { return scale_; }
    QPointF origin() const { return origin_; }

    PilePicture* picture(int index) const { return pictures_[index]; }
    // Every card of the trick spread out over the table, shown while the pointer rests on the
    // TablePile and the trick holds more than the four cards its picture shows.
    PilePicture* wholeTrick() const { return wholeTrick_; }
    QLabel* label(int seat) const { return labels_[seat]; }
    QPushButton* actionButton() const { return action_; }
    GlideLayer* glideLayer() const { return glide_; }

signals:
    // A press of the primary button on the hand's card in slot `position`, or (position 0) on
    // the Deck or the TablePile; other presses mean nothing to the game and are not passed on.
    void pileClicked(int index, int position);
    void pileKeyTyped(int index, const QString& text);
    void actionClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A widget kept at its place on the unscaled table.
    struct Placed {
        QWidget* widget;
        QRect place;
        qreal pointSize;  // its font's size at scale 1
    };
    // Where a seat's label is tied: its left edge (seats 1, 2) or its right edge (0, 3), and its
    // top, on the unscaled table.
    struct LabelAnchor {
        bool rightAligned;
        int x;
        int top;
    };

    void OnPicturePressed(int index, Qt::MouseButton button, int x);
    // DrawPile; `remember` keeps the drawing it replaces as the one cards leaving start from.
    void Draw(int index, bool remember);
    int LabelWidth(int index) const;
    // Shows, redraws or hides the whole trick as the pointer and the trick stand.
    void ShowWholeTrick();
    QRect Scaled(const QRect& place, bool onTable) const;
    QRect Scaled(const Rect& picture) const;  // a picture's place on the table, on screen
    void PlaceWidget(const Placed& placed);
    void LayOutLabel(int seat);
    // The widest a seat's label may be on the unscaled table, from its anchor to the nearest
    // picture, the button or the table's edge in the direction it grows.
    int LabelRoom(int seat, int height) const;

    const GameState& state_;
    CardDrawer& cards_;
    std::array<PilePicture*, kPileCount> pictures_{};
    std::array<Rect, kPileCount> places_{};  // each picture's place on the unscaled table
    // What each picture shows, and what it showed before its last drawing: where cards that
    // have just left it start their glide.
    std::array<PileDrawing, kPileCount> shown_{};
    std::array<PileDrawing, kPileCount> shownBefore_{};
    GlideLayer* glide_ = nullptr;
    int glideTo_ = -1;  // the pile the cards on their way land on
    std::array<QLabel*, kSeats> labels_{};
    std::array<LabelAnchor, kSeats> anchors_{};
    std::array<QString, kSeats> names_;      // the seats' names as shown, before any cut
    std::array<QString, kSeats> placePrefixes_;  // "1. " for a seat out in first place, or empty
    std::array<bool, kSeats> emphasised_{};  // the seat to move, its label large
    QPushButton* action_ = nullptr;
    PilePicture* wholeTrick_ = nullptr;
    bool pointerOnTrick_ = false;
    std::vector<Placed> placed_;
    qreal scale_ = 1;
    QPointF origin_;
};

}  // namespace kurpalotti
