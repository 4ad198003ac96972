// Cards gliding from pile to pile in the real window, with the window's own pauses: every kind
// of transfer lands on the same pictures as without the glide, the glide is drawn between the
// piles while the pause runs, input waits for the pause as it always has, and with the glide
// switched off nothing of it is ever shown.
#include <qpa/qwindowsysteminterface.h>
#include <QEvent>
#include <QImage>
#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "view/glide_layer.h"
#include "window_rig.h"

namespace kurpalotti::gui {
namespace {

using kurpalotti::testing::OnShownTable;

// The seven pictures as the player sees them.
struct TableSeen {
    std::array<QImage, kPileCount> images;
    std::array<QRect, kPileCount> places;
    std::array<bool, kPileCount> shown{};
    QImage table;  // the whole table with whatever stands above the pictures
};

TableSeen Look(MainWindow& w) {
    TableSeen seen;
    for (int i = 0; i < kPileCount; ++i) {
        PilePicture* picture = w.table()->picture(i);
        seen.images[i] = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
        seen.places[i] = picture->geometry();
        seen.shown[i] = picture->isVisible();
    }
    seen.table = w.table()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return seen;
}

// Two tables alike: every picture at the same place, pixel by pixel. A card's index letters are
// text in the deck's drawing, and glyphs drawn earlier in the process may shade their edges a
// level or two apart; no card, back or marker differs by so little.
::testing::AssertionResult SameImage(const QImage& a, const QImage& b, const std::string& what) {
    constexpr int kShadeTolerance = 8;
    if (a.size() != b.size()) return ::testing::AssertionFailure() << what << " differs in size";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
            if (std::abs(qRed(pa) - qRed(pb)) > kShadeTolerance ||
                std::abs(qGreen(pa) - qGreen(pb)) > kShadeTolerance ||
                std::abs(qBlue(pa) - qBlue(pb)) > kShadeTolerance)
                return ::testing::AssertionFailure()
                       << what << " differs at (" << x << ", " << y << ")";
        }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameTable(const TableSeen& a, const TableSeen& b) {
    for (int i = 0; i < kPileCount; ++i) {
        if (a.places[i] != b.places[i] || a.shown[i] != b.shown[i])
            return ::testing::AssertionFailure() << "picture " << i << " stands elsewhere";
        const auto same = SameImage(a.images[i], b.images[i], "picture " + std::to_string(i));
        if (!same) return same;
    }
    return SameImage(a.table, b.table, "the table");
}

// What the glide layer went through: how often it was shown, and the moments it painted.
class LayerWatch : public QObject {
public:
    explicit LayerWatch(GlideLayer* layer) : layer_(layer) { layer->installEventFilter(this); }
    ~LayerWatch() override { layer_->removeEventFilter(this); }
    int shows = 0;
    std::vector<double> painted;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) ++shows;
        if (event->type() == QEvent::Paint) painted.push_back(layer_->progress());
        return false;
    }
    // Moments strictly between the start and the landing.
    std::set<double> Between() const {
        std::set<double> between;
        for (double t : painted)
            if (t > 0 && t < 1) between.insert(t);
        return between;
    }

private:
    GlideLayer* layer_;
};

enum class Pauses { Skipped, Real };

class GlideTest : public WindowTest {
protected:
    Pauses pauses = Pauses::Skipped;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Start());
        onSleep = [this](int ms) {
            if (pauses == Pauses::Real) w().PaintPause(ms);
        };
        state().frame.Speed = 10;
    }

    GlideLayer* layer() { return w().table()->glideLayer(); }
};

// One kind of transfer: the table laid out for it, and the transfer shown by the engine.
struct TransferKind {
    const char* name;
    std::function<void(MainWindow&)> arrange;
    std::function<void(MainWindow&)> show;
    std::function<void(const GameState&)> check;  // that the case is what its name says
};

// The top card of the Deck after Arrange: the highest card no hand or the trick holds.
constexpr Card kDeckTop = 51;  // a king, never laid out below

std::vector<TransferKind> Kinds() {
    const auto hand = std::vector<Card>{C(5), C(5, 1), C(8), C(9), C(12)};
    const auto seat = [](int s) {
        return
            [s](MainWindow& w) { Writable(w.game()).currentSeat = static_cast<std::int16_t>(s); };
    };
    return {
        {"DealCardToAComputerSeat",
         [](MainWindow& w) {
             Arrange(w, {C(5), C(8)}, {});
         },
         [](MainWindow& w) {
             OnShownTable(w.game(), [](auto& e) { e.TransferTop(kDeck, 2, 1, true); });
         },
         [](const GameState& s) { EXPECT_EQ(CountCards(s.piles[2]), 6); }},
        {"RefillOfTheHumansHand",
         [](MainWindow& w) {
             Arrange(w, {C(5), C(8), C(12)}, {C(4, 3)});
         },
         [](MainWindow& w) {
             OnShownTable(w.game(), [](auto& e) { e.TransferTop(kDeck, 0, 2, true); });
         },
         [](const GameState& s) { EXPECT_EQ(CountCards(s.piles[0]), 5); }},
        {"TheHumanPlays",
         [=](MainWindow& w) {
             Arrange(w, hand, {C(4, 3)});
             seat(0)(w);
         },
         [](MainWindow& w) {
             OnShownTable(w.game(), [](auto& e) {
                 e.MakeMove({MoveKind::Play, (1ull << C(5)) | (1ull << C(5, 1))});
             });
         },
         [](const GameState& s) { EXPECT_EQ(CountCards(s.piles[kTablePile]), 3); }},
        {"AComputerSeatPlays",
         [=](MainWindow& w) {
             Arrange(w, hand, {C(4, 3)});
             seat(1)(w);
         },
         [](MainWindow& w) {
             const Card card = TopCard(Writable(w.game()).piles[1]);
             OnShownTable(w.game(), [card](auto& e) {
                 e.MakeMove({MoveKind::Play, 1ull << card});
             });
         },
         [](const GameState& s) { EXPECT_EQ(CountCards(s.piles[1]), 4); }},
        {"ATriedCardStays",
         [=](MainWindow& w) {
             Arrange(w, hand, {C(13, 0)});
             seat(0)(w);
         },
         [](MainWindow& w) {
             ASSERT_EQ(TopCard(Writable(w.game()).piles[kDeck]), kDeckTop);
             OnShownTable(w.game(), [](auto& e) { e.MakeMove({MoveKind::TryFromDeck, 0}); });
         },
         [](const GameState& s) { EXPECT_EQ(TopCard(s.piles[kTablePile]), kDeckTop); }},
        {"ATriedCardIsRefusedAndTheTrickTaken",
         [=](MainWindow& w) {
             Arrange(w, hand, {C(4, 3)});
             seat(0)(w);
         },
         [](MainWindow& w) {
             ASSERT_EQ(TopCard(Writable(w.game()).piles[kDeck]), kDeckTop);
             OnShownTable(w.game(), [](auto& e) { e.MakeMove({MoveKind::TryFromDeck, 0}); });
         },
         [](const GameState& s) {
             EXPECT_EQ(CountCards(s.piles[kTablePile]), 0);
             EXPECT_EQ(CountCards(s.piles[0]), 7);
         }},
        {"AComputerSeatPicksUp",
         [=](MainWindow& w) {
             Arrange(w, hand, {C(4, 3), C(6, 2), C(7, 1)});
             seat(3)(w);
         },
         [](MainWindow& w) {
             OnShownTable(w.game(), [](auto& e) { e.MakeMove({MoveKind::PickUp, 0}); });
         },
         [](const GameState& s) { EXPECT_EQ(CountCards(s.piles[3]), 8); }},
        {"TheTableBurns",
         [=](MainWindow& w) {
             Arrange(w, hand, {C(4, 3), C(6, 2), C(10, 1)});
             w.SetTrashVisible(true);
         },
         [](MainWindow& w) {
             OnShownTable(w.game(), [](auto& e) { e.TransferTop(kTablePile, kTrash, 3, false); });
         },
         [](const GameState& s) { EXPECT_EQ(CountCards(s.piles[kTrash]), 3); }},
        {"TheLastSeatTakesTheTrick",
         [=](MainWindow& w) {
             Arrange(w, hand, {C(4, 3), C(6, 2)});
         },
         [](MainWindow& w) {
             OnShownTable(w.game(), [](auto& e) { e.TransferTop(kTablePile, 2, 2, true); });
         },
         [](const GameState& s) { EXPECT_EQ(CountCards(s.piles[2]), 7); }},
    };
}

// Every kind of transfer, three times over the same table: as the game has always shown it
// (no glide, pauses not slept), with the glide switched off and the window's real pauses, and
// with the glide on. The pictures end alike; only the last run ever shows the glide layer, and
// it paints cards between the piles before it hides again.
TEST_F(GlideTest, EveryTransferLandsOnTheSamePicturesAsWithoutTheGlide) {
    for (const TransferKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        struct Run {
            TableSeen seen;
            int shows = 0;
            std::size_t between = 0;
        };
        auto run = [&](bool animated, Pauses paced) {
            w().SetTrashVisible(false);
            kind.arrange(w());
            state().frame.AnimatedCards = animated;
            pauses = paced;
            LayerWatch watch(layer());
            kind.show(w());
            pauses = Pauses::Skipped;
            kind.check(state());
            EXPECT_FALSE(layer()->isVisible()) << "the layer hides once the cards land";
            EXPECT_FALSE(w().table()->Gliding());
            return Run{Look(w()), watch.shows, watch.Between().size()};
        };
        // A seat's label is laid out around the pictures as they stood before: a first run
        // from this case's table makes the three runs below start from the same one.
        run(false, Pauses::Skipped);
        const Run before = run(false, Pauses::Skipped);
        const Run off = run(false, Pauses::Real);
        const Run on = run(true, Pauses::Real);
        EXPECT_EQ(before.shows, 0);
        EXPECT_EQ(off.shows, 0) << "switched off, the glide layer never shows";
        EXPECT_GE(on.shows, 1);
        EXPECT_GE(on.between, 1u) << "a frame between the start and the landing";
        EXPECT_TRUE(SameTable(before.seen, off.seen));
        EXPECT_TRUE(SameTable(before.seen, on.seen));
    }
}

// Halfway through a card's journey from the Deck to seat 1, the card is drawn on the bare
// table between the two piles, where nothing is drawn before or after.
TEST_F(GlideTest, HalfwayTheCardStandsBetweenThePiles) {
    Arrange(w(), {C(5), C(8)}, {C(4, 3)});
    state().frame.AnimatedCards = true;
    QImage halfway;
    QRect card;
    onSleep = [&](int) {
        if (!w().table()->Gliding() || !halfway.isNull()) return;
        w().table()->GlideFrame(0.5);
        halfway = w().table()->grab().toImage();
        const CardInFlight c = InFlight(layer()->glide().flights[0], 0.5);
        const qreal scale = w().table()->scale();
        const QPointF at = w().table()->origin() + QPointF(c.x, c.y) * scale;
        card = QRectF(at, QSizeF(71 * scale, 96 * scale)).toRect();
    };
    const QImage table = w().table()->grab().toImage();
    OnShownTable(w().game(), [](auto& e) { e.TransferTop(kDeck, 1, 1, true); });
    const QImage after = w().table()->grab().toImage();
    ASSERT_FALSE(halfway.isNull()) << "the transfer's last pause had cards on their way";

    const QRect deck = w().table()->picture(kDeck)->geometry();
    const QRect hand = w().table()->picture(1)->geometry();
    EXPECT_LT(card.left(), deck.left());
    EXPECT_GT(card.left(), hand.right()) << "clear of both pictures";
    const QColor green(0, 128, 0);
    // The card's middle: the back's pattern halfway, the green table before and after.
    int covered = 0;
    for (int dy = -10; dy <= 10; dy += 5)
        for (int dx = -10; dx <= 10; dx += 5) {
            const QPoint p = card.center() + QPoint(dx, dy);
            EXPECT_EQ(QColor(table.pixel(p)), green);
            EXPECT_EQ(QColor(after.pixel(p)), green);
            if (QColor(halfway.pixel(p)) != green) ++covered;
        }
    EXPECT_EQ(covered, 25) << "the card covers its middle";
}

// With the window's real pause, a glide is drawn frame after frame at the screen's pace, moving
// forward only, and the pause keeps its length.
TEST_F(GlideTest, TheGlideIsDrawnFrameByFrameThroughThePause) {
    Arrange(w(), {C(5), C(8)}, {C(4, 3)});
    state().frame.AnimatedCards = true;
    state().frame.Speed = 1;  // pauses of 250 ms
    LayerWatch watch(layer());
    using Clock = std::chrono::steady_clock;
    // The card's pauses keep to the clock together: each ends where the one before it ended on
    // the clock plus its own length, so the drawing between them (longer on a loaded machine)
    // and the time a pause runs over are taken from the next, the glide's. Counted from the
    // first pause's start, which starts afresh after the wait below, the glide ends no sooner
    // than all their lengths.
    struct Pause {
        Clock::time_point start, end;
        int ms = 0;
        bool gliding = false;
    };
    std::vector<Pause> pauses;
    onSleep = [&](int ms) {
        Pause pause{Clock::now(), {}, ms, w().table()->Gliding()};
        w().PaintPause(ms);
        pause.end = Clock::now();
        pauses.push_back(pause);
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // longer than a pause
    OnShownTable(w().game(), [](auto& e) { e.TransferTop(kDeck, 1, 1, true); });
    ASSERT_FALSE(pauses.empty());
    ASSERT_TRUE(pauses.back().gliding) << "the transfer's last pause is the glide's";
    int lengths = 0;
    for (const Pause& pause : pauses)
        lengths += pause.ms;
    const Clock::duration glidePause = pauses.back().end - pauses.back().start;
    const std::set<double> between = watch.Between();
    EXPECT_GE(between.size(), 5u) << "about 15 frames at 60 Hz in 250 ms, whatever the load";
    EXPECT_TRUE(std::is_sorted(watch.painted.begin(), watch.painted.end()));
    ASSERT_FALSE(watch.painted.empty());
    EXPECT_EQ(watch.painted.back(), 1.0) << "the last frame shows the card landed";
    EXPECT_GE(pauses.back().end - pauses.front().start, std::chrono::milliseconds(lengths));
    EXPECT_GE(glidePause, std::chrono::milliseconds(125)) << "the glide takes most of it";
    EXPECT_LT(glidePause, std::chrono::milliseconds(500)) << "and not much longer";
}

// A click and a key that come while a card glides wait for the pause to end, as in any pause;
// the pump after it hands them to the game.
TEST_F(GlideTest, InputWaitsForTheGlideToEnd) {
    Arrange(w(), {C(5), C(5, 1), C(8), C(9), C(13)}, {C(4, 3)});
    ASSERT_TRUE(WaitsForHuman(w()));
    state().frame.AnimatedCards = true;
    state().frame.Speed = 1;
    int selectedDuring = -1;
    bool layerUp = false;
    int selectedAtPauseEnd = -1;
    onSleep = [&](int ms) {
        const bool gliding = w().table()->Gliding();
        if (gliding) {
            QTimer::singleShot(ms / 4, [&] {
                QWindow* window = w().windowHandle();
                const QPoint at = w().table()->picture(0)->mapTo(&w(), CardPoint(state(), 0));
                const QPoint global = w().mapToGlobal(at);
                QWindowSystemInterface::handleMouseEvent(window, at, global, Qt::LeftButton,
                                                         Qt::LeftButton, QEvent::MouseButtonPress);
                QWindowSystemInterface::handleMouseEvent(
                    window, at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
                QWindowSystemInterface::handleKeyEvent(window, QEvent::KeyPress, Qt::Key_2,
                                                       Qt::NoModifier, QStringLiteral("2"));
                QWindowSystemInterface::handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_2,
                                                       Qt::NoModifier, QStringLiteral("2"));
            });
            QTimer::singleShot(ms * 3 / 4, [&] {
                selectedDuring = SelectedCount(state().piles[0]);
                layerUp = layer()->isVisible();
            });
        }
        w().PaintPause(ms);
        if (gliding) selectedAtPauseEnd = SelectedCount(state().piles[0]);
    };
    OnShownTable(w().game(), [](auto& e) { e.TransferTop(kDeck, 1, 1, true); });
    EXPECT_TRUE(layerUp) << "the input came while the card was on its way";
    EXPECT_EQ(selectedDuring, 0) << "the click and the key waited";
    EXPECT_EQ(selectedAtPauseEnd, 0) << "nothing handled before the next pump";
    w().PumpEvents();
    EXPECT_EQ(SelectedCount(state().piles[0]), 2) << "handed to the game after the pause";
}

}  // namespace
}  // namespace kurpalotti::gui
