#pragma once

#include "app/core/Options.h"

#include <iosfwd>

namespace app {

// The desktop game: a window with the game in it, sound, the mouse or a touch screen as the finger,
// Esc as the back key. Without a script it opens at the first scene and runs until the window is
// closed or the game quits; with --script FILE it runs the console script with a window, where
// "screenshot FILE" saves the current frame. Returns the process's exit status (2 for a failed script
// line, 1 when no window can be opened).
int RunDesktop(const DesktopOptions& options);

class DesktopGame;
// Runs a console script on a desktop game: frames of frameSeconds drawn in the window, and the
// "screenshot FILE" command. Returns 0, or 2 for a failed line (printed to err).
int RunDesktopScript(DesktopGame& game, std::istream& script, float frameSeconds, std::ostream& out,
                     std::ostream& err);

} // namespace app
