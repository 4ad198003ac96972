// The game's help: our own page, Finnish or English, on the rules, the keys and the menus, shown in
// a window of its own that opens at its list of topics. The game does not wait for it.
#pragma once

#include <QWidget>

#include "text/catalogue.h"

class QTextBrowser;

namespace kurpalotti {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* owner);

    // Where the help page of that file name is looked for: beside the program when run from the
    // build tree, then in the installed data folder.
    static QString FindHelpPage(const QString& name);

    // Shows the window at the list of topics, loading the page of the texts' language (or
    // saying it is missing).
    void ShowTopics(const Texts& texts);

    QTextBrowser* browser() const { return browser_; }

    // The room around the text, in pixels.
    static constexpr int kTextMargin = 16;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTextBrowser* browser_;
};

}  // namespace kurpalotti
