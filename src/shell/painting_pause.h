// The game's pauses in the window.
#pragma once

#include <chrono>
#include <functional>

namespace kurpalotti {

// Waits until `deadline` while the window keeps painting (exposes, repaints, a tooltip hiding).
// Input, menu commands, socket notifiers and whatever else could run a game handler wait for
// the next full pump after the pause; nothing in the game runs from a timer or a posted event.
// Only an ending cuts in: a termination signal cuts the pause short, and the window's close box
// ends the game at once (it saves the settings and never returns to the paused turn).
void PaintUntil(std::chrono::steady_clock::time_point deadline);

// The same pause with a picture drawn once every `frame` from its start: `draw` is given the
// moment each frame stands for, the last time the deadline itself (unless the pause was cut
// short). Between frames the thread sleeps, and the window's events are looked at as above.
void PaintFramesUntil(std::chrono::steady_clock::time_point deadline,
                      std::chrono::steady_clock::duration frame,
                      const std::function<void(std::chrono::steady_clock::time_point)>& draw);

}  // namespace kurpalotti
