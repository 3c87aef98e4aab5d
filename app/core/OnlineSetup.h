#pragma once

#include "app/core/Options.h"
#include "platform/host/DesktopHost.h"

#include <memory>
#include <string>
#include <vector>

namespace dk {
class Engine;
struct VersusSnapshot;
} // namespace dk

namespace app {

// The versus server of this run: the flags, stored in the settings ("versus_server",
// "versus_creds") so that later runs without them use the same; "off" forgets both.
struct VersusServer {
    std::vector<std::string> servers; // empty: versus against the computer only
    std::string credsFile;
};
VersusServer ResolveVersusServer(const DesktopOptions& options, dk::Engine& engine);

// The player's search as the game state shows it (the snapshot the NATS host reads every tick).
dk::VersusSnapshot ReadVersusSnapshot(dk::Engine& engine);

// Installs the player's host: with a versus server configured the NATS host (whose desktop part is
// returned), else the plain desktop host. A server that cannot be used (a bad credentials file,
// say) is reported on the log and in `error`, and the desktop host is installed instead.
std::shared_ptr<dk::DesktopHost> InstallPlayerHost(dk::Engine& engine, const DesktopOptions& options,
                                                   const dk::DesktopHostOptions& hostOptions,
                                                   std::string& error);

} // namespace app
