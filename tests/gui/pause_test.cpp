// A pause of the game in the window: it paints, and input waits for the pause to end.
#include <qpa/qwindowsysteminterface.h>
#include <QEvent>
#include <QTimer>

#include <chrono>

#include "shell/painting_pause.h"
#include "window_rig.h"

namespace kurpalotti::gui {
namespace {

// Counts the paint and expose events an object receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    int exposes = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        if (event->type() == QEvent::Expose) ++exposes;
        return false;
    }
};

class PauseTest : public WindowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Start());
        // The window's own pause instead of the rig's record of it.
        onSleep = [](int ms) {
            PaintUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms));
        };
    }

    // What the window system would deliver: a click on the hand's card in `slot` and a key, both
    // queued as they come from the display, not sent straight to the widget.
    void QueueClickAndKey(int slot, char key) {
        QWindow* window = w().windowHandle();
        const QPoint at = w().table()->picture(0)->mapTo(&w(), CardPoint(state(), slot));
        const QPoint global = w().mapToGlobal(at);
        QWindowSystemInterface::handleMouseEvent(window, at, global, Qt::LeftButton, Qt::LeftButton,
                                                 QEvent::MouseButtonPress);
        QWindowSystemInterface::handleMouseEvent(window, at, global, Qt::NoButton, Qt::LeftButton,
                                                 QEvent::MouseButtonRelease);
        const QString text(QChar::fromLatin1(key));
        QWindowSystemInterface::handleKeyEvent(window, QEvent::KeyPress, Qt::Key_2, Qt::NoModifier,
                                               text);
        QWindowSystemInterface::handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_2,
                                               Qt::NoModifier, text);
    }
};

TEST_F(PauseTest, InputWaitsForThePauseToEndWhileTheWindowRepaints) {
    Arrange(w(), {C(5), C(5, 1), C(8), C(9), C(13)}, {C(4, 3)});
    ASSERT_TRUE(WaitsForHuman(w()));
    w().table()->picture(0)->setFocus();
    PaintCounter painted;
    w().table()->installEventFilter(&painted);
    w().windowHandle()->installEventFilter(&painted);

    // A third of the way into the pause: the player clicks the first five and types 2 for the
    // second, the window is uncovered and the table asks to be drawn again.
    int selectedInPause = -1;
    int paintsInPause = -1;
    int exposesInPause = -1;
    QTimer::singleShot(200, [&] {
        QueueClickAndKey(0, '2');
        QWindowSystemInterface::handleExposeEvent(w().windowHandle(), QRegion(w().rect()));
        w().table()->update();
    });
    QTimer::singleShot(450, [&] {
        selectedInPause = SelectedCount(state().piles[0]);
        paintsInPause = painted.paints;
        exposesInPause = painted.exposes;
    });

    const auto start = std::chrono::steady_clock::now();
    w().Sleep(600);
    const auto slept = std::chrono::steady_clock::now() - start;

    EXPECT_GE(slept, std::chrono::milliseconds(600)) << "the pause keeps its length";
    EXPECT_EQ(selectedInPause, 0) << "the click and the key waited";
    EXPECT_GE(exposesInPause, 1) << "the uncovered window was exposed during the pause";
    EXPECT_GE(paintsInPause, 1) << "the table repainted during the pause";
    EXPECT_EQ(SelectedCount(state().piles[0]), 0) << "nothing handled before the next pump";

    // The next pump hands them to the game in the order they came.
    w().PumpEvents();
    EXPECT_EQ(SelectedCount(state().piles[0]), 2);
    EXPECT_EQ(ActionCaption(w()), kPlayCards);
    w().table()->removeEventFilter(&painted);
    w().windowHandle()->removeEventFilter(&painted);
}

}  // namespace
}  // namespace kurpalotti::gui
