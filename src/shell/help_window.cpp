#include "shell/help_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTextDocument>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "view/qt_text.h"

namespace kurpalotti {

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    resize(560, 600);
    browser_ = new QTextBrowser(this);
    browser_->setOpenExternalLinks(false);
    // The text keeps clear of the window's edges, as a page does.
    browser_->document()->setDocumentMargin(kTextMargin);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
}

// Esc closes the help, as it closes the game's dialogs; the page passes the keys it does not use
// on to its window.
void HelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString HelpWindow::FindHelpPage(const QString& name) {
    const QString dir = QCoreApplication::applicationDirPath();
    for (const QString& candidate : {dir + QStringLiteral("/help/") + name,
                                     dir + QStringLiteral("/../share/kurpalotti/help/") + name,
                                     QStringLiteral(KURPALOTTI_HELP_DIR "/") + name}) {
        if (QFileInfo(candidate).isReadable()) return QDir::cleanPath(candidate);
    }
    return {};
}

void HelpWindow::ShowTopics(const Texts& texts) {
    setWindowTitle(ToQt(texts.helpCaption));
    const QString page = FindHelpPage(ToQt(texts.helpPage));
    if (page.isEmpty()) {
        browser_->setHtml(ToQt(texts.helpMissing));
    } else {
        browser_->setSource(QUrl::fromLocalFile(page));
        browser_->scrollToAnchor(QStringLiteral("aiheet"));
    }
    show();
    raise();
    activateWindow();
}

}  // namespace kurpalotti
