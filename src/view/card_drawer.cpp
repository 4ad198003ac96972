#include "view/card_drawer.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QtGlobal>

#include "files/safe_file.h"

namespace kurpalotti {

namespace {

constexpr QRectF kCardRect(0, 0, CardDrawer::kCardWidth, CardDrawer::kCardHeight);
constexpr qreal kCorner = 5;
// Debian's decks are under 2 MB; a file many times that size is no deck.
constexpr std::size_t kLargestDeck = 64u << 20;

QPainterPath CardOutline(qreal inset = 0) {
    QPainterPath path;
    path.addRoundedRect(kCardRect.adjusted(inset, inset, -inset, -inset), kCorner, kCorner);
    return path;
}

}  // namespace

QString CardDrawer::InstalledDeckPath() {
    return QStringLiteral("/usr/share/aisleriot/cards/tango.svgz");
}

QString CardDrawer::DefaultDeckPath() {
    const QString fromEnvironment = qEnvironmentVariable("KURPALOTTI_CARD_DECK");
    return fromEnvironment.isEmpty() ? InstalledDeckPath() : fromEnvironment;
}

CardDrawer::CardDrawer(QString deckPath) : deckPath_(std::move(deckPath)) {}
CardDrawer::~CardDrawer() = default;

bool CardDrawer::Prepare(std::int32_t& width, std::int32_t& height) {
    // The path may come from the environment: only a plain file of a deck's size is read, never
    // a FIFO or a device.
    files::ReadResult deck =
        files::ReadWhole(QFile::encodeName(deckPath_).toStdString(), kLargestDeck);
    if (deck.status != files::ReadStatus::Ok) return false;
    deckBytes_ = QByteArray::fromStdString(deck.bytes);
    // A deck is a gzip-compressed SVG (or a plain one): anything else is no deck at all.
    const bool gzip = deckBytes_.startsWith("\x1f\x8b");
    if (!gzip && !deckBytes_.left(4096).contains("<svg")) {
        deckBytes_.clear();
        return false;
    }
    width = kCardWidth;
    height = kCardHeight;
    return true;
}

void CardDrawer::Release() {
    cache_.clear();
    svg_.reset();
    deckBytes_.clear();
}

QString CardDrawer::ElementId(int card) {
    static const char* const kSuits[4] = {"club", "diamond", "heart", "spade"};
    static const char* const kFaces[3] = {"jack", "queen", "king"};
    const int rank = card / 4 + 1;
    const QString name = rank <= 10 ? QString::number(rank) : QString(kFaces[rank - 11]);
    return QStringLiteral("%1_%2").arg(kSuits[card % 4], name);
}

void CardDrawer::Draw(QPainter& painter, int x, int y, int card, CellMode mode) {
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.drawPixmap(x, y, Cell(card, mode, dpr));
}

QPixmap CardDrawer::Cell(int card, CellMode mode, qreal dpr) {
    // A table shown at another scale needs its cells drawn afresh: the old size is let go, so
    // resizing the window never piles up cells of every size it passed through.
    if (dpr != cacheRatio_) {
        cache_.clear();
        cacheRatio_ = dpr;
    }
    const QString key = QStringLiteral("%1/%2/%3").arg(static_cast<int>(mode)).arg(card).arg(dpr);
    auto it = cache_.constFind(key);
    if (it != cache_.constEnd()) return *it;
    QPixmap pixmap = Render(card, mode, dpr);
    cache_.insert(key, pixmap);
    return pixmap;
}

bool CardDrawer::EnsureParsed() {
    if (svg_) return true;
    if (parseFailed_) return false;
    auto renderer = std::make_unique<QSvgRenderer>(deckBytes_);
    if (!renderer->isValid()) {
        parseFailed_ = true;
        return false;
    }
    svg_ = std::move(renderer);
    return true;
}

QPixmap CardDrawer::Render(int card, CellMode mode, qreal dpr) {
    ++cellsRendered_;
    QPixmap pixmap(qRound(kCardWidth * dpr), qRound(kCardHeight * dpr));
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (mode) {
        case CellMode::Face:
            RenderFace(painter, card);
            break;
        case CellMode::Back:
            RenderBack(painter, card);
            break;
        case CellMode::HighlightedFace:
            // The refused card: its face with the colours turned, unmistakable at a glance.
            RenderFace(painter, card);
            painter.setCompositionMode(QPainter::CompositionMode_Difference);
            painter.fillPath(CardOutline(0.5), Qt::white);
            break;
        case CellMode::LatestFace:
        case CellMode::LatestBack:
            // The latest play: a golden frame inside the card's edge, its face or back untouched
            // within.
            if (mode == CellMode::LatestFace)
                RenderFace(painter, card);
            else
                RenderBack(painter, card);
            painter.setPen(QPen(QColor(255, 200, 0), 3));
            painter.drawPath(CardOutline(1.5));
            break;
        case CellMode::EmptyPlace:
            // An empty Deck or Trash: a pale rounded outline.
            painter.setPen(QPen(QColor(210, 240, 210), 2));
            painter.drawPath(CardOutline(1));
            break;
        case CellMode::EmptyTablePlace: {
            // An empty TablePile: a dashed outline with a ring, so the trick's place is clear.
            painter.setPen(QPen(QColor(250, 230, 120), 2, Qt::DashLine));
            painter.drawPath(CardOutline(1));
            painter.drawEllipse(kCardRect.center(), 18, 18);
            break;
        }
    }
    return pixmap;
}

void CardDrawer::RenderFace(QPainter& painter, int card) {
    if (card >= 0 && card < 52 && EnsureParsed()) {
        const QString id = ElementId(card);
        if (svg_->elementExists(id)) {
            svg_->render(&painter, id, kCardRect);
            return;
        }
    }
    // The deck lacks the card: a plain face that still names rank and suit, so play goes on.
    static const char* const kRanks[13] = {"A", "2", "3",  "4", "5", "6", "7",
                                           "8", "9", "10", "J", "Q", "K"};
    static const char16_t kSuits[4] = {u'\u2663', u'\u2666', u'\u2665', u'\u2660'};
    painter.fillPath(CardOutline(0.5), Qt::white);
    painter.setPen(card % 4 == 1 || card % 4 == 2 ? QColor(204, 0, 0) : QColor(Qt::black));
    painter.drawPath(CardOutline(0.5));
    const int c = card >= 0 && card < 52 ? card : 0;
    painter.drawText(kCardRect, Qt::AlignCenter,
                     QString::fromLatin1(kRanks[c / 4]) + QChar(kSuits[c % 4]));
}

// Designs 53 and 54 are the deck's blue and red backs; every other number gets one of our own
// patterned backs, so any stored CardBack shows some back.
void CardDrawer::RenderBack(QPainter& painter, int design) {
    const char* deckBack = design == 54 ? "back" : design == 53 ? "back_alternative" : nullptr;
    if (deckBack && EnsureParsed() && svg_->elementExists(deckBack)) {
        svg_->render(&painter, deckBack, kCardRect);
        return;
    }
    static const QColor kColours[] = {QColor(164, 0, 0),   QColor(32, 74, 135), QColor(78, 154, 6),
                                      QColor(92, 53, 102), QColor(206, 92, 0),  QColor(46, 52, 54)};
    const QColor colour = kColours[static_cast<unsigned>(design) % std::size(kColours)];
    painter.fillPath(CardOutline(0.5), Qt::white);
    painter.fillPath(CardOutline(4), colour);
    painter.setClipPath(CardOutline(4));
    painter.setPen(QPen(colour.lighter(150), 1.5));
    const Qt::BrushStyle styles[] = {Qt::DiagCrossPattern, Qt::CrossPattern, Qt::BDiagPattern};
    painter.fillRect(kCardRect, QBrush(colour.lighter(140),
                                       styles[static_cast<unsigned>(design) % std::size(styles)]));
    painter.setClipping(false);
    painter.setPen(QPen(QColor(136, 138, 133), 1));
    painter.drawPath(CardOutline(0.5));
}

}  // namespace kurpalotti
