#include "shell/help_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace kurpalotti {

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setWindowTitle(QStringLiteral("Kurpalotti – Ohje"));
    resize(560, 600);
    browser_ = new QTextBrowser(this);
    browser_->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
}

QString HelpWindow::FindHelpPage() {
    const QString dir = QCoreApplication::applicationDirPath();
    for (const QString& candidate :
         {dir + QStringLiteral("/help/kurpalotti.html"),
          dir + QStringLiteral("/../share/kurpalotti/help/kurpalotti.html"),
          QStringLiteral(KURPALOTTI_HELP_DIR "/kurpalotti.html")}) {
        if (QFileInfo(candidate).isReadable()) return QDir::cleanPath(candidate);
    }
    return {};
}

void HelpWindow::ShowTopics() {
    const QString page = FindHelpPage();
    if (page.isEmpty()) {
        browser_->setHtml(QStringLiteral(
            "<h2>Ohjetta ei löytynyt</h2><p>Ohjesivua <tt>kurpalotti.html</tt> ei löytynyt "
            "ohjelman kansiosta eikä asennetuista tiedostoista. Peli toimii silti "
            "normaalisti.</p>"));
    } else {
        browser_->setSource(QUrl::fromLocalFile(page));
        browser_->scrollToAnchor(QStringLiteral("aiheet"));
    }
    show();
    raise();
    activateWindow();
}

}  // namespace kurpalotti
