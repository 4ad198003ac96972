// The table at any window size: scaled to fit, centred, cards drawn sharp at the screen's pixels,
// clicks landing on the card under the pointer, and the window's size kept for the next start.
// Run at scale 1 and again on a screen of twice the pixels (QT_SCALE_FACTOR=2).
#include <QPushButton>
#include <cmath>

#include "shell/settings_dialog.h"
#include "view/pile_picture.h"
#include "window_rig.h"

namespace kurpalotti::gui {
namespace {

// The table the game lays out: the client area less the status bar.
constexpr int kTableWidth = kClientWidth;
constexpr int kTableHeight = kClientHeight - 20;

class ScalingTest : public WindowTest {
protected:
    // The window at `size`, rested: the cards drawn afresh at its scale.
    void ResizeTo(const QSize& size) {
        w().showNormal();
        w().resize(size);
        QCoreApplication::processEvents();
        const TableWidget& table = *w().table();
        ASSERT_TRUE(QTest::qWaitFor([&] { return table.drawnScale() == table.scale(); }, 5000));
    }
    std::vector<int> Selected() {
        std::vector<int> selected;
        const Pile& hand = state().piles[0];
        for (int i = 0; i < CountCards(hand); ++i)
            if (hand.marks[i] == kSelected) selected.push_back(i);
        return selected;
    }
};

// Window sizes from the smallest to beyond a full HD screen, wide and tall.
const QSize kSizes[] = {{kClientWidth, kClientHeight + 30},
                        {800, 600},
                        {1138, 1000},
                        {1920, 1080},
                        {700, 1400},
                        {2400, 700}};

TEST_F(ScalingTest, TheTableFitsCentredAndEveryCardIsDrawnAtTheScreensPixels) {
    ASSERT_NO_FATAL_FAILURE(Start());
    for (const QSize& size : kSizes) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        ASSERT_NO_FATAL_FAILURE(ResizeTo(size));
        const TableWidget& table = *w().table();
        const qreal expected =
            std::min(table.width() / qreal(kTableWidth), table.height() / qreal(kTableHeight));
        EXPECT_NEAR(table.scale(), expected, 1e-9);
        // Centred: as much green on either side of the fitting direction.
        const qreal spareX = table.width() - kTableWidth * table.scale();
        const qreal spareY = table.height() - kTableHeight * table.scale();
        EXPECT_NEAR(table.origin().x(), spareX / 2, 1e-9);
        EXPECT_NEAR(table.origin().y(), spareY / 2, 1e-9);
        EXPECT_TRUE(spareX < 1 || spareY < 1) << "the table fills one direction";

        const qreal dpr = table.devicePixelRatioF();
        for (int index = 0; index < kPileCount; ++index) {
            const PilePicture* picture = table.picture(index);
            if (!picture->isVisible()) continue;
            SCOPED_TRACE("pile " + std::to_string(index));
            // Inside the table, on the widget.
            EXPECT_TRUE(table.rect().contains(picture->geometry()))
                << picture->geometry().x() << "," << picture->geometry().y();
            // One image pixel for each screen pixel of the picture: never stretched.
            const QPixmap& image = picture->image();
            EXPECT_NEAR(image.width(), picture->width() * dpr, 2.0 * dpr);
            EXPECT_NEAR(image.height(), picture->height() * dpr, 2.0 * dpr);
            EXPECT_NEAR(image.devicePixelRatio(), dpr * table.scale(), 1e-9);
        }
    }
}

// A click at each card of the hand at every scale selects that card and no other.
TEST_F(ScalingTest, AClickSelectsTheCardUnderThePointerAtEveryScale) {
    ASSERT_NO_FATAL_FAILURE(Start());
    for (const QSize& size : kSizes) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        ASSERT_NO_FATAL_FAILURE(ResizeTo(size));
        // Five ranks that may all follow the four on the trick.
        Arrange(w(), {C(5), C(6, 1), C(7), C(8), C(9)}, {C(4, 3)});
        ASSERT_TRUE(WaitsForHuman(w()));
        const qreal scale = w().table()->scale();
        for (int slot = 0; slot < 5; ++slot) {
            const QPoint at = CardPoint(state(), slot);
            const QPoint scaled(static_cast<int>(std::lround(at.x() * scale)),
                                static_cast<int>(std::lround(at.y() * scale)));
            QTest::mouseClick(w().table()->picture(0), Qt::LeftButton, {}, scaled);
            EXPECT_EQ(Selected(), std::vector<int>{slot}) << "slot " << slot;
            QTest::mouseClick(w().table()->picture(0), Qt::LeftButton, {}, scaled);
            EXPECT_TRUE(Selected().empty());
        }
    }
}

// A resize while the computer plays: the turn goes on, the table is drawn at the new scale.
TEST_F(ScalingTest, AResizeDuringTheComputersTurnAndTheDealTakesEffectAtOnce) {
    ASSERT_NO_FATAL_FAILURE(Start());
    int resizes = 0;
    onSleep = [&](int) {
        if (resizes >= 6) return;
        ++resizes;
        w().resize(kSizes[resizes % std::size(kSizes)]);
        QCoreApplication::processEvents();
    };
    // A new game: the deal and then, as the human passes, the computer's turns.
    w().menu().newGame->trigger();
    onSleep = nullptr;
    EXPECT_EQ(resizes, 6);
    ASSERT_TRUE(WaitsForHuman(w()));
    const TableWidget& table = *w().table();
    EXPECT_NEAR(table.scale(),
                std::min(table.width() / qreal(kTableWidth), table.height() / qreal(kTableHeight)),
                1e-9);
    EXPECT_EQ(CountCards(state().piles[0]), 5);
}

class RememberedSizeTest : public WindowTest {
protected:
    // The dialog's OK saves every setting, the window's size with them.
    void SaveThroughTheDialog() {
        ASSERT_TRUE(WaitsForHuman(w()));
        w().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        modals.onDialog = [](QWidget* modal) {
            auto* dialog = qobject_cast<SettingsDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(QTest::qWaitFor([dialog] { return dialog->isActiveWindow(); }, 5000));
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (QString(button->text()).remove(QLatin1Char('&')) == QStringLiteral("OK"))
                    return button->click();
            ADD_FAILURE() << "no OK button";
        };
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        modals.onDialog = nullptr;
    }
};

TEST_F(RememberedSizeTest, TheSizeIsSavedAndTheNextStartOpensAtIt) {
    ASSERT_NO_FATAL_FAILURE(Start());
    w().resize(760, 640);
    QCoreApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(SaveThroughTheDialog());
    const auto stored = settings.Stored();
    EXPECT_EQ(stored.at("Window/Width"), "760");
    EXPECT_EQ(stored.at("Window/Height"), "640");
    EXPECT_EQ(stored.at("Window/Maximized"), "False");

    window.reset();
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(w().size(), QSize(760, 640));

    // Maximised: the state is kept, and the size to come back to with it.
    w().showMaximized();
    QCoreApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(SaveThroughTheDialog());
    EXPECT_EQ(settings.Stored().at("Window/Maximized"), "True");
    EXPECT_EQ(settings.Stored().at("Window/Width"), "760");
    window.reset();
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_TRUE(w().isMaximized());
    w().showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(w().size(), QSize(760, 640));
}

// Sizes the screen cannot hold, smaller than the table, or not numbers give the table's size.
TEST_F(RememberedSizeTest, ASizeThatCannotBeUsedGivesTheTablesOwn) {
    const char* const files[] = {"[Window]\nWidth=99999\nHeight=99999\n",
                                 "[Window]\nWidth=100\nHeight=100\n",
                                 "[Window]\nWidth=abc\nHeight=-5\n", "[Window]\nWidth=760\n",
                                 "[Window]\nWidth=2147483648\nHeight=700\n"};
    QSize tableSize;
    {
        ASSERT_NO_FATAL_FAILURE(Start());
        tableSize = w().size();
        window.reset();
    }
    EXPECT_EQ(tableSize.width(), kClientWidth);
    for (const char* file : files) {
        SCOPED_TRACE(file);
        settings.Store(file);
        ASSERT_NO_FATAL_FAILURE(Start());
        EXPECT_EQ(w().size(), tableSize);
        window.reset();
    }
}

}  // namespace
}  // namespace kurpalotti::gui
