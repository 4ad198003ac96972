// A request from outside to end (SIGTERM at logout or shutdown, SIGINT, SIGHUP) ends the game
// as the exit command does: the settings are saved and the program ends with status 0. The
// signal only writes a byte; the window's event loop, at whatever depth it is pumping, reads it,
// and a pause in progress ends early so that it does so at once. Whatever holds the program up,
// it ends within two seconds of the signal; a second signal ends it at once. A save cut short
// that way leaves no half-made file behind, and one line on stderr says the settings were not
// saved, in the player's language.
#pragma once

#include <QObject>
#include <chrono>
#include <functional>
#include <string_view>

class QSocketNotifier;

namespace kurpalotti {

// First thing in main(): from here on a termination signal is held until the watch reads it.
void CatchTerminationSignals();

// The line written when the orderly ending runs out of time (the first 255 bytes of it).
void SetOverdueLine(std::string_view line);

// Whether a termination signal has arrived.
bool TerminationRequested();

// Sleeps until `deadline`, or less when a termination signal has arrived (it is left for the
// watch to read): then it returns true.
bool SleepUntilTerminated(std::chrono::steady_clock::time_point deadline);

class TerminationWatch : public QObject {
    Q_OBJECT
public:
    TerminationWatch(std::function<void()> onTerminate, QObject* parent = nullptr);

private:
    std::function<void()> onTerminate_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace kurpalotti
