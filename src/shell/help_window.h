// The game's help: our own Finnish page on the rules, the keys and the menus, shown in a
// window of its own that opens at its list of topics. The game does not wait for it.
#pragma once

#include <QWidget>

class QTextBrowser;

namespace kurpalotti {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* owner);

    // Where the help page is looked for: beside the program when run from the build tree,
    // then in the installed data folder.
    static QString FindHelpPage();

    // Shows the window at the list of topics, loading the page (or saying it is missing).
    void ShowTopics();

    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

}  // namespace kurpalotti
