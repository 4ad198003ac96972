#include "shell/painting_pause.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>

#include "shell/termination.h"

namespace kurpalotti {

void PaintUntil(std::chrono::steady_clock::time_point deadline) {
    // The window system's events are looked at once a frame.
    constexpr auto kFrame = std::chrono::milliseconds(16);
    constexpr auto kPaintOnly =
        QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers;
    for (;;) {
        QCoreApplication::processEvents(kPaintOnly);
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline || SleepUntilTerminated(std::min(deadline, now + kFrame))) break;
    }
    // The input held back is the next pump's. A dispatcher may have spent its wake-up on a pass
    // that left the input queued (GLib's does): wake it again, or the input would wait for the
    // next event from the display.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

}  // namespace kurpalotti
