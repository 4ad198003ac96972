// The layer above the table's pictures on which cards glide from pile to pile. It is shown only
// while cards are on their way and covers only the stretch of table they cross; each frame
// repaints at once (the game's pause holds the thread) and only the squares a card left or
// entered. Cards are drawn from the card drawer's cells, as the pictures draw them.
#pragma once

#include <QRect>
#include <QRegion>
#include <QWidget>

#include "view/glide.h"

namespace kurpalotti {

class CardDrawer;
class TableWidget;

class GlideLayer : public QWidget {
    Q_OBJECT
public:
    GlideLayer(TableWidget* table, CardDrawer& cards);

    // The cards to glide during the next pause; nothing is shown yet.
    void Prepare(const Glide& glide);
    // Whether a glide is prepared or under way.
    bool Busy() const { return glide_.count > 0; }
    // Shows the cards `t` (0..1) of the way along, painted before it returns.
    void ShowAt(double t);
    // The glide is over: the layer hides and forgets it.
    void Stop();

    double progress() const { return t_; }
    const Glide& glide() const { return glide_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the card of `flight` stands at `t`, in the layer's pixels (its full-width cell).
    QRect CardRect(const Flight& flight, double t) const;
    // The stretch of the table every card crosses, in the table widget's pixels.
    QRect Span() const;

    TableWidget* table_;
    CardDrawer& cards_;
    Glide glide_;
    double t_ = 0;
};

}  // namespace kurpalotti
