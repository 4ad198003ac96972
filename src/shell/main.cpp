// Kurpalotti: the program starts the table and the game plays up to the human's first move
// before the window's event loop takes over.
#include <QApplication>
#include <QFont>
#include <QMessageBox>
#include <QScopeGuard>
#include <cstdio>
#include <string>

#include "settings/qt_settings_store.h"
#include "settings/settings.h"
#include "shell/font_warm_up.h"
#include "shell/main_window.h"
#include "shell/single_instance.h"
#include "shell/termination.h"
#include "text/catalogue.h"
#include "text/fill_in.h"

namespace {

using namespace kurpalotti;

// Told once, at the start, in the player's language: on stderr at once, and in a box that
// leaves the game running behind it once the table is dealt.
void Tell(MainWindow& window, const std::string& text) {
    auto* box = new QMessageBox(QMessageBox::Warning,
                                QString::fromStdString(std::string(window.game().texts().appTitle)),
                                QString::fromStdString(text), QMessageBox::Ok, &window);
    box->setTextFormat(Qt::PlainText);  // the path is the player's
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

}  // namespace

int main(int argc, char** argv) {
    CatchTerminationSignals();
    FontWarmUp fonts;
    QApplication app(argc, argv);
    // On every way out the fonts' thread ends before the application does: Qt lets go of the
    // font configuration as it ends, which must not happen while the thread is still reading it
    // (a copy that only brings the first one to the front ends within milliseconds).
    const auto fontsDone = qScopeGuard([&fonts] { fonts.Finish(); });
    QApplication::setApplicationName(QStringLiteral("Kurpalotti"));
    QApplication::setOrganizationName(QStringLiteral("Kurpalotti"));
    // The desktop groups the window under the game's launcher by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("fi.kurpalotti.Kurpalotti"));

    // A game already running on these settings comes to the front instead. One that cannot be
    // reached (stopped, or in another session) leaves this one to play without saving: what
    // held the lock may also have been the save of a copy that has ended, so it is tried again.
    const QString settingsFile = QtSettingsStore::DefaultFile();
    SingleInstance instance(settingsFile);
    // Ended while it waited: nothing has been loaded, so there is nothing to save.
    if (!instance.first()) {
        if (instance.AskFirstToRaise() || TerminationRequested()) return 0;
        instance.TakeLock(files::kLockWait);
        if (TerminationRequested()) return 0;
    }
    const bool guarded = instance.first();

    fonts.Finish();
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    MainWindow window;
    QtSettingsStore& store = window.settingsStore();
    if (guarded) {
        store.SaveUnder(&instance.lock());
        instance.Listen([&window] { window.BringToFront(); });
    } else {
        // Neither the settings nor the saved game and statistics are written: they may be the
        // other copy's.
        store.KeepFile();
        window.game().SetJournal(nullptr);
    }
    const Texts& texts = TextsFor(LoadSettings(store).frame.Language);
    const std::string file = store.file().toStdString();
    std::string notice;
    if (!guarded)
        notice = FillIn(texts.filesShared, file);
    else if (!store.fileRead())
        notice = FillIn(texts.settingsUnread, file);
    if (!notice.empty()) std::fprintf(stderr, "Kurpalotti: %s\n", notice.c_str());

    TerminationWatch termination([&window] {
        SetOverdueLine(window.game().texts().saveAbandoned);
        window.game().ShutDown(EndCause::Signal);
    });
    window.game().StartUp();
    SetOverdueLine(window.game().texts().saveAbandoned);
    if (!notice.empty()) Tell(window, notice);
    return QApplication::exec();
}
