// Full screen on F11 and from the Game menu, Esc back, and the window's size and state kept for
// the next start. The offscreen platform gives a full screen window the screen's geometry and
// reports the state; what a real window manager does with it is seen only under X.
#include <QScreen>
#include <string>

#include "game/game_state.h"
#include "shell/settings_dialog.h"
#include "window_rig.h"

namespace kurpalotti::gui {
namespace {

class FullScreenTest : public WindowTest {
protected:
    void Type(Qt::Key key) { TypeKey(w(), key); }
    void ExpectFullScreen(bool on) {
        EXPECT_EQ(w().isFullScreen(), on);
        EXPECT_EQ(w().menu().fullScreen->isChecked(), on) << "the check mark follows the window";
    }
};

TEST_F(FullScreenTest, F11AndTheMenuItemSwitchItAndEscLeavesIt) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(WaitsForHuman(w()));
    ASSERT_TRUE(w().menu().fullScreen->isCheckable());
    ExpectFullScreen(false);
    const QSize before = w().size();

    Type(Qt::Key_Escape);  // not full screen: Esc changes nothing
    ExpectFullScreen(false);

    Type(Qt::Key_F11);
    ExpectFullScreen(true);
    ASSERT_NE(w().screen(), nullptr);
    EXPECT_EQ(w().size(), w().screen()->geometry().size());
    Type(Qt::Key_F11);
    ExpectFullScreen(false);
    EXPECT_EQ(w().size(), before);

    w().menu().fullScreen->trigger();
    ExpectFullScreen(true);
    Type(Qt::Key_Escape);
    ExpectFullScreen(false);
    EXPECT_EQ(w().size(), before);
    w().menu().fullScreen->trigger();
    ExpectFullScreen(true);
    w().menu().fullScreen->trigger();
    ExpectFullScreen(false);

    // The state set from elsewhere (the window manager) moves the check mark too.
    w().showFullScreen();
    QCoreApplication::processEvents();
    ExpectFullScreen(true);
    w().showNormal();
    QCoreApplication::processEvents();
    ExpectFullScreen(false);
}

// A maximised window goes full screen and comes back maximised.
TEST_F(FullScreenTest, LeavingFullScreenGoesBackToMaximised) {
    ASSERT_NO_FATAL_FAILURE(Start());
    w().showMaximized();
    QCoreApplication::processEvents();
    Type(Qt::Key_F11);
    ExpectFullScreen(true);
    Type(Qt::Key_Escape);
    ExpectFullScreen(false);
    EXPECT_TRUE(w().isMaximized());
}

// Esc in a dialog over the full screen window closes the dialog, as it always has, and the
// window stays full screen.
TEST_F(FullScreenTest, EscInADialogClosesTheDialogNotTheFullScreen) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(WaitsForHuman(w()));
    Type(Qt::Key_F11);
    ExpectFullScreen(true);
    bool closedByEsc = false;
    modals.onDialog = [&](QWidget* modal) {
        auto* dialog = qobject_cast<SettingsDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([dialog] { return dialog->isActiveWindow(); }, 5000));
        QTest::keyClick(dialog, Qt::Key_Escape);
        closedByEsc = !dialog->isVisible();
    };
    w().menu().settings->trigger();
    modals.onDialog = nullptr;
    EXPECT_EQ(modals.dialogs, 1);
    EXPECT_TRUE(closedByEsc);
    ExpectFullScreen(true);
}

// The item's caption in both languages, and again when the language changes in the game.
TEST_F(FullScreenTest, TheCaptionFollowsTheLanguage) {
    settings.Store("[Settings]\nLanguage=1\n");
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(w().menu().fullScreen->text(), QStringLiteral("&Full Screen"));
    EXPECT_EQ(w().menu().fullScreen->shortcut(), QKeySequence(Qt::Key_F11));
    Settings finnish = SettingsOf(state());
    finnish.frame.Language = 0;
    game().ApplySettings(finnish);
    EXPECT_EQ(w().menu().fullScreen->text(), QStringLiteral("Koko &näyttö"));
    Settings english = SettingsOf(state());
    english.frame.Language = 1;
    game().ApplySettings(english);
    EXPECT_EQ(w().menu().fullScreen->text(), QStringLiteral("&Full Screen"));
}

// The state goes into the settings with the size to come back to; the next start opens full
// screen, and Esc gives that size back. (The exit test sees it written at the close box.)
TEST_F(FullScreenTest, TheNextStartOpensFullScreenAndEscGivesBackTheSize) {
    ASSERT_NO_FATAL_FAILURE(Start());
    w().resize(760, 640);
    QCoreApplication::processEvents();
    Type(Qt::Key_F11);
    ExpectFullScreen(true);
    game().ApplySettings(SettingsOf(state()));  // a save of the settings, as the dialog's OK
    ASSERT_TRUE(modals.boxes.empty()) << "the save failed";
    const auto stored = settings.Stored();
    EXPECT_EQ(stored.at("Window/FullScreen"), "True");
    EXPECT_EQ(stored.at("Window/Maximized"), "False");
    EXPECT_EQ(stored.at("Window/Width"), "760");
    EXPECT_EQ(stored.at("Window/Height"), "640");

    window.reset();
    ASSERT_NO_FATAL_FAILURE(Start());
    ExpectFullScreen(true);
    Type(Qt::Key_Escape);
    ExpectFullScreen(false);
    EXPECT_FALSE(w().isMaximized());
    EXPECT_EQ(w().size(), QSize(760, 640));
}

// Whatever stands in the [Window] section, the window opens at the table's size, as a window,
// and the game goes on.
TEST_F(FullScreenTest, ADamagedOrHostileWindowSectionGivesTheTablesOwnSize) {
    QSize tableSize, screen;
    {
        ASSERT_NO_FATAL_FAILURE(Start());
        tableSize = w().size();
        screen = w().screen()->availableGeometry().size();
        window.reset();
    }
    const std::string huge(100000, '9');
    const std::string cases[] = {
        "[Window]\nWidth=-760\nHeight=-640\n",
        "[Window]\nWidth=0\nHeight=0\n",
        "[Window]\nWidth=" + huge + "\nHeight=" + huge + "\n",
        "[Window]\nWidth=760.5\nHeight=640e0\n",
        "[Window]\nWidth=760x640\nHeight=\n",
        "[Window]\nWidth=760,640\nHeight=640,760\n",
        "[Window]\nWidth=\"760\"\"\nHeight=\\x0\n",
        "[Window]\nWidth=\x01\x02\xff\xfe\nHeight=\xc3\x28\n",
        "[Window]\nFullScreen=yes\nMaximized=1\nWidth=760\n",
        "[Window]\nFullScreen=true\nMaximized=TRUE\n",
        "Width=760\nHeight=640\nFullScreen=True\n",  // no section: not the window's
        "\xff\xfe[Window]\nWidth=760\nHeight=640\nFullScreen=True\n",
        "[Window]\nWidth=" + std::to_string(screen.width() + 1) + "\nHeight=" +
            std::to_string(screen.height()) + "\n",
        "[Window]\nWidth=" + std::to_string(screen.width()) + "\nHeight=" +
            std::to_string(screen.height() + 1) + "\n",
        "[Window]\nWidth=2147483647\nHeight=-2147483648\nFullScreen=False\n",
    };
    for (const std::string& file : cases) {
        SCOPED_TRACE(file.substr(0, 80));
        settings.Store(file.c_str());
        ASSERT_NO_FATAL_FAILURE(Start());
        ExpectFullScreen(false);
        EXPECT_FALSE(w().isMaximized());
        EXPECT_EQ(w().size(), tableSize);
        EXPECT_TRUE(WaitsForHuman(w()));
        window.reset();
    }
}

}  // namespace
}  // namespace kurpalotti::gui
