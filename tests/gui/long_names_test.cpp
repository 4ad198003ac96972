// Names of 40 letters at every seat: each seat's label keeps clear of the cards, the action
// button and the table's edge at any size of the window, cut with "…" where it must and whole in
// its tooltip; the score box keeps its text and lines the names and points up in columns.
#include <QGridLayout>
#include <QMessageBox>

#include "support/locale.h"
#include "window_rig.h"

namespace kurpalotti::gui {
namespace {

// Four names of 40 letters, each of its own letters, some of two bytes.
const std::array<QString, 4> kNames = {QString(40, u'W'),
                                       QStringLiteral("Äijä") + QString(36, u'm'),
                                       QString(20, u'ö') + QString(20, u'Q'),
                                       QStringLiteral("Ensimmäinen toinen kolmas neljäs viides!")};

class LongNamesTest : public WindowTest {
protected:
    void SetUp() override {
        QByteArray ini = "[Players]\n";
        for (int seat = 0; seat < 4; ++seat)
            ini += "Name" + QByteArray::number(seat) + "=" + kNames[seat].toUtf8() + "\n";
        ASSERT_EQ(kNames[3].size(), 40);
        settings.Store(ini.constData());
    }

    // What is wrong with the seats' labels as the table stands now.
    std::vector<std::string> LabelFaults() {
        std::vector<std::string> faults;
        TableWidget* table = w().table();
        const qreal scale = table->scale();
        const QRectF green(table->origin(), QSizeF(569 * scale, 465 * scale));
        std::vector<std::pair<std::string, QRect>> obstacles;
        for (int i = 0; i < 7; ++i)
            if (table->picture(i)->isVisible())
                obstacles.emplace_back("picture " + std::to_string(i),
                                       table->picture(i)->geometry());
        if (table->actionButton()->isVisible())
            obstacles.emplace_back("the action button", table->actionButton()->geometry());
        for (int seat = 0; seat < 4; ++seat) {
            const QLabel* label = table->label(seat);
            const std::string who = "seat " + std::to_string(seat) + "'s label ";
            if (!label->isVisible()) continue;
            const QRect at = label->geometry();
            if (!green.contains(QRectF(at))) faults.push_back(who + "runs off the table");
            for (const auto& [what, rect] : obstacles)
                if (at.intersects(rect)) faults.push_back(who + "runs into " + what);
            // The drawn text fits the label.
            if (label->fontMetrics().horizontalAdvance(label->text()) >
                label->contentsRect().width())
                faults.push_back(who + "is wider than itself");
            if (label->toolTip() != kNames[seat]) faults.push_back(who + "tooltip is not the name");
            if (label->text() != kNames[seat] && !label->text().endsWith(u'…'))
                faults.push_back(who + "is cut without …");
            if (label->text() != kNames[seat] && !kNames[seat].startsWith(label->text().chopped(1)))
                faults.push_back(who + "is not the name's beginning");
        }
        return faults;
    }
};

TEST_F(LongNamesTest, SeatLabelsKeepClearOfCardsButtonAndEdgeAtEverySize) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(WaitsForHuman(w()));
    const QSize opened = w().size();
    int cut = 0;
    for (const QSize size : {opened, opened * 3 / 2, QSize(opened.width() * 2, opened.height()),
                             QSize(opened.width(), opened.height() * 2), opened}) {
        w().resize(size);
        QCoreApplication::processEvents();
        w().SetActionButton(Locale::PlayCards, true);
        // Each seat in turn the one to move, its label in the larger letters.
        for (int seat = 0; seat < 4; ++seat) {
            state().currentSeat = seat;
            w().UpdatePlayerLabels();
            SCOPED_TRACE("seat " + std::to_string(seat) + " to move, window " +
                         std::to_string(size.width()) + "x" + std::to_string(size.height()));
            EXPECT_EQ(LabelFaults(), std::vector<std::string>{});
            for (int other = 0; other < 4; ++other)
                cut += w().table()->label(other)->text() != kNames[other];
        }
    }
    EXPECT_GT(cut, 0) << "no name was ever cut: the test shows nothing";
    // A long hand widens the human's fan towards its label.
    MoveTop(state().piles[kDeck], state().piles[0], 15);
    SortPile(state().piles[0]);
    w().DrawPile(0);
    w().DrawPile(kDeck);
    EXPECT_EQ(LabelFaults(), std::vector<std::string>{});
}

TEST_F(LongNamesTest, TheScoreBoxKeepsItsTextAndLinesTheColumnsUp) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(WaitsForHuman(w()));
    state().scores = {3, 12, 0, 7};
    QString text;
    std::vector<QRect> names, points;
    modals.onBox = [&](QMessageBox* box) {
        text = box->text();
        for (const QLabel* label : box->findChildren<QLabel*>()) {
            if (!label->isVisible()) continue;
            const QString whole = label->toolTip().isEmpty() ? label->text() : label->toolTip();
            const QRect at(label->mapTo(box, QPoint()), label->size());
            if (std::find(kNames.begin(), kNames.end(), whole) != kNames.end()) names.push_back(at);
            bool number = false;
            whole.toInt(&number);
            if (number || whole == QStringLiteral("Pisteet")) points.push_back(at);
            if (whole == QStringLiteral("Nimi")) names.push_back(at);
        }
        return false;  // closed with OK
    };
    w().menu().scores->trigger();
    modals.onBox = nullptr;
    const QString expected = QStringLiteral("Nimi\t\tPisteet\r\n\r\n") + kNames[1] +
                             QStringLiteral("\t\t12\r\n") + kNames[3] +
                             QStringLiteral("\t\t7\r\n") + kNames[0] + QStringLiteral("\t\t3\r\n") +
                             kNames[2] + QStringLiteral("\t\t0\r\n");
    EXPECT_EQ(text, expected);
    ASSERT_EQ(names.size(), 5u);
    ASSERT_EQ(points.size(), 5u);
    // Every name starts at one left edge, every score at another, right of the longest name;
    // each score stands in its name's row.
    std::sort(names.begin(), names.end(), [](auto& a, auto& b) { return a.top() < b.top(); });
    std::sort(points.begin(), points.end(), [](auto& a, auto& b) { return a.top() < b.top(); });
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i].left(), names[0].left());
        EXPECT_EQ(points[i].left(), points[0].left());
        EXPECT_GT(points[i].left(), names[i].right());
        EXPECT_EQ(points[i].top(), names[i].top());
    }
}

}  // namespace
}  // namespace kurpalotti::gui
