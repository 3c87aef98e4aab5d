#pragma once

#include "app/core/Options.h"
#include "state/DataFolderLock.h"

#include <iosfwd>
#include <string>

namespace dk {
class Engine;
}

namespace app {

// The checks every front end makes before its game starts, and the data folder's lock, held for as
// long as this object lives.
class StartupChecks {
public:
    // 0 when the game may start. Otherwise one "error: ..." line goes to err and the result is the
    // exit status 2: the assets folder is missing, the data folder cannot be had, or another game
    // runs on it. Autoplay without --data-dir plays in a scratch folder and takes no lock.
    int Run(const DesktopOptions& options, std::ostream& err);
    // The reason of the last failed Run, for a front end that shows it in a window.
    const std::string& Error() const { return m_error; }

private:
    DataFolderLock m_lock;
    std::string m_error;
};

// The exit status of a headless script or autoplay run that ended with `status`: 1, with a last line
// on err saying so, when a save of the run failed (the player's progress since then is not stored).
int StatusAfterSaves(int status, dk::Engine& engine, std::ostream& err);

} // namespace app
