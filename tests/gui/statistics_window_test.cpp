// The statistics window: its place in the game menu; the table of each seat's deals, places,
// points per deal and games for the levels in force, then for other levels; the names as plain
// text; the human's share of first places as a bar; "Nollaa" only after the question box's OK;
// deals played in the window counted, demo deals not.
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QTableWidget>

#include "shell/statistics_window.h"
#include "window_rig.h"

namespace kurpalotti::gui {
namespace {

class StatisticsWindowTest : public WindowTest {
protected:
    // Opens the window from the game menu and runs `script` on it while it is open; the window
    // is closed afterwards whatever the script did.
    void Open(const std::function<void(StatisticsWindow&)>& script) {
        modals.onDialog = [&](QWidget* modal) {
            auto* window = qobject_cast<StatisticsWindow*>(modal);
            if (!window)
                ADD_FAILURE() << "another modal window opened";
            else
                script(*window);
            if (modal->isVisible())
                if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
        };
        const int dialogs = modals.dialogs;
        w().menu().statistics->trigger();
        modals.onDialog = nullptr;
        ASSERT_EQ(modals.dialogs, dialogs + 1) << "no window opened";
    }
    static std::vector<QString> Row(QTableWidget* table, int row) {
        std::vector<QString> cells;
        for (int column = 0; column < table->columnCount(); ++column)
            cells.push_back(table->item(row, column)->text());
        return cells;
    }
    static QString LevelsLine(QTableWidget* table) {
        return table->parentWidget()->findChildren<QLabel*>().front()->text();
    }
    // The deals counted for the levels in force, as the window shows them in seat 0's row.
    int DealsShown() {
        int deals = -1;
        Open([&](StatisticsWindow& s) { deals = s.tables()[0]->item(0, 1)->text().toInt(); });
        return deals;
    }
};

TEST_F(StatisticsWindowTest, TheGameMenuOffersItAfterTheScoresWithoutAKey) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const QList<QAction*> items = w().menuBar()->actions().front()->menu()->actions();
    const qsizetype scores = items.indexOf(w().menu().scores);
    ASSERT_GE(scores, 0);
    ASSERT_LT(scores + 1, items.size());
    EXPECT_EQ(items[scores + 1], w().menu().statistics);
    EXPECT_EQ(w().menu().statistics->text(), QStringLiteral("&Tilastot..."));
    EXPECT_TRUE(w().menu().statistics->shortcut().isEmpty());
}

TEST_F(StatisticsWindowTest, ShowsEachSeatForTheLevelsInForceFirstThenOtherLevels) {
    settings.Store("[Players]\nName0=<b>Pekka</b>\nAI2=1\n");
    ASSERT_NO_FATAL_FAILURE(Start());
    saved::SavedFiles& files = w().savedFiles();
    files.ResetStatistics();
    const ComputerLevels strong{0, 1, 0}, classic{0, 0, 0}, easy{2, 0, 2};
    files.DealEnded({{1, 2, 3, 4}, strong, 7, 1});
    files.DealEnded({{4, 1, 2, 3}, strong, 7, 2});
    files.DealEnded({{1, 4, 2, 3}, strong, 8, 1});
    files.DealEnded({{1, 2, 4, 4}, strong, 8, 2});
    files.DealEnded({{2, 1, 3, 4}, classic, 9, 1});
    files.DealEnded({{3, 1, 2, 4}, easy, 9, 2});  // not pooled with the classic seats' deals

    Open([](StatisticsWindow& s) {
        EXPECT_EQ(s.windowTitle(), QStringLiteral("Tilastot"));
        ASSERT_EQ(s.tables().size(), 3u);
        QTableWidget* table = s.tables()[0];
        EXPECT_EQ(LevelsLine(table),
                  QStringLiteral("Tietokonepelaajien tasot: Tavallinen, Vahva, Tavallinen"));
        ASSERT_EQ(table->columnCount(), 8);
        const QStringList headings{"Pelaaja", "Jakoja",  "1. sija",       "2. sija",
                                   "3. sija", "4. sija", "Pisteitä/jako", "Pelejä"};
        for (int column = 0; column < 8; ++column)
            EXPECT_EQ(table->horizontalHeaderItem(column)->text(), headings[column]);
        // Places seat 0: 1, 4, 1, 1 → 9 points in 4 deals; seat 3: 4, 3, 3, 4 → 2 points.
        using Cells = std::vector<QString>;
        EXPECT_EQ(Row(table, 0), (Cells{"<b>Pekka</b>", "4", "3", "0", "0", "1", "2,25", "2"}));
        EXPECT_EQ(Row(table, 1), (Cells{"Pelaaja 2", "4", "1", "2", "0", "1", "1,75", "2"}));
        EXPECT_EQ(Row(table, 2), (Cells{"Pelaaja 3", "4", "0", "2", "1", "1", "1,25", "2"}));
        EXPECT_EQ(Row(table, 3), (Cells{"Pelaaja 4", "4", "0", "0", "2", "2", "0,50", "2"}));
        EXPECT_EQ(s.bars()[0]->value(), 75);  // 3 of the 4 first places
        EXPECT_EQ(LevelsLine(s.tables()[1]),
                  QStringLiteral("Tietokonepelaajien tasot: Tavallinen, Tavallinen, Tavallinen"));
        EXPECT_EQ(Row(s.tables()[1], 1)[2], QStringLiteral("1"));
        EXPECT_EQ(s.bars()[1]->value(), 0);
        EXPECT_EQ(LevelsLine(s.tables()[2]),
                  QStringLiteral("Tietokonepelaajien tasot: Helppo, Tavallinen, Helppo"));
        EXPECT_EQ(Row(s.tables()[2], 0)[1], QStringLiteral("1"));
        EXPECT_EQ(Row(s.tables()[2], 1)[2], QStringLiteral("1"));
    });
}

// A seat with no deals has no average and the human with none no share: a dash stands there,
// not a 0,00 or a 0 % that reads as a poor result.
TEST_F(StatisticsWindowTest, NoDealsShowADashForTheAverageAndTheShare) {
    ASSERT_NO_FATAL_FAILURE(Start());
    w().savedFiles().ResetStatistics();
    Open([](StatisticsWindow& s) {
        ASSERT_EQ(s.tables().size(), 1u);
        for (int seat = 0; seat < kSeats; ++seat) {
            EXPECT_EQ(Row(s.tables()[0], seat)[1], QStringLiteral("0"));
            EXPECT_EQ(Row(s.tables()[0], seat)[6], QStringLiteral("\u2013"));
        }
        EXPECT_EQ(s.bars()[0]->text(), QStringLiteral("\u2013"));
    });
}

// With the English texts chosen in the settings file: the menu item, the window, its table and
// numbers, and the question before a reset all speak English.
TEST_F(StatisticsWindowTest, SpeaksEnglishWhenTheSettingsSaySo) {
    settings.Store("[Settings]\nLanguage=1\n");
    ASSERT_NO_FATAL_FAILURE(Start());
    QMenu* gameMenu = w().menuBar()->actions().front()->menu();
    gameMenu->popup(QPoint(0, 0));
    EXPECT_EQ(w().menu().statistics->text(), QStringLiteral("&Statistics..."));
    gameMenu->hide();
    w().savedFiles().DealEnded({{1, 2, 3, 4}, {0, 0, 0}, 5, 1});
    w().savedFiles().DealEnded({{2, 1, 3, 4}, {0, 0, 0}, 5, 2});

    ModalAnswerer inner;
    inner.onDialog = [](QWidget*) {};
    QString question;
    inner.onBox = [&](QMessageBox* box) {
        question = box->text();
        box->button(QMessageBox::Cancel)->click();
        return true;
    };
    Open([](StatisticsWindow& s) {
        EXPECT_EQ(s.windowTitle(), QStringLiteral("Statistics"));
        QTableWidget* table = s.tables()[0];
        EXPECT_EQ(LevelsLine(table),
                  QStringLiteral("Computer players' levels: Classic, Classic, Classic"));
        const QStringList headings{"Player", "Deals", "1st",         "2nd",
                                   "3rd",    "4th",   "Points/deal", "Games"};
        ASSERT_EQ(table->columnCount(), headings.size());
        for (int column = 0; column < table->columnCount(); ++column)
            EXPECT_EQ(table->horizontalHeaderItem(column)->text(), headings[column]);
        EXPECT_EQ(Row(table, 0)[6], QStringLiteral("2.50"));  // a first and a second place
        EXPECT_EQ(s.bars()[0]->text(), QStringLiteral("50%"));
        EXPECT_EQ(s.resetButton()->text(), QStringLiteral("Reset"));
        s.resetButton()->click();
    });
    EXPECT_EQ(question, QStringLiteral("Are you sure you want to reset the statistics?"));
    EXPECT_EQ(w().savedFiles().ReadStatistics().records.size(), 1u) << "Cancel reset them";
}

// "Nollaa" asks first: Cancel keeps everything, OK empties the statistics, file and table.
TEST_F(StatisticsWindowTest, ResetAsksFirstAndOnlyOkEmptiesTheStatistics) {
    ASSERT_NO_FATAL_FAILURE(Start());
    w().savedFiles().DealEnded({{1, 2, 3, 4}, {0, 0, 0}, 5, 1});
    const saved::Statistics before = w().savedFiles().ReadStatistics();
    // The question opens inside the click, where the answerer that runs this script is busy:
    // a timer of its own answers it.
    ModalAnswerer inner;
    inner.onDialog = [](QWidget*) {};  // the statistics window is the script's
    bool answer = false;
    inner.onBox = [&](QMessageBox* box) {
        EXPECT_EQ(box->text(), QStringLiteral("Haluatko varmasti nollata tilastot?"));
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        box->button(answer ? QMessageBox::Ok : QMessageBox::Cancel)->click();
        return true;
    };
    Open([&](StatisticsWindow& s) {
        EXPECT_EQ(s.resetButton()->text(), QStringLiteral("Nollaa"));
        s.resetButton()->click();
        EXPECT_EQ(w().savedFiles().ReadStatistics(), before);
        EXPECT_EQ(s.tables()[0]->item(0, 1)->text(), QStringLiteral("1"));
        answer = true;
        s.resetButton()->click();
        EXPECT_EQ(w().savedFiles().ReadStatistics(), saved::Statistics{});
        EXPECT_EQ(s.tables()[0]->item(0, 1)->text(), QStringLiteral("0"));
    });
    EXPECT_EQ(inner.CountTitled(QStringLiteral("Kurpalotti")), 2);
}

// A reset that cannot be written is told in the player's language, and the figures are not wiped;
// a folder stands in the file's place, which no one can replace, not even root.
TEST_F(StatisticsWindowTest, AResetThatCannotBeWrittenIsTold) {
    ASSERT_NO_FATAL_FAILURE(Start());
    w().savedFiles().DealEnded({{1, 2, 3, 4}, {0, 0, 0}, 5, 1, true});
    w().savedFiles().DealEnded({{1, 2, 3, 4}, {0, 0, 0}, 5, 2});
    ModalAnswerer inner;
    inner.onDialog = [](QWidget*) {};  // the statistics window is the script's
    inner.onBox = [&](QMessageBox* box) {
        box->button(QMessageBox::Ok)->click();  // yes to the question, then the failure read
        return true;
    };
    const QString file = w().savedFiles().StatisticsFile();
    Open([&](StatisticsWindow& s) {
        // Undo's deals are told apart from the counted ones.
        auto* undone = s.findChild<QLabel*>(QStringLiteral("undoneDeals"));
        ASSERT_NE(undone, nullptr);
        EXPECT_EQ(undone->text(),
                  QStringLiteral("Jakoja, joissa käytettiin Kumoa-toimintoa (ei laskettu mukaan): 1"));
        EXPECT_EQ(s.tables()[0]->item(0, 1)->text(), QStringLiteral("1"));
        ASSERT_TRUE(QFile::remove(file));
        ASSERT_TRUE(QDir().mkpath(file + QStringLiteral("/kept")));
        s.resetButton()->click();
    });
    ASSERT_EQ(inner.boxes.size(), 2u);
    EXPECT_EQ(inner.boxes[1].icon, QMessageBox::Critical);
    EXPECT_EQ(inner.boxes[1].text,
              QStringLiteral("Tilastoja ei voitu nollata: tiedostoon ") + file +
                  QStringLiteral(" ei voitu kirjoittaa."));
}

// Deals played with the mouse are counted as each ends; a demo's are not.
TEST_F(StatisticsWindowTest, CountsTheDealsPlayedButNotTheDemos) {
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(DealsShown(), 0);
    int ends = 0;
    for (int moves = 0; ends == 0 && moves < 200; ++moves) {
        ASSERT_NO_FATAL_FAILURE(MakeMove(w(), ChooseMove(state()), false));
        ends = modals.CountTitled(QStringLiteral("Pistetilanne"));
    }
    ASSERT_EQ(ends, 1);
    EXPECT_EQ(DealsShown(), 1);

    // The demo plays deals until it is switched off from inside one of its pauses.
    onSleep = [&](int) {
        if (modals.CountTitled(QStringLiteral("Pistetilanne")) >= 3 && state().demoMode)
            w().menu().demo->trigger();
    };
    w().menu().demo->trigger();
    onSleep = nullptr;
    ASSERT_TRUE(WaitsForHuman(w()));
    EXPECT_EQ(DealsShown(), 1);
}

}  // namespace
}  // namespace kurpalotti::gui
