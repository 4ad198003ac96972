#include "view/pile_picture.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <utility>

#include "view/card_drawer.h"
#include "view/pile_accessible.h"

namespace kurpalotti {

PilePicture::PilePicture(int index, QWidget* parent) : QWidget(parent), index_(index) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(index == 0 ? Qt::StrongFocus : Qt::NoFocus);
}

void PilePicture::ShowAt(const QRect& shownAt, qreal scale) {
    // A hand's formula gives a negative size for an empty hand: nothing is drawn there anyway.
    setGeometry(shownAt.x(), shownAt.y(), std::max(0, shownAt.width()),
                std::max(0, shownAt.height()));
    if (scale == scale_) return;
    scale_ = scale;
    update();
}

void PilePicture::Show(const PileDrawing& drawing, CardDrawer& cards, const QRect& shownAt,
                       qreal scale, qreal drawnScale) {
    setGeometry(shownAt.x(), shownAt.y(), std::max(0, shownAt.width()),
                std::max(0, shownAt.height()));
    const QString tooltip = QString::fromStdString(drawing.tooltip);
    setToolTip(tooltip);
    // A pile the table reads out is named by its reading; the others by their tooltips.
    if (reading_.name.empty() && accessibleName() != tooltip) setAccessibleName(tooltip);

    // The image holds the drawing in the table's own pixels, at as many device pixels as the
    // scale and the screen give each of them: the card drawer renders each cell at that size.
    scale_ = scale;
    drawnScale_ = drawnScale;
    const Rect& r = drawing.picture;
    const qreal dpr = devicePixelRatioF() * drawnScale;
    QPixmap image(qMax(1, qRound(std::max(0, r.width) * dpr)),
                  qMax(1, qRound(std::max(0, r.height) * dpr)));
    image.setDevicePixelRatio(dpr);
    image.fill(QColor(0, 128, 0));
    QPainter painter(&image);
    for (int i = 0; i < drawing.cellCount; ++i) {
        const Cell& c = drawing.cells[i];
        cards.Draw(painter, c.x, c.y, c.card, c.mode);
    }
    painter.end();
    image_ = std::move(image);
    cells_.clear();
    for (int i = 0; i < drawing.cellCount; ++i)
        cells_.emplace_back(drawing.cells[i].x, drawing.cells[i].y, CardDrawer::kCardWidth,
                            CardDrawer::kCardHeight);
    // Painted at once: the game may sleep right after drawing (a refused card's flash), and
    // the picture must show what was drawn before it does.
    repaint();
}

void PilePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 128, 0));
    // The image's own pixels are the screen's at the scale it was drawn at; at any other it is
    // stretched, smoothly, until the table draws it afresh.
    if (scale_ != drawnScale_) painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(scale_, scale_);
    painter.drawPixmap(0, 0, image_);
    if (focusMark_.isNull()) return;
    // A dark edge and a yellow line inside it: seen on the green and on a white card alike.
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF mark = QRectF(focusMark_).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawRoundedRect(mark, 4, 4);
    painter.setPen(QPen(QColor(255, 230, 0), 1.5));
    painter.drawRoundedRect(mark, 4, 4);
}

void PilePicture::SetFocusMark(const QRect& mark) {
    if (mark == focusMark_) return;
    focusMark_ = mark;
    update();
}

void PilePicture::SetReading(PileReading reading) {
    if (reading == reading_) return;
    PileReading before = std::exchange(reading_, std::move(reading));
    const QString name = QString::fromStdString(reading_.name);
    if (accessibleName() != name) setAccessibleName(name);  // told to the reader
    TellReadingChanged(*this, before);
}

void PilePicture::SetFocusedCard(int slot) {
    if (slot == focusedCard_) return;
    focusedCard_ = slot;
    if (!hasFocus() || slot < 0 || slot >= static_cast<int>(reading_.cards.size())) return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(slot);
    QAccessible::updateAccessibility(&event);
}

int PilePicture::SlotOf(int id) const {
    for (std::size_t i = 0; i < reading_.cards.size(); ++i)
        if (reading_.cards[i].id == id) return static_cast<int>(i);
    return -1;
}

QRect PilePicture::CardPlace(int i) const {
    const QRect whole(0, 0, width(), height());
    const int n = static_cast<int>(cells_.size());
    // The hand's cells are its slots in order; the trick's top card is its last cell.
    const int cell = index_ == 0 ? i : n - 1 - i;
    if (cell < 0 || cell >= n) return whole;
    const QRect& c = cells_[static_cast<std::size_t>(cell)];
    return QRect(qRound(c.x() * scale_), qRound(c.y() * scale_), qRound(c.width() * scale_),
                 qRound(c.height() * scale_)) &
           whole;
}

void PilePicture::Activate(int i) {
    if (!isEnabled()) return;
    emit activated(index_, std::max(i, 0));
}

void PilePicture::mousePressEvent(QMouseEvent* event) {
    // In the table's own pixels, as the fan is laid out.
    emit pressed(index_, event->button(), static_cast<int>(event->position().x() / scale_));
}

void PilePicture::keyPressEvent(QKeyEvent* event) {
    // The key left of 1 acts on the Deck whatever it prints on this layout (§ in Finland, ` in
    // the US and UK, a dead ^ in Germany): X11 reports it as key code 49 on every layout.
    constexpr quint32 kKeyLeftOfOne = 49;
    if (event->nativeScanCode() == kKeyLeftOfOne && event->modifiers() == Qt::NoModifier)
        return emit keyTyped(index_, QStringLiteral("§"));
    if (event->text().isEmpty()) return QWidget::keyPressEvent(event);
    emit keyTyped(index_, event->text());
}

}  // namespace kurpalotti
