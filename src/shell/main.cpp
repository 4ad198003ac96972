// Kurpalotti: the program starts the table and the game plays up to the human's first move
// before the window's event loop takes over.
#include <QApplication>
#include <QFont>

#include "shell/frm_main.h"
#include "shell/termination.h"

int main(int argc, char** argv) {
    kurpalotti::CatchTerminationSignals();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kurpalotti"));
    QApplication::setOrganizationName(QStringLiteral("Kurpalotti"));
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 8));

    kurpalotti::FrmMain window;
    kurpalotti::TerminationWatch termination([&window] { window.game().ShutDown(); });
    window.game().StartUp();
    return QApplication::exec();
}
