#pragma once

#include "app/core/Options.h"

#include <functional>
#include <iosfwd>

namespace dk {
class Engine;
}

namespace app {

// `--autoplay challenge|versus`: the bot plays whole runs of options.autoplayStage headless, one line
// per level ("level=… score=… target=… goals=… coins=…") and a summary. Without --data-dir it plays
// in a fresh temporary folder, so the player's save stays untouched and a seed always gives the same
// lines. Returns 0 when every run was played, 1 when the bot could not go on, 2 on bad options.
int RunAutoplay(const DesktopOptions& options, std::ostream& out, std::ostream& err);

// The same on a game a front end owns, in its own folders: `frame` runs one frame of the given
// seconds and says false once the game is closed (the window's watchable demo).
int RunAutoplay(const DesktopOptions& options, dk::Engine& engine, const std::function<bool(float)>& frame,
                std::ostream& out, std::ostream& err);

} // namespace app
