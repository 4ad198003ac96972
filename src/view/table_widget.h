// The green table: the seven pile pictures, the four seat labels and the action button, at
// their places. It carries out what the game asks of the table's look; the status bar and the
// menus belong to the main window.
//
// Every place is worked out on the table of 569 by 465 pixels the game was laid out for, and
// the whole table is then shown at the largest scale that fits the widget, centred on the green:
// pictures, cards (drawn afresh at the scale, sharp), labels, the button and the
// debug view's rules panel alike. At the table's own size the scale is 1 and every pixel is
// where the layout puts it. While the window's size keeps changing (an edge dragged) the
// pictures show stretched copies of their last images, and the cards are drawn afresh once the
// size has rested for a moment.
#pragma once

#include <QPointF>
#include <QRect>
#include <QTimer>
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
    // The hand's card the keyboard is on (Left and Right move it, Space selects it), or -1 when
    // the hand is empty.
    int focusedSlot() const { return focusedSlot_; }
    // The latest move in words above the trick (empty: no line), and the cards it laid, bottom
    // first, framed on the trick while they lie on top of it.
    void ShowLatestMove(const QString& caption, std::vector<Card> cards);
    QLabel* caption() const { return caption_; }
    // The cards following the pointer while the human drags them: shown only during a drag.
    PilePicture* dragged() const { return dragged_; }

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
    // The scale the pictures' cards were last drawn at: behind scale() only while a resize has
    // not yet rested for kSettleMs.
    qreal drawnScale() const { return drawnScale_; }
    static constexpr int kSettleMs = 150;
    // How long the size must rest, kSettleMs unless a test must keep a drag going on a machine
    // too slow to bring each new size within it; a rest already begun starts again.
    void SetSettleTime(int ms);
    // Draws every picture afresh at the scale the table is shown at, as the end of a resize does.
    void DrawSharp();

    PilePicture* picture(int index) const { return pictures_[index]; }
    // Every card of the trick spread out over the table, shown while the pointer rests on the
    // TablePile or a button is held down on it, and the trick holds more than the four cards its
    // picture shows.
    PilePicture* wholeTrick() const { return wholeTrick_; }
    QLabel* label(int seat) const { return labels_[seat]; }
    QPushButton* actionButton() const { return action_; }
    GlideLayer* glideLayer() const { return glide_; }

signals:
    // A press of the primary button on the hand's card in slot `position`, or (position 0) on
    // the Deck or the TablePile; other presses mean nothing to the game and are not passed on.
    void pileClicked(int index, int position);
    void pileKeyTyped(int index, const QString& text);
    // The hand's card in slot `position`, or (index kDeck) the Deck's top card, dropped on the
    // trick after a drag.
    void droppedOnTrick(int index, int position);
    void actionClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A press on the trick while its picture is disabled (the computer seats' turns) reaches
    // the table: held down, it shows the whole trick as a press on the enabled picture does.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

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
    // A drag from the hand or the Deck: begun once the pointer has moved far enough with the
    // button held, the cards following it, dropped on the trick or let go anywhere else, or
    // called off with Esc.
    void DragMoved(const QPoint& at);
    void DragReleased(const QPoint& at);
    void CancelDrag();
    // DrawPile; `remember` keeps the drawing it replaces as the one cards leaving start from.
    void Draw(int index, bool remember);
    int LabelWidth(int index) const;
    // Shows, redraws or hides the whole trick as the pointer and the trick stand.
    void ShowWholeTrick();
    QRect Scaled(const QRect& place, bool onTable) const;
    QRect Scaled(const Rect& picture) const;  // a picture's place on the table, on screen
    void PlaceWidget(const Placed& placed);
    void LayOutLabel(int seat);
    // The line of the latest move at its place, cut with "…" where it would run past it.
    void LayOutCaption();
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
    QLabel* caption_ = nullptr;
    QString captionText_;           // the latest move in words, before any cut
    std::vector<Card> latestPlay_;  // the cards it laid on the trick, bottom first
    PilePicture* wholeTrick_ = nullptr;
    bool pointerOnTrick_ = false;
    bool pressOnTrick_ = false;  // the button held down on the trick, enabled or not
    // A press on the hand or the Deck that may become a drag. A press on a card already
    // selected deselects it only once the button is let go without a drag, so that the whole
    // selection can be dragged.
    struct Drag {
        int from = -1;  // 0 the hand, kDeck, or -1: no press to follow
        int slot = -1;
        QPoint pressedAt;  // in the table widget
        bool dragging = false;
        bool clickOnRelease = false;
    };
    Drag drag_;
    QPoint pressedAt_;
    // The keyboard's place: a card of the hand; the mark shows once a key has moved it, until the
    // mouse is used again.
    int focusedSlot_ = 0;
    bool keyboardShown_ = false;
    // Shows the focus mark on the picture that has the keyboard, at the card it is on.
    void ShowFocusMark();
    // Tells a screen reader which cards the action button lays.
    void DescribeAction();
    // A key on the hand, the Deck or the trick that moves or acts on the keyboard's place;
    // true when it was one.
    bool FocusKey(int index, const QKeyEvent& key);  // where the last press on the hand or the Deck was, in the table widget
    PilePicture* dragged_ = nullptr;
    std::vector<Placed> placed_;
    qreal scale_ = 1;
    qreal drawnScale_ = 1;
    QPointF origin_;
    QTimer settle_;  // runs from a resize until the size rests, then draws the cards afresh
};

}  // namespace kurpalotti
