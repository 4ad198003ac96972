// One pile's picture on the table. It keeps the image last drawn into it, so the window
// repaints it without asking the game, and it passes the human's presses and keys on.
#pragma once

#include <QPixmap>
#include <QWidget>

#include "view/pile_drawing.h"
#include "view/pile_reading.h"

namespace kurpalotti {

class CardDrawer;

class PilePicture : public QWidget {
    Q_OBJECT
public:
    PilePicture(int index, QWidget* parent);

    int index() const { return index_; }
    // The image last drawn, as the window shows it.
    const QPixmap& image() const { return image_; }
    // Takes the drawing's tooltip, stands at `shownAt` and draws the drawing's cells into a fresh
    // image at `drawnScale`, shown at `scale`: the cards are sharp where the two are the same.
    void Show(const PileDrawing& drawing, CardDrawer& cards, const QRect& shownAt, qreal scale,
              qreal drawnScale);
    // Stands at `shownAt` and shows the image it has at `scale`, a scaled copy of it where the
    // image was drawn at another scale: the window's drag draws so, rendering no card.
    void ShowAt(const QRect& shownAt, qreal scale);
    // Where the keyboard is on this picture, in the table's own pixels within the picture (a
    // card of the hand, or the whole picture); drawn over the cards at the picture's scale. A
    // null rectangle draws none.
    void SetFocusMark(const QRect& mark);
    QRect focusMark() const { return focusMark_; }

    // What a screen reader reads of the picture: its name, and the cards it names. A change is
    // told to the reader: the name, a card selected or let go, cards come or gone.
    void SetReading(PileReading reading);
    const PileReading& reading() const { return reading_; }
    // Where the card of reading id `id` stands in the reading now; -1 once it has gone.
    int SlotOf(int id) const;
    // The hand's card the keyboard is on (-1: none); the reader hears it when it moves while
    // the hand has the keyboard.
    void SetFocusedCard(int slot);
    int focusedCard() const { return focusedCard_; }
    // Where card `i` of the reading shows, in the picture's own pixels: a hand's card at its
    // place in the fan, the trick's top cards where they lie; the whole picture for a card under
    // others.
    QRect CardPlace(int i) const;
    // A screen reader's press on card `i` of the reading (-1: on the picture itself), taken as
    // a click there would be.
    void Activate(int i);

signals:
    void activated(int index, int position);

    void pressed(int index, Qt::MouseButton button, int x);
    void keyTyped(int index, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int index_;
    QPixmap image_;
    QRect focusMark_;
    PileReading reading_;
    int focusedCard_ = -1;
    // The drawing's card cells in the table's pixels, in drawing order.
    std::vector<QRect> cells_;
    qreal scale_ = 1;       // the scale the picture is shown at
    qreal drawnScale_ = 1;  // the scale its image was drawn at
};

}  // namespace kurpalotti
