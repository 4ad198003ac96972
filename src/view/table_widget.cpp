#include "view/table_widget.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "text/catalogue.h"
#include "text/shown_name.h"
#include "view/card_drawer.h"
#include "view/fit_captions.h"
#include "view/glide_layer.h"
#include "view/pile_accessible.h"
#include "view/pile_picture.h"
#include "view/pile_reading.h"
#include "view/qt_text.h"

namespace kurpalotti {

namespace {

// The table the game was laid out for: the client area less the status bar's 20 pixels.
constexpr int kTableWidth = kClientWidth;
constexpr int kTableHeight = kClientHeight - 20;
// Labels keep this far from the table's edges and from what they would run into.
constexpr int kMargin = 8;
constexpr int kGap = 5;
constexpr QRect kActionPlace(220, 304, 129, 33);
// The line of the latest move: above the Deck and the trick, across the table between the
// side seats' hands, below the top seat's.
constexpr QRect kCaptionPlace(89, 157, 391, 18);

}  // namespace

TableWidget::TableWidget(const GameState& state, CardDrawer& cards, QWidget* parent)
    : QWidget(parent), state_(state), cards_(cards) {
    setMinimumSize(kTableWidth, kTableHeight);
    resize(kTableWidth, kTableHeight);
    setAutoFillBackground(true);
    QPalette green = palette();
    green.setColor(QPalette::Window, QColor(0, 128, 0));
    setPalette(green);
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &TableWidget::DrawSharp);

    InstallPileAccessibility();
    for (int i = 0; i < kPileCount; ++i) {
        auto* picture = new PilePicture(i, this);
        places_[i] = kPicturePlaces[i];
        picture->setGeometry(Scaled(places_[i]));
        connect(picture, &PilePicture::pressed, this, &TableWidget::OnPicturePressed);
        // A screen reader's press on a card or a pile: the same as a click there.
        connect(picture, &PilePicture::activated, this, &TableWidget::pileClicked);
        // A key typed on any picture acts as on the hand: the card keys work wherever Tab
        // has taken the keyboard.
        connect(picture, &PilePicture::keyTyped, this,
                [this](int, const QString& text) { emit pileKeyTyped(0, text); });
        pictures_[i] = picture;
    }
    for (int i : {0, kDeck, kTablePile})
        pictures_[i]->setEnabled(false);
    pictures_[kTrash]->hide();

    // Above every pile; the pointer passes through it to the TablePile beneath, which alone
    // decides when it shows.
    wholeTrick_ = new PilePicture(kTablePile, this);
    wholeTrick_->setAttribute(Qt::WA_TransparentForMouseEvents);
    wholeTrick_->setFocusPolicy(Qt::NoFocus);
    wholeTrick_->hide();
    pictures_[kTablePile]->installEventFilter(this);

    dragged_ = new PilePicture(0, this);
    dragged_->setAttribute(Qt::WA_TransparentForMouseEvents);
    dragged_->setFocusPolicy(Qt::NoFocus);
    dragged_->hide();
    for (int i : {0, kDeck})
        pictures_[i]->installEventFilter(this);
    // Tab goes from the hand to the Deck, the trick and the button; a click on the Deck or the
    // trick leaves the keyboard where it was.
    for (int i : {kDeck, kTablePile})
        pictures_[i]->setFocusPolicy(Qt::TabFocus);

    for (int seat = 0; seat < kSeats; ++seat) {
        // The default name sets where a label grows from; the seat's own name follows at once.
        auto* label = new QLabel(ToQt(TextsFor(kLanguageFinnish).defaultSeatNames[seat]), this);
        label->setTextFormat(Qt::PlainText);  // a name is never markup
        label->setAttribute(Qt::WA_TranslucentBackground);
        QFont font = label->font();
        font.setBold(true);
        font.setPointSize(8);
        label->setFont(font);
        label->adjustSize();
        labels_[seat] = label;
    }
    // Seats 0 and 3 grow to the left from their right edge; seat 3's ends as far in from the
    // table's right edge as seat 1's begins from its left.
    anchors_ = {{{true, kLabelPlaces[0].left + labels_[0]->width(), kLabelPlaces[0].top},
                 {false, kLabelPlaces[1].left, kLabelPlaces[1].top},
                 {false, kLabelPlaces[2].left, kLabelPlaces[2].top},
                 {true, kTableWidth - kLabelPlaces[1].left, kLabelPlaces[3].top}}};
    for (int seat = 0; seat < kSeats; ++seat) {
        names_[seat] = labels_[seat]->text();
        LayOutLabel(seat);
    }

    caption_ = new QLabel(this);
    caption_->setTextFormat(Qt::PlainText);  // it carries the players' names
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setAttribute(Qt::WA_TranslucentBackground);
    LayOutCaption();

    // Above everything else on the table while cards glide.
    glide_ = new GlideLayer(this, cards_);

    action_ = new QPushButton(this);
    action_->setDefault(true);
    action_->hide();
    Place(action_, kActionPlace);
    setTabOrder(pictures_[0], pictures_[kDeck]);
    setTabOrder(pictures_[kDeck], pictures_[kTablePile]);
    setTabOrder(pictures_[kTablePile], action_);
    action_->installEventFilter(this);  // Tab from the button
    connect(action_, &QPushButton::clicked, this, &TableWidget::actionClicked);
}

QRect TableWidget::Scaled(const Rect& picture) const {
    return Scaled(QRect(picture.left, picture.top, picture.width, picture.height), true);
}

QRect TableWidget::Scaled(const QRect& place, bool onTable) const {
    const QPointF at = onTable ? origin_ : QPointF();
    return QRect(static_cast<int>(std::lround(at.x() + place.x() * scale_)),
                 static_cast<int>(std::lround(at.y() + place.y() * scale_)),
                 static_cast<int>(std::lround(place.width() * scale_)),
                 static_cast<int>(std::lround(place.height() * scale_)));
}

void TableWidget::Place(QWidget* widget, const QRect& place) {
    placed_.push_back({widget, place, widget->font().pointSizeF()});
    PlaceWidget(placed_.back());
}

void TableWidget::PlaceWidget(const Placed& placed) {
    QFont font = placed.widget->font();
    font.setPointSizeF(placed.pointSize * scale_);
    placed.widget->setFont(font);
    QRect at = Scaled(placed.place, placed.widget->parentWidget() == this);
    // Letters at a scaled size need not be exactly as much wider: a caption still shows whole.
    at.setWidth(std::max(at.width(), CaptionWidth(placed.widget)));
    placed.widget->setGeometry(at);
}

// The largest scale at which the whole table fits, centred; then everything is placed at it.
// Rendering every card afresh from the deck takes far longer than a frame at a large scale, so
// while an edge is dragged the pictures only stretch the images they have (labels, button and
// fonts follow the scale at once), and the cards are drawn afresh when no new size has come for
// kSettleMs. A table not on screen yet has no frames to keep: it is drawn at once.
void TableWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const qreal scale = std::min(width() / qreal(kTableWidth), height() / qreal(kTableHeight));
    const QPointF origin((width() - kTableWidth * scale) / 2,
                         (height() - kTableHeight * scale) / 2);
    if (scale == scale_ && origin == origin_) return;
    scale_ = scale;
    origin_ = origin;
    for (const Placed& placed : placed_)
        PlaceWidget(placed);
    if (!isVisible()) {
        DrawSharp();
    } else {
        for (int i = 0; i < kPileCount; ++i)
            pictures_[i]->ShowAt(Scaled(places_[i]), scale_);
        if (pointerOnTrick_ || pressOnTrick_) ShowWholeTrick();
        if (drawnScale_ != scale_)
            settle_.start();
        else
            settle_.stop();  // back at the scale the cards were drawn at: they are sharp
    }
    for (int seat = 0; seat < kSeats; ++seat)
        LayOutLabel(seat);
    LayOutCaption();
}

void TableWidget::SetSettleTime(int ms) {
    settle_.setInterval(ms);
    if (settle_.isActive()) settle_.start();
}

void TableWidget::DrawSharp() {
    settle_.stop();
    drawnScale_ = scale_;
    for (int i = 0; i < kPileCount; ++i)
        Draw(i, false);
}

int TableWidget::LabelWidth(int index) const {
    return index < kSeats ? static_cast<int>(std::lround(labels_[index]->width() / scale_)) : 0;
}

void TableWidget::DrawPile(int index) {
    Draw(index, true);
    // The cards on their way have landed: the picture shows them where the glide ended.
    if (index == glideTo_) {
        glide_->Stop();
        glideTo_ = -1;
    }
}

void TableWidget::CardsLeave(int from, int to, int n, bool sorted) {
    const Pile& pile = state_.piles[to];
    const int count = CountCards(pile);
    n = std::min(n, count);
    if (n <= 0) return;
    std::array<Card, kPileSlots> cards{};
    std::copy_n(pile.cards.begin() + (count - n), n, cards.begin());
    Pile landing = pile;
    if (sorted) SortPile(landing);
    const PileDrawing where = DrawingOf(state_, to, places_[to], LabelWidth(to), landing);
    glide_->Prepare(PlanGlide(shownBefore_[from], where,
                              std::span<const Card>(cards.data(), static_cast<std::size_t>(n))));
    glideTo_ = to;
}

bool TableWidget::Gliding() const {
    return glide_->Busy();
}

void TableWidget::GlideFrame(double t) {
    glide_->ShowAt(t);
}

void TableWidget::Draw(int index, bool remember) {
    PilePicture* picture = pictures_[index];
    const int labelWidth = LabelWidth(index);
    PileDrawing drawing = DrawingOf(state_, index, places_[index], labelWidth);
    if (index == kTablePile) MarkLatestPlay(drawing, state_.piles[kTablePile], latestPlay_);
    places_[index] = drawing.picture;
    picture->Show(drawing, cards_, Scaled(drawing.picture), scale_, drawnScale_);
    picture->SetReading(ReadingOf(state_, index));
    if (index == 0) DescribeAction();
    if (remember) shownBefore_[index] = std::move(shown_[index]);
    shown_[index] = std::move(drawing);
    if (index == kTablePile && (pointerOnTrick_ || pressOnTrick_)) ShowWholeTrick();
    // The label follows the hand along one coordinate: across for seats 0 and 2, down for 1 and 3.
    if (index == 0 || index == kDeck || index == kTablePile) ShowFocusMark();
    if (index >= kSeats) return;
    const LabelPlace& label = shown_[index].label;
    LabelAnchor& anchor = anchors_[index];
    if (index == 0) anchor.x = label.left + labelWidth;
    if (index == 2) anchor.x = label.left;
    if (index == 1 || index == 3) anchor.top = label.top;
    LayOutLabel(index);
}

bool TableWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == action_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) keyboardShown_ = true;
    }
    for (int index : {0, kDeck, kTablePile}) {
        if (watched != pictures_[index]) continue;
        switch (event->type()) {
            case QEvent::KeyPress:
                if (FocusKey(index, *static_cast<QKeyEvent*>(event))) return true;
                break;
            case QEvent::FocusIn:
            case QEvent::FocusOut:
                ShowFocusMark();
                break;
            case QEvent::MouseButtonPress:
                keyboardShown_ = false;
                ShowFocusMark();
                break;
            default:
                break;
        }
    }
    if (watched == pictures_[0] || watched == pictures_[kDeck]) {
        const auto mouse = [event] { return static_cast<const QMouseEvent*>(event); };
        const auto at = [&] {
            return static_cast<QWidget*>(watched)->mapTo(this, mouse()->position().toPoint());
        };
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                if (mouse()->button() == Qt::LeftButton) pressedAt_ = at();
                break;
            case QEvent::MouseMove:
                if (mouse()->buttons() & Qt::LeftButton) DragMoved(at());
                break;
            case QEvent::MouseButtonRelease:
                if (mouse()->button() == Qt::LeftButton) DragReleased(at());
                break;
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress:
                // Esc calls a drag off, before any shortcut of the window sees the key.
                if (drag_.dragging && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                    CancelDrag();
                    event->accept();
                    return true;
                }
                break;
            default:
                break;
        }
    }
    if (watched == pictures_[kTablePile]) {
        switch (event->type()) {
            case QEvent::Enter:
            case QEvent::Leave:
                pointerOnTrick_ = event->type() == QEvent::Enter;
                ShowWholeTrick();
                break;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
                pressOnTrick_ = event->type() == QEvent::MouseButtonPress;
                ShowWholeTrick();
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TableWidget::mousePressEvent(QMouseEvent* event) {
    if (pictures_[kTablePile]->geometry().contains(event->position().toPoint())) {
        pressOnTrick_ = true;
        ShowWholeTrick();
    }
    QWidget::mousePressEvent(event);
}

void TableWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (pressOnTrick_) {
        pressOnTrick_ = false;
        ShowWholeTrick();
    }
    QWidget::mouseReleaseEvent(event);
}

void TableWidget::ShowWholeTrick() {
    if (!(pointerOnTrick_ || pressOnTrick_) || CountCards(state_.piles[kTablePile]) <= 4) {
        wholeTrick_->hide();
        return;
    }
    PileDrawing drawing = WholeTrickDrawing(state_, places_[kTablePile]);
    MarkLatestPlay(drawing, state_.piles[kTablePile], latestPlay_);
    wholeTrick_->Show(drawing, cards_, Scaled(drawing.picture), scale_, drawnScale_);
    wholeTrick_->show();
    wholeTrick_->raise();
}

// The hand's card under the press is found from the fan the hand is drawn with.
void TableWidget::OnPicturePressed(int index, Qt::MouseButton button, int x) {
    if (button != Qt::LeftButton) return;
    drag_ = Drag{};
    if (index == kTablePile) return emit pileClicked(index, 0);
    const QPoint at = pressedAt_;
    if (index == kDeck) {
        drag_ = Drag{kDeck, 0, at, false, false};
        return emit pileClicked(index, 0);
    }
    if (index != 0) return;
    const int slot = HandSlotAt(x, CountCards(state_.piles[0]), state_.cardWidth);
    if (slot < 0) return;
    const bool selected = state_.piles[0].marks[slot] == kSelected;
    drag_ = Drag{0, slot, at, false, selected};
    if (!selected) emit pileClicked(0, slot);
}

void TableWidget::DragMoved(const QPoint& at) {
    if (drag_.from < 0) return;
    if (!drag_.dragging) {
        if ((at - drag_.pressedAt).manhattanLength() < QApplication::startDragDistance()) return;
        // Only what the game would play or try can be dragged: a card the press has selected
        // (a refused one is not), or the Deck while it holds cards.
        const PileDrawing drawing = DraggedDrawing(state_, drag_.from);
        const bool ready = drag_.from == kDeck || (drag_.slot < CountCards(state_.piles[0]) &&
                                                    state_.piles[0].marks[drag_.slot] == kSelected);
        if (drawing.cellCount == 0 || !ready || !pictures_[drag_.from]->isEnabled()) {
            drag_ = Drag{};
            return;
        }
        drag_.dragging = true;
        drag_.clickOnRelease = false;
        dragged_->Show(drawing, cards_, Scaled(drawing.picture), scale_, drawnScale_);
        dragged_->show();
        dragged_->raise();
        pictures_[0]->grabKeyboard();  // Esc reaches the hand's filter, wherever the focus was
    }
    QRect place = dragged_->geometry();
    place.moveCenter(at);
    dragged_->move(place.topLeft());
}

void TableWidget::DragReleased(const QPoint& at) {
    const Drag drag = drag_;
    CancelDrag();
    if (drag.dragging) {
        // A little room around the trick's picture: a drop near it is meant for it.
        const int room = static_cast<int>(std::lround(12 * scale_));
        if (pictures_[kTablePile]->geometry().adjusted(-room, -room, room, room).contains(at))
            emit droppedOnTrick(drag.from, drag.slot);
        return;
    }
    if (drag.clickOnRelease) emit pileClicked(0, drag.slot);
}

void TableWidget::CancelDrag() {
    if (drag_.dragging) pictures_[0]->releaseKeyboard();
    drag_ = Drag{};
    dragged_->hide();
}

void TableWidget::UpdatePlayerLabels() {
    for (int seat = 0; seat < kSeats; ++seat) {
        QLabel* label = labels_[seat];
        const bool current = seat == state_.currentSeat;
        emphasised_[seat] = current;
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, current ? Qt::white : Qt::black);
        label->setPalette(palette);
        names_[seat] = QString::fromStdString(ShownName(state_.pileTitles[seat]));
        // A seat out of cards keeps its label, its place before its name, until the deal ends.
        const int place = state_.places[seat];
        placePrefixes_[seat] = place > 0 ? QStringLiteral("%1. ").arg(place) : QString();
        label->setToolTip(placePrefixes_[seat] + names_[seat]);
        // Names are told to a screen reader when they change, not at every redraw.
        if (label->accessibleName() != placePrefixes_[seat] + names_[seat])
            label->setAccessibleName(placePrefixes_[seat] + names_[seat]);
        LayOutLabel(seat);
        label->setVisible(CountCards(state_.piles[seat]) > 0 || place > 0);
    }
}

// The label's caption is the seat's place, if it has one, and its name, the name cut with "…"
// where it would run past its room; the label sizes itself to it and stands at its anchor.
void TableWidget::LayOutLabel(int seat) {
    QLabel* label = labels_[seat];
    const qreal pointSize = emphasised_[seat] ? 10 : 8;
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(pointSize);
    const QFontMetrics unscaled(font);
    const int room = LabelRoom(seat, unscaled.height());
    font.setPointSizeF(pointSize * scale_);
    label->setFont(font);
    const QString& name = names_[seat];
    const QString& prefix = placePrefixes_[seat];
    const int nameRoom = std::max(room - unscaled.horizontalAdvance(prefix), 0);
    const int scaledNameRoom = std::max(
        static_cast<int>(std::floor(room * scale_)) - QFontMetrics(font).horizontalAdvance(prefix),
        0);
    label->setText(prefix + (unscaled.horizontalAdvance(name) <= nameRoom
                                 ? name
                                 : QFontMetrics(font).elidedText(name, Qt::ElideRight,
                                                                 scaledNameRoom)));
    label->adjustSize();
    const LabelAnchor& anchor = anchors_[seat];
    const QRect at = Scaled(QRect(anchor.x, anchor.top, 0, 0), true);
    label->move(anchor.rightAligned ? at.x() - label->width() : at.x(), at.y());
}

int TableWidget::LabelRoom(int seat, int height) const {
    const LabelAnchor& anchor = anchors_[seat];
    std::vector<QRect> obstacles = {kActionPlace};
    for (int i = 0; i < kPileCount; ++i)
        if (i != seat)
            obstacles.emplace_back(places_[i].left, places_[i].top, places_[i].width,
                                   places_[i].height);
    for (const Placed& placed : placed_)
        if (placed.widget->parentWidget() == this && placed.widget->isVisible())
            obstacles.push_back(placed.place);
    const int top = anchor.top, bottom = anchor.top + height;
    int room = anchor.rightAligned ? anchor.x - kMargin : kTableWidth - kMargin - anchor.x;
    for (const QRect& r : obstacles) {
        if (r.bottom() < top || r.top() >= bottom) continue;  // not in the label's row
        if (anchor.rightAligned && r.right() < anchor.x)
            room = std::min(room, anchor.x - r.right() - 1 - kGap);
        if (!anchor.rightAligned && r.left() >= anchor.x)
            room = std::min(room, r.left() - kGap - anchor.x);
    }
    return std::max(room, 0);
}

void TableWidget::SetPicturesEnabled(bool enabled) {
    pictures_[state_.currentSeat]->setEnabled(enabled);
    pictures_[kDeck]->setEnabled(enabled);
    pictures_[kTablePile]->setEnabled(enabled);
}

void TableWidget::SetTrashVisible(bool visible) {
    pictures_[kTrash]->setVisible(visible);
}

void TableWidget::Refit() {
    for (const Placed& placed : placed_)
        PlaceWidget(placed);
}

void TableWidget::SetActionButton(const QString& caption, bool visible) {
    action_->setText(caption);
    if (action_->accessibleName() != caption) action_->setAccessibleName(caption);
    DescribeAction();
    for (const Placed& placed : placed_)
        if (placed.widget == action_) PlaceWidget(placed);  // as wide as the caption needs
    action_->setVisible(visible);
}

void TableWidget::DescribeAction() {
    // The button's caption says what it does; its description, which cards it lays.
    const QString cards = QString::fromStdString(SelectedInWords(state_));
    if (action_->accessibleDescription() != cards) action_->setAccessibleDescription(cards);
}

void TableWidget::ShowLatestMove(const QString& caption, std::vector<Card> cards) {
    captionText_ = caption;
    LayOutCaption();
    if (caption_->accessibleName() != caption) caption_->setAccessibleName(caption);
    if (cards == latestPlay_) return;
    latestPlay_ = std::move(cards);
    Draw(kTablePile, false);  // only the frames change: no cards on their way
}

void TableWidget::LayOutCaption() {
    QFont font = caption_->font();
    font.setPointSizeF(8 * scale_);
    caption_->setFont(font);
    const QRect at = Scaled(kCaptionPlace, true);
    caption_->setGeometry(at);
    caption_->setText(QFontMetrics(font).elidedText(captionText_, Qt::ElideRight, at.width()));
    caption_->setToolTip(caption_->text() == captionText_ ? QString() : captionText_);
}

void TableWidget::FocusHand() {
    pictures_[0]->setFocus(Qt::OtherFocusReason);
}

bool TableWidget::FocusKey(int index, const QKeyEvent& key) {
    // Tab and Shift+Tab move the keyboard as always; from now on the mark shows where it is. (A
    // hidden button hands the keyboard on as Tab would, but that is no key of the player's.)
    if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) {
        keyboardShown_ = true;
        return false;
    }
    if (key.modifiers() & ~Qt::KeypadModifier) return false;
    const int n = CountCards(state_.piles[0]);
    switch (key.key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (index != 0 || n == 0) return false;
            focusedSlot_ = std::clamp(focusedSlot_ + (key.key() == Qt::Key_Left ? -1 : 1), 0, n - 1);
            break;
        case Qt::Key_Space:
            // The card, the Deck or the trick as a click on it takes it.
            if (index == 0 && n > 0) emit pileClicked(0, std::clamp(focusedSlot_, 0, n - 1));
            if (index != 0) emit pileClicked(index, 0);
            break;
        default:
            return false;
    }
    keyboardShown_ = true;
    ShowFocusMark();
    return true;
}

void TableWidget::ShowFocusMark() {
    const int n = CountCards(state_.piles[0]);
    focusedSlot_ = n == 0 ? 0 : std::clamp(focusedSlot_, 0, n - 1);
    for (int index : {0, kDeck, kTablePile}) {
        PilePicture* picture = pictures_[index];
        QRect mark;
        if (keyboardShown_ && picture->hasFocus()) {
            const PileDrawing& shown = shown_[index];
            if (index != 0) {
                mark = QRect(0, 0, shown.picture.width, shown.picture.height);
            } else if (focusedSlot_ < shown.cellCount) {
                const Cell& cell = shown.cells[static_cast<std::size_t>(focusedSlot_)];
                mark = QRect(cell.x, cell.y, state_.cardWidth, state_.cardHeight);
            }
        }
        picture->SetFocusMark(mark);
    }
    pictures_[0]->SetFocusedCard(n == 0 ? -1 : focusedSlot_);
}

}  // namespace kurpalotti
