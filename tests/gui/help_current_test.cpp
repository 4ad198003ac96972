// The help pages describe the window as it is: every item of every menu by its caption, and every
// key a menu item has, in the page of the language the window speaks.
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

#include "window_rig.h"

namespace kurpalotti::gui {
namespace {

// The page's text without its markup, its entities for the few characters the pages write so.
QString PageText(const QString& file) {
    QFile page(file);
    if (!page.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(page.readAll());
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text.simplified();
}

class HelpCurrent : public WindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(HelpCurrent, NamesEveryMenuItemAndItsKey) {
    const int language = GetParam();
    settings.Store(("[Settings]\nLanguage=" + std::to_string(language) + "\n").c_str());
    ASSERT_NO_FATAL_FAILURE(Start());
    QString file = QStringLiteral(KURPALOTTI_TEST_HELP_PAGE);
    if (language == kLanguageEnglish) file.replace(QStringLiteral(".html"), QStringLiteral(".en.html"));
    const QString page = PageText(file);
    ASSERT_FALSE(page.isEmpty()) << file.toStdString();
    int items = 0;
    for (QAction* menuAction : w().menuBar()->actions()) {
        QMenu* menu = menuAction->menu();
        ASSERT_NE(menu, nullptr);
        for (QAction* item : menu->actions()) {
            if (item->isSeparator()) continue;
            ++items;
            QString caption = item->text().remove(QLatin1Char('&'));
            caption.remove(QStringLiteral("..."));
            EXPECT_TRUE(page.contains(caption, Qt::CaseInsensitive))
                << file.toStdString() << " does not name " << caption.toStdString();
            const QString key = item->shortcut().toString(QKeySequence::PortableText);
            if (!key.isEmpty()) {
                EXPECT_TRUE(page.contains(key))
                    << file.toStdString() << " does not name the key " << key.toStdString()
                    << " of " << caption.toStdString();
            }
        }
    }
    EXPECT_GE(items, 13) << "the walk missed the menus";
}

INSTANTIATE_TEST_SUITE_P(Languages, HelpCurrent, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Finnish" : "English"; });

}  // namespace
}  // namespace kurpalotti::gui
