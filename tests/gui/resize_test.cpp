// Resizing the window by dragging an edge: while the size keeps changing the pictures show
// stretched copies of their last images and no card is rendered, a pile the game redraws meanwhile
// shows its new cards, and once the size rests every card is drawn afresh, exactly as a window
// brought straight to that size draws it.
#include <QElapsedTimer>
#include <algorithm>
#include <set>
#include <utility>

#include "same_picture.h"
#include "text/shown_name.h"
#include "view/card_drawer.h"
#include "window_rig.h"

namespace kurpalotti::gui {
namespace {

// The sizes a drag of the window's corner passes through, a few pixels apart, `to` the last.
std::vector<QSize> Drag(const QSize& from, const QSize& to, int steps) {
    std::vector<QSize> sizes;
    for (int i = 1; i <= steps; ++i)
        sizes.emplace_back(from.width() + (to.width() - from.width()) * i / steps,
                           from.height() + (to.height() - from.height()) * i / steps);
    return sizes;
}

// How many different cells (a card's face or back, a marker) the seven piles' drawings hold.
int CellsOnTheTable(const GameState& state) {
    std::set<std::pair<int, int>> cells;
    for (int index = 0; index < kPileCount; ++index) {
        const PileDrawing drawing = DrawingOf(state, index, kPicturePlaces[index], 0);
        for (int i = 0; i < drawing.cellCount; ++i)
            cells.emplace(drawing.cells[i].card, static_cast<int>(drawing.cells[i].mode));
    }
    return static_cast<int>(cells.size());
}

const std::vector<Card> kHand = {C(2), C(5, 1), C(5, 2), C(8), C(11, 3), C(12), C(13, 1), C(1, 2)};
const std::vector<Card> kOtherHand = {C(3), C(4, 1), C(9), C(10, 2), C(12, 3)};
const std::vector<Card> kTrick = {C(3, 2), C(4), C(6, 3)};

class ResizeTest : public WindowTest {
protected:
    TableWidget& table() { return *w().table(); }
    CardDrawer& cards() { return w().cards(); }

    // One frame of a drag: the window takes the new size and paints.
    void Frame(const QSize& size) {
        w().resize(size);
        QCoreApplication::processEvents();
    }
    // A drag goes on however long a loaded machine takes over a frame: the rest that ends it
    // is made longer than any test waits.
    void BeginDrag() { table().SetSettleTime(600'000); }
    // The drag ends: the window rests the usual time and the cards are drawn afresh.
    bool Settle() {
        table().SetSettleTime(TableWidget::kSettleMs);
        return QTest::qWaitFor([this] { return table().drawnScale() == table().scale(); }, 5000);
    }
    // Every pile's picture as it is on the screen.
    std::vector<QImage> Pictures() {
        std::vector<QImage> pictures;
        for (int index = 0; index < kPileCount; ++index)
            pictures.push_back(table().picture(index)->grab().toImage());
        return pictures;
    }
    // The scale a table in a window of `size` is shown at.
    qreal ScaleAt(const QSize& size) {
        const QSize tableSize = size - (w().size() - table().size());
        return std::min(tableSize.width() / qreal(kClientWidth),
                        tableSize.height() / qreal(kClientHeight - 20));
    }
};

TEST_F(ResizeTest, ADragRendersNoCardAndTheRestedTableIsTheOneAWindowOfThatSizeShows) {
    const QSize start(900, 700), end(1650, 1010);
    ASSERT_NO_FATAL_FAILURE(Start());
    Frame(start);
    Arrange(w(), kHand, kTrick);
    ASSERT_TRUE(Settle());
    const qreal startScale = table().scale();
    const int renderedBefore = cards().cellsRendered();
    const qreal dpr = table().devicePixelRatioF();

    BeginDrag();
    for (const QSize& size : Drag(start, end, 25)) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        Frame(size);
        const qreal scale = table().scale();
        ASSERT_NEAR(scale, ScaleAt(size), 1e-9) << "the table follows the window at once";
        // The pictures stand at the new scale and stretch the images drawn at the old one.
        const PilePicture& deck = *table().picture(kDeck);
        EXPECT_NEAR(deck.width(), kPicturePlaces[kDeck].width * scale, 1.0);
        EXPECT_NEAR(deck.image().devicePixelRatio(), dpr * startScale, 1e-9);
        // The labels' letters grow with the table, as the button's do.
        EXPECT_NEAR(table().label(1)->font().pointSizeF(), 8 * scale, 1e-6);
    }
    EXPECT_EQ(cards().cellsRendered(), renderedBefore) << "no card rendered during the drag";

    ASSERT_TRUE(Settle());
    EXPECT_NEAR(table().scale(), ScaleAt(end), 1e-9);
    for (int index = 0; index < kPileCount; ++index)
        EXPECT_NEAR(table().picture(index)->image().devicePixelRatio(), dpr * table().scale(), 1e-9)
            << "pile " << index << " drawn sharp at the final scale";
    EXPECT_GT(cards().cellsRendered(), renderedBefore);
    // The drawer keeps only the cells the table shows at this scale, whatever sizes came before.
    EXPECT_EQ(cards().cellsKept(), CellsOnTheTable(state()));
    // Drawn afresh once: nothing more is rendered while the window rests.
    const int renderedAtRest = cards().cellsRendered();
    QTest::qWait(TableWidget::kSettleMs * 2);
    EXPECT_EQ(cards().cellsRendered(), renderedAtRest);
    const std::vector<QImage> dragged = Pictures();

    // A fresh window brought to the last size in one step.
    window.reset();
    ASSERT_NO_FATAL_FAILURE(Start());
    Arrange(w(), kHand, kTrick);
    Frame(end);
    ASSERT_TRUE(Settle());
    ASSERT_NEAR(table().scale(), ScaleAt(end), 1e-9);
    const std::vector<QImage> direct = Pictures();
    for (int index = 0; index < kPileCount; ++index)
        EXPECT_TRUE(SamePicture(dragged[index], direct[index])) << "pile " << index;
}

// The game draws a pile while the window is dragged: the picture shows the pile's new cards at
// once, from the cells already drawn at the old scale, and is sharp again when the size rests.
TEST_F(ResizeTest, APileTheGameRedrawsMidDragShowsItsNewCards) {
    const QSize start(800, 640), end(1400, 900);
    ASSERT_NO_FATAL_FAILURE(Start());
    Frame(start);
    ASSERT_TRUE(Settle());
    // The hand as it looks at the start's scale with either set of cards.
    Arrange(w(), kOtherHand, kTrick);
    const QImage otherHand = table().picture(0)->image().toImage();
    Arrange(w(), kHand, kTrick);
    const QImage hand = table().picture(0)->image().toImage();
    ASSERT_NE(otherHand, hand);
    const QString otherTooltip = QString::fromStdString(PileTooltip(
        ShownName(state().pileTitles[0]), static_cast<int>(kOtherHand.size()), state().frame.Language));

    BeginDrag();
    const std::vector<QSize> sizes = Drag(start, end, 20);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        Frame(sizes[i]);
        if (i == sizes.size() / 2) Arrange(w(), kOtherHand, kTrick);
    }
    ASSERT_NE(table().drawnScale(), table().scale()) << "still in the drag";
    const PilePicture& picture = *table().picture(0);
    EXPECT_EQ(picture.image().toImage(), otherHand) << "the new cards, drawn at the old scale";
    EXPECT_EQ(picture.toolTip(), otherTooltip);
    const int n = static_cast<int>(kOtherHand.size());
    const int fan = (n - 1) * FanStep(n) + 71;
    EXPECT_NEAR(picture.width(), fan * table().scale(), 1.0) << "the new hand's width, scaled";

    ASSERT_TRUE(Settle());
    EXPECT_NEAR(picture.image().devicePixelRatio(), picture.devicePixelRatioF() * table().scale(),
                1e-9);
    EXPECT_EQ(picture.toolTip(), otherTooltip);
    EXPECT_EQ(picture.image().width(),
              qRound(fan * picture.devicePixelRatioF() * table().scale()));
}

// The frames of a drag at full HD, each timed from the new size to the painted window. Rendering
// the cards afresh at such a scale took 50-190 ms a frame in the optimised build, a stretched
// copy takes a millisecond or two. A first drag in a process is not timed: its first few frames (26-111 ms
// here, offscreen) go to the fresh pages of the window-sized images that each new size
// allocates, before the allocator keeps such blocks. The limits leave room for a loaded machine
// and the sanitizers (the median a frame's budget, the longest a stall's); the strict figure is
// the benchmark's (bench/redraw_bench, BM_ResizeFrame).
TEST_F(ResizeTest, TheFramesOfADragAtFullHdAreQuick) {
#ifdef KURPALOTTI_TESTS_SANITIZED
    constexpr qint64 kMedianMs = 100, kLongestMs = 1000;
#else
    constexpr qint64 kMedianMs = 16, kLongestMs = 150;
#endif
    const QSize fullHd(1920, 1080), smaller(1500, 860);
    ASSERT_NO_FATAL_FAILURE(Start());
    Arrange(w(), kHand, kTrick);
    Frame(fullHd);
    ASSERT_TRUE(Settle());
    const int renderedBefore = cards().cellsRendered();
    BeginDrag();
    for (const QSize& size : Drag(fullHd, smaller, 30))
        Frame(size);
    std::vector<qint64> frames;
    for (const QSize& size : Drag(smaller, fullHd, 30)) {
        QElapsedTimer clock;
        clock.start();
        Frame(size);
        frames.push_back(clock.elapsed());
    }
    EXPECT_EQ(cards().cellsRendered(), renderedBefore) << "no card rendered in either drag";
    std::sort(frames.begin(), frames.end());
    std::string times;
    for (qint64 ms : frames)
        times += std::to_string(ms) + " ";
    EXPECT_LT(frames[frames.size() / 2], kMedianMs) << "frames in ms, sorted: " << times;
    EXPECT_LT(frames.back(), kLongestMs) << "frames in ms, sorted: " << times;
}

}  // namespace
}  // namespace kurpalotti::gui
