// Kurpalotti: the program starts the table and the game plays up to the human's first move
// before the window's event loop takes over.
#include <QApplication>
#include <QFont>

#include "settings/qt_settings_store.h"
#include "shell/main_window.h"
#include "shell/single_instance.h"
#include "shell/termination.h"

int main(int argc, char** argv) {
    using namespace kurpalotti;
    CatchTerminationSignals();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kurpalotti"));
    QApplication::setOrganizationName(QStringLiteral("Kurpalotti"));
    // The desktop groups the window under the game's launcher by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("fi.kurpalotti.Kurpalotti"));

    // A game already running on these settings comes to the front instead.
    const QString settingsFile = QtSettingsStore::DefaultFile();
    SingleInstance instance(settingsFile);
    if (!instance.first()) {
        instance.AskFirstToRaise();
        return 0;
    }

    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    MainWindow window;
    instance.Listen([&window] { window.BringToFront(); });
    TerminationWatch termination([&window] { window.game().ShutDown(EndCause::Signal); });
    window.game().StartUp();
    return QApplication::exec();
}
