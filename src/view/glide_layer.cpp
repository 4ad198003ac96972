#include "view/glide_layer.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "view/card_drawer.h"
#include "view/table_widget.h"

namespace kurpalotti {

GlideLayer::GlideLayer(TableWidget* table, CardDrawer& cards)
    : QWidget(table), table_(table), cards_(cards) {
    // It never takes a press or a key: what lies beneath stays the player's to use.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void GlideLayer::Prepare(const Glide& glide) {
    Stop();
    glide_ = glide;
}

QRect GlideLayer::CardRect(const Flight& flight, double t) const {
    const CardInFlight c = InFlight(flight, t);
    const qreal scale = table_->scale();
    const QPointF at = table_->origin() + QPointF(c.x, c.y) * scale;
    const QRectF card(at, QSizeF(CardDrawer::kCardWidth * scale, CardDrawer::kCardHeight * scale));
    // A pixel more all round: the card's edges fall between pixels at most scales.
    return card.toAlignedRect().adjusted(-1, -1, 1, 1).translated(-pos());
}

QRect GlideLayer::Span() const {
    const qreal scale = table_->scale();
    QRectF span;
    for (int i = 0; i < glide_.count; ++i)
        for (const Cell& end : {glide_.flights[i].from, glide_.flights[i].to})
            span |= QRectF(table_->origin() + QPointF(end.x, end.y) * scale,
                           QSizeF(CardDrawer::kCardWidth * scale, CardDrawer::kCardHeight * scale));
    return span.toAlignedRect().adjusted(-1, -1, 1, 1);
}

void GlideLayer::ShowAt(double t) {
    if (glide_.count == 0) return;
    QRegion dirty;
    if (isHidden()) {
        // Covers only the cards' way; showing it paints it once.
        setGeometry(Span());
        t_ = t;
        show();
        raise();
        repaint();
        return;
    }
    const QRect span = Span();
    if (span != geometry()) {
        // The table was scaled meanwhile.
        setGeometry(span);
        t_ = t;
        repaint();
        return;
    }
    for (int i = 0; i < glide_.count; ++i) {
        dirty += CardRect(glide_.flights[i], t_);
        dirty += CardRect(glide_.flights[i], t);
    }
    t_ = t;
    repaint(dirty);
}

void GlideLayer::Stop() {
    glide_.count = 0;
    t_ = 0;
    hide();
}

void GlideLayer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal scale = table_->scale();
    // The cells the pictures are drawn from: the same size, so never rendered afresh.
    const qreal ratio = devicePixelRatioF() * scale;
    painter.translate(table_->origin() - QPointF(pos()));
    painter.scale(scale, scale);
    constexpr qreal kHalfWidth = CardDrawer::kCardWidth / 2.0;
    constexpr qreal kHalfHeight = CardDrawer::kCardHeight / 2.0;
    for (int i = 0; i < glide_.count; ++i) {
        const CardInFlight c = InFlight(glide_.flights[i], t_);
        if (c.width <= 0) continue;
        painter.save();
        painter.translate(c.x + kHalfWidth, c.y + kHalfHeight);
        painter.scale(c.width, 1);
        painter.drawPixmap(QPointF(-kHalfWidth, -kHalfHeight),
                           cards_.CellPixmap(c.card, c.mode, ratio));
        painter.restore();
    }
}

}  // namespace kurpalotti
