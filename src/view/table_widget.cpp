#include "view/table_widget.h"

#include <QLabel>
#include <QPushButton>

#include "text/locale.h"
#include "text/shown_name.h"
#include "view/card_drawer.h"
#include "view/pile_picture.h"

namespace kurpalotti {

namespace {

QString ToQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Seat 0's and seat 3's labels grow to the left from their right edge.
bool RightAligned(int seat) {
    return seat == 0 || seat == 3;
}

// Seat 3's label ends as far in from the table's right edge as seat 1's begins from its left.
constexpr int kSeat3LabelRight = kClientWidth - kLabelPlaces[1].left;

}  // namespace

TableWidget::TableWidget(const GameState& state, CardDrawer& cards, QWidget* parent)
    : QWidget(parent), state_(state), cards_(cards) {
    setFixedSize(kClientWidth, kClientHeight - 20);  // the status bar takes the last 20 pixels
    setAutoFillBackground(true);
    QPalette green = palette();
    green.setColor(QPalette::Window, QColor(0, 128, 0));
    setPalette(green);

    for (int i = 0; i < kPileCount; ++i) {
        auto* picture = new PilePicture(i, this);
        const Rect& r = kPicturePlaces[i];
        picture->setGeometry(r.left, r.top, r.width, r.height);
        connect(picture, &PilePicture::pressed, this, &TableWidget::OnPicturePressed);
        connect(picture, &PilePicture::keyTyped, this, &TableWidget::pileKeyTyped);
        pictures_[i] = picture;
    }
    for (int i : {0, kDeck, kTablePile})
        pictures_[i]->setEnabled(false);
    pictures_[kTrash]->hide();

    for (int seat = 0; seat < kSeats; ++seat) {
        auto* label = new QLabel(ToQt(Locale::DefaultSeatNames[seat]), this);
        label->setTextFormat(Qt::PlainText);  // a name is never markup
        label->setAttribute(Qt::WA_TranslucentBackground);
        QFont font = label->font();
        font.setBold(true);
        font.setPointSize(8);
        label->setFont(font);
        label->adjustSize();
        const LabelPlace place = kLabelPlaces[seat];
        label->move(seat == 3 ? kSeat3LabelRight - label->width() : place.left, place.top);
        labels_[seat] = label;
    }

    action_ = new QPushButton(this);
    action_->setGeometry(220, 304, 129, 33);
    action_->setDefault(true);
    action_->hide();
    connect(action_, &QPushButton::clicked, this, &TableWidget::actionClicked);
}

void TableWidget::DrawPile(int index) {
    PilePicture* picture = pictures_[index];
    const Rect place{picture->x(), picture->y(), picture->width(), picture->height()};
    const int labelWidth = index < kSeats ? labels_[index]->width() : 0;
    const PileDrawing drawing = DrawingOf(state_, index, place, labelWidth);
    picture->Show(drawing, cards_);
    // The label follows the hand along one coordinate: across for seats 0 and 2, down for 1 and 3.
    if (index == 0 || index == 2) labels_[index]->move(drawing.label.left, labels_[index]->y());
    if (index == 1 || index == 3) labels_[index]->move(labels_[index]->x(), drawing.label.top);
}

// The hand's card under the press is found from the fan the hand is drawn with.
void TableWidget::OnPicturePressed(int index, Qt::MouseButton button, int x) {
    if (button != Qt::LeftButton) return;
    if (index == kDeck || index == kTablePile) return emit pileClicked(index, 0);
    if (index != 0) return;
    const int slot = HandSlotAt(x, CountCards(state_.piles[0]), state_.cardWidth);
    if (slot >= 0) emit pileClicked(0, slot);
}

void TableWidget::UpdatePlayerLabels() {
    for (int seat = 0; seat < kSeats; ++seat) {
        QLabel* label = labels_[seat];
        const bool current = seat == state_.currentSeat;
        QFont font = label->font();
        font.setBold(true);
        font.setPointSize(current ? 10 : 8);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, current ? Qt::white : Qt::black);
        label->setPalette(palette);
        const QString name = QString::fromStdString(ShownName(state_.pileTitles[seat]));
        label->setText(name);
        label->setAccessibleName(name);
        // A label sizes itself to its caption. Seat 0's keeps its right edge beside the hand;
        // seat 3's ends where seat 1's begins on the other side, so it never leaves the table.
        const int right =
            seat == 3 ? kClientWidth - kLabelPlaces[1].left : label->x() + label->width();
        label->adjustSize();
        if (RightAligned(seat)) label->move(right - label->width(), label->y());
        label->setVisible(CountCards(state_.piles[seat]) > 0);
    }
}

void TableWidget::SetPicturesEnabled(bool enabled) {
    pictures_[state_.currentSeat]->setEnabled(enabled);
    pictures_[kDeck]->setEnabled(enabled);
    pictures_[kTablePile]->setEnabled(enabled);
}

void TableWidget::SetTrashVisible(bool visible) {
    pictures_[kTrash]->setVisible(visible);
}

void TableWidget::SetActionButton(const QString& caption, bool visible) {
    action_->setText(caption);
    action_->setAccessibleName(caption);
    action_->setVisible(visible);
}

void TableWidget::FocusHand() {
    pictures_[0]->setFocus(Qt::OtherFocusReason);
}

}  // namespace kurpalotti
