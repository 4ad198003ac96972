// Names that look like markup are shown as the text they are, wherever a name appears: the seat
// labels, the turn texts on the status line, the piles' tooltips, the score box and the settings
// dialog. One name points an image at a FIFO that nobody writes to: were any of those places to
// read the name as markup, it would try to load the image and block there for good, and the
// watchdog would fail the case.
#include <sys/stat.h>

#include <QAction>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTextDocument>
#include <QToolTip>
#include <array>

#include "game/game_observer.h"
#include "settings/qt_settings_store.h"
#include "shell/settings_dialog.h"
#include "table_rig.h"
#include "view/pile_picture.h"
#include "view/table_widget.h"

namespace kurpalotti::robust {
namespace {

// Every label on screen that would read markup in a text holding one of the names.
std::vector<std::string> LabelsReadingMarkup(const std::array<std::string, 4>& names) {
    std::vector<std::string> found;
    for (QWidget* widget : QApplication::allWidgets()) {
        const auto* label = qobject_cast<QLabel*>(widget);
        if (!label || label->textFormat() == Qt::PlainText) continue;
        for (const std::string& name : names)
            if (label->text().contains(QString::fromStdString(name)))
                found.push_back(label->objectName().toStdString() + ": " +
                                label->text().toStdString());
    }
    return found;
}

// What the tooltip of `widget` shows when the pointer rests on it, as plain text.
QString ShownToolTip(QWidget* widget) {
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(widget, &help);
    if (!QToolTip::isVisible()) return {};
    QTextDocument document;
    if (Qt::mightBeRichText(QToolTip::text()))
        document.setHtml(QToolTip::text());
    else
        document.setPlainText(QToolTip::text());
    QToolTip::hideText();
    return document.toPlainText();
}

struct TurnTexts : GameObserver {
    MainWindow* window = nullptr;
    std::vector<QString> seen;
    void OnTurn(int) override { seen.push_back(window->statusLine()->text()); }
};

class MarkupNames : public TableTest {};

TEST_F(MarkupNames, AreShownAsTextEverywhereAndLoadNothing) {
    Watchdog watchdog(60);
    QTemporaryDir fifoFolder;
    const std::string fifo = fifoFolder.filePath(QStringLiteral("kuva.png")).toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::array<std::string, 4> names = {"<h1>x</h1>", "<img src=" + fifo + ">", "&amp;",
                                              "<b>x"};
    {
        QtSettingsStore store;
        for (int seat = 0; seat < 4; ++seat)
            store.Write("Players", "Name" + std::to_string(seat), names[seat]);
        ASSERT_TRUE(store.Commit().ok());
    }
    TurnTexts turns;
    Make(&turns);
    turns.window = window.get();
    game().Seed(20011);  // the same deals every run
    game().StartUp();
    ASSERT_TRUE(game().Idle());

    // The labels and the status line, through moves until every seat has had its turn.
    for (int move = 0; move < 12; ++move)
        ASSERT_TRUE(MoveOnce(game()));
    EXPECT_EQ(window->statusLine()->textFormat(), Qt::PlainText);
    for (int seat = 0; seat < 4; ++seat) {
        EXPECT_EQ(window->table()->label(seat)->text().toStdString(), names[seat]);
        const QString turnText = QString::fromStdString(names[seat]);
        EXPECT_TRUE(std::any_of(turns.seen.begin(), turns.seen.end(),
                                [&](const QString& t) { return t.startsWith(turnText); }))
            << "no turn text for seat " << seat;
    }
    EXPECT_EQ(LabelsReadingMarkup(names), std::vector<std::string>{});

    // The tooltips of the hands, as the player sees them.
    for (int seat = 0; seat < 4; ++seat) {
        QWidget* picture = window->table()->picture(seat);
        if (!picture->isVisible()) continue;
        EXPECT_EQ(ShownToolTip(picture).toStdString(), picture->toolTip().toStdString());
        EXPECT_TRUE(picture->toolTip().startsWith(QString::fromStdString(names[seat] + ": ")));
    }

    // The score box.
    window->menu().scores->trigger();
    ASSERT_FALSE(closer.boxes.empty());
    EXPECT_EQ(closer.boxes.back().format, Qt::PlainText);
    for (const std::string& name : names)
        EXPECT_TRUE(closer.boxes.back().text.contains(QString::fromStdString(name))) << name;

    // The settings dialog shows the names in its boxes, and a name typed there is as safe.
    {
        SettingsDialog dialog(game(), *window, window.get());
        for (int seat = 0; seat < 4; ++seat)
            EXPECT_EQ(dialog.nameBox(seat)->text().toStdString(), names[seat]);
        dialog.nameBox(2)->setText(
            QStringLiteral("<img src=%1>").arg(QString::fromStdString(fifo)));
        dialog.accept();
    }
    EXPECT_EQ(window->table()->label(2)->textFormat(), Qt::PlainText);
    // The path makes the name long: the label may show it in part, its tooltip shows it whole.
    EXPECT_EQ(window->table()->label(2)->toolTip().toStdString(), "<img src=" + fifo + ">");
    EXPECT_EQ(endings, 0);
}

}  // namespace
}  // namespace kurpalotti::robust
