// Our card drawer: faces and the two backs come from Debian's SVG card deck (gnome-cards-data),
// further back designs, the highlighted face and the two empty-place markers are drawn here.
// Every cell is rendered once per (what, device pixel ratio) and then drawn as a pixmap.
#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>
#include <cstdint>
#include <memory>

#include "view/pile_drawing.h"

class QPainter;
class QSvgRenderer;

namespace kurpalotti {

class CardDrawer {
public:
    static constexpr int kCardWidth = 71;
    static constexpr int kCardHeight = 96;
    // The deck that gnome-cards-data installs.
    static QString InstalledDeckPath();
    // The installed deck, unless KURPALOTTI_CARD_DECK names another.
    static QString DefaultDeckPath();

    explicit CardDrawer(QString deckPath = DefaultDeckPath());
    ~CardDrawer();

    // Checks that the deck can be read and reports the card size; false when it cannot. The SVG
    // itself is parsed at the first face or back drawn, after the window is on screen.
    bool Prepare(std::int32_t& width, std::int32_t& height);
    // Draws one cell with its top-left corner at (x, y): a face or a highlighted face of `card`
    // 0..51, a back of design `card`, or an empty place's marker.
    void Draw(QPainter& painter, int x, int y, int card, CellMode mode);
    // The cell Draw would draw for a painter on a device of `dpr` device pixels per card pixel.
    QPixmap CellPixmap(int card, CellMode mode, qreal dpr) { return Cell(card, mode, dpr); }
    // Lets go of the deck and every cell drawn from it.
    void Release();

    // The deck's element for a card 0..51, e.g. "spade_queen".
    static QString ElementId(int card);

    // How many cells have been rendered so far (each a drawing of the deck's vector art, the
    // costly part of a draw), and how many are kept for the next draws: the window's tests read
    // them to see that a resize renders nothing until it settles and then keeps one size only.
    int cellsRendered() const { return cellsRendered_; }
    int cellsKept() const { return static_cast<int>(cache_.size()); }

private:
    QPixmap Cell(int card, CellMode mode, qreal dpr);
    QPixmap Render(int card, CellMode mode, qreal dpr);
    void RenderFace(QPainter& painter, int card);
    void RenderBack(QPainter& painter, int design);
    bool EnsureParsed();

    QString deckPath_;
    QByteArray deckBytes_;
    std::unique_ptr<QSvgRenderer> svg_;
    bool parseFailed_ = false;
    QHash<QString, QPixmap> cache_;
    qreal cacheRatio_ = 0;  // the device pixels per card pixel the cache's cells were drawn at
    int cellsRendered_ = 0;
};

}  // namespace kurpalotti
