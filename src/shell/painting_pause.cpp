#include "shell/painting_pause.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>

#include "shell/termination.h"

namespace kurpalotti {

namespace {

constexpr auto kPaintOnly = QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers;

// The input held back is the next pump's. A dispatcher may have spent its wake-up on a pass that
// left the input queued (GLib's does): wake it again, or the input would wait for the next event
// from the display.
void WakeForHeldInput() {
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

}  // namespace

void PaintUntil(std::chrono::steady_clock::time_point deadline) {
    // The window system's events are looked at once a frame.
    constexpr auto kFrame = std::chrono::milliseconds(16);
    for (;;) {
        QCoreApplication::processEvents(kPaintOnly);
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline || SleepUntilTerminated(std::min(deadline, now + kFrame))) break;
    }
    WakeForHeldInput();
}

void PaintFramesUntil(std::chrono::steady_clock::time_point deadline,
                      std::chrono::steady_clock::duration frame,
                      const std::function<void(std::chrono::steady_clock::time_point)>& draw) {
    auto next = std::chrono::steady_clock::now();
    bool cut = false;
    for (;;) {
        draw(next);
        QCoreApplication::processEvents(kPaintOnly);
        const auto now = std::chrono::steady_clock::now();
        // A frame drawn late is not drawn again: the next one is the next still to come.
        do
            next += frame;
        while (next <= now);
        if (now >= deadline || next >= deadline) break;
        if (SleepUntilTerminated(next)) {
            cut = true;
            break;
        }
    }
    if (!cut && !SleepUntilTerminated(deadline)) draw(deadline);
    WakeForHeldInput();
}

}  // namespace kurpalotti
