#pragma once

#include "app/core/Options.h"

#include <iosfwd>

namespace app {

// The headless front end: no window, no audio device, fixed frame time.

// Runs the console script that options.scriptPath names ("-": standard input). Returns the script's
// exit status: 0 finished, 2 a line failed (or the script could not be opened).
int RunHeadlessScript(const DesktopOptions& options, std::ostream& out, std::ostream& err);

// Plays from scene 0 (or the lowest scene there is) for `seconds` of frames and prints "scene=N" for
// every scene load. Returns 0, or 1 when the game has no scenes.
int RunHeadlessDemo(const DesktopOptions& options, float seconds, std::ostream& out, std::ostream& err);

} // namespace app
