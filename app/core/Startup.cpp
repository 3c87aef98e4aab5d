/*
 * Turns trouble at either end of a run into an error line and an exit status. Before the game, a
 * missing assets folder or a data folder that cannot be locked gives 2; after it, failed saves
 * give 1.
 */
#include "app/core/Startup.h"

#include "platform/engine/Engine.h"
#include "state/hDataManager.h"

#include <filesystem>
#include <ostream>

namespace app {

int StartupChecks::Run(const DesktopOptions& options, std::ostream& err) {
    // With the error_code form, a path that cannot be examined counts as missing instead of
    // throwing.
    std::error_code ec;
    if (!std::filesystem::is_directory(options.assetsDir, ec)) {
        m_error = "the assets folder " + options.assetsDir + " is missing; the game cannot start without it";
    } else if (!options.autoplay.empty() && !options.dataDirGiven) {
        return 0;
    } else if (m_lock.Take(options.dataDir, m_error) == DataFolderLock::Result::Taken) {
        return 0;
    }
    err << "error: " << m_error << '\n';
    return 2;
}

int StatusAfterSaves(int status, dk::Engine& engine, std::ostream& err) {
    const hDataManager* record = engine.RegisteredSingleton<hDataManager>();
    if (!record || record->saveHealth().failedSaves == 0)
        return status;
    const SaveHealth& health = record->saveHealth();
    err << "error: " << health.failedSaves << (health.failedSaves == 1 ? " save" : " saves")
        << " failed in this run (" << health.path << "): " << health.reason << '\n';
    // A status that already reports a failure is kept: 2 stays 2, 0 becomes 1.
    return status == 0 ? 1 : status;
}

} // namespace app
