#pragma once

#include "app/core/Options.h"

#include <functional>
#include <iosfwd>

namespace dk {
class Engine;
}

namespace app {

// `--autoplay challenge|versus`: the bot plays options.autoplayRuns whole challenge runs or versus
// matches of options.autoplayStage headless, one line per level ("run=… level=… score=… target=…
// goals=… coins=… result=…") or per match ("match=… score=… opp_score=… result=… goals=… stake=…
// coins=… coin_balance=…", with an "earn=…" line for each challenge run that earned a stake the
// coins could not pay), and a summary. Without --data-dir it plays in a fresh temporary folder, so the
// player's save stays untouched and a seed always gives the same lines. Returns 0 when every run or
// match was played, 1 when the bot could not go on.
int RunAutoplay(const DesktopOptions& options, std::ostream& out, std::ostream& err);

// The same on a game a front end owns, in its own folders: `frame` runs one frame of the given
// seconds and says false once the game is closed (the window's watchable demo).
int RunAutoplay(const DesktopOptions& options, dk::Engine& engine, const std::function<bool(float)>& frame,
                std::ostream& out, std::ostream& err);

} // namespace app
