// The game's pauses in the window.
#pragma once

#include <chrono>

namespace kurpalotti {

// Waits until `deadline` while the window keeps painting (exposes, repaints, a tooltip hiding).
// Input, menu commands, socket notifiers and whatever else could run a game handler wait for
// the next full pump after the pause; nothing in the game runs from a timer or a posted event.
// Only an ending cuts in: a termination signal cuts the pause short, and the window's close box
// ends the game at once (it saves the settings and never returns to the paused turn).
void PaintUntil(std::chrono::steady_clock::time_point deadline);

}  // namespace kurpalotti
