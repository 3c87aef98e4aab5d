/*
 * Decides which host a player's run talks to: an online one when versus servers are configured and
 * the build has the NATS client, otherwise the plain desktop host. InstallPlayerHost first has
 * ResolveVersusServer merge the command line into the stored settings, then gives the online host
 * a callback that reads the game's state through ReadVersusSnapshot. Failing to go online does not
 * stop the run; the reason is left in error and the desktop host takes over.
 */
#include "app/core/OnlineSetup.h"

#include "platform/engine/Engine.h"
#include "platform/host/NatsHost.h"
#include "services/SCENENUM.h"
#include "state/hDataManager.h"

#include <algorithm>

namespace app {

namespace {
// Names under which the choice is stored between runs; after a rename, values saved under the old
// name would no longer be found.
constexpr const char* kServerKey = "versus_server";
constexpr const char* kCredsKey = "versus_creds";

// Skips empty parts but keeps spaces: "a,,b" gives "a" and "b", and an empty text gives an empty
// list.
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        // At the last part find returns npos, which min turns into the text's length; start then
        // moves past the end and the loop stops.
        const size_t comma = std::min(text.find(',', start), text.size());
        if (comma > start)
            parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return parts;
}

// An object that does not exist counts as not shown.
bool Shown(dk::Engine& engine, const char* name) {
    const dk::GameObject* object = engine.Find(name);
    return object && object->ActiveInHierarchy();
}
} // namespace

VersusServer ResolveVersusServer(const DesktopOptions& options, dk::Engine& engine) {
    dk::Settings& settings = engine.settings();
    // "off" wins over credentials given along with it and forgets both stored values, so later
    // runs stay offline too. With neither option given, the stored values are used unchanged.
    if (options.versusServer == "off") {
        settings.DeleteKey(kServerKey);
        settings.DeleteKey(kCredsKey);
        settings.Save();
    } else if (!options.versusServer.empty() || !options.versusCreds.empty()) {
        // The two values are replaced independently: a new server list alone keeps the stored
        // credentials path.
        if (!options.versusServer.empty())
            settings.SetString(kServerKey, options.versusServer);
        if (!options.versusCreds.empty())
            settings.SetString(kCredsKey, options.versusCreds);
        if (!settings.Save())
            engine.log().Write("online: the versus server could not be stored in the settings");
    }
    VersusServer server;
    server.servers = SplitCommas(settings.GetString(kServerKey));
    server.credsFile = settings.GetString(kCredsKey);
    return server;
}

dk::VersusSnapshot ReadVersusSnapshot(dk::Engine& engine) {
    dk::VersusSnapshot snapshot;
    // Until the data singleton is registered, the snapshot keeps its default values.
    const hDataManager* data = engine.RegisteredSingleton<hDataManager>();
    if (!data)
        return snapshot;
    // The search animation is hidden once an opponent (remote or computer) is shown.
    snapshot.searching = engine.ActiveScene() == Scene_MainMenu && !data->bIsAI &&
                         Shown(engine, "MultiWaitingPanel") && Shown(engine, "SearchImg");
    snapshot.stage = data->iStageKind;
    snapshot.profile.name = data->sMyName;
    snapshot.profile.nation = data->sNation;
    // Out-of-range levels are pulled to the nearest limit, so a stored 7 is reported as 3.
    snapshot.profile.ballUp = std::clamp(data->iBallNumUP, 0, 3);
    snapshot.profile.rimUp = std::clamp(data->iRimSizeUP, 0, 3);
    snapshot.profile.bonusUp = std::clamp(data->iBonusCoinUP, 0, 5);
    // Whole percent, rounded down: 2 wins in 3 games give 66. The test avoids dividing by zero
    // before the first game, and 100LL keeps the product from overflowing an int.
    snapshot.profile.winRate =
        data->iMultiTotalCount > 0
            ? std::clamp(static_cast<int>(100LL * data->iMultiPlayWinCount / data->iMultiTotalCount), 0, 100)
            : 0;
    return snapshot;
}

std::shared_ptr<dk::DesktopHost> InstallPlayerHost(dk::Engine& engine, const DesktopOptions& options,
                                                   const dk::DesktopHostOptions& hostOptions,
                                                   std::string& error) {
    // Runs ahead of the build check, so the options are stored even in a build without the client.
    const VersusServer server = ResolveVersusServer(options, engine);
#if defined(DUNKAVOR_HAS_NATS)
    if (!server.servers.empty()) {
        dk::NatsHostOptions online;
        online.desktop = hostOptions;
        online.endpoint.servers = server.servers;
        // A run paced faster than real time scores faster too.
        online.minGoalGapMs = static_cast<int>(online.minGoalGapMs / std::max(1.0f, options.pace));
        // An empty path skips reading credentials and connects without them; a failed read skips
        // the installation.
        if (server.credsFile.empty() || dk::ReadCredentials(server.credsFile, online.endpoint, error)) {
            // The callback keeps this pointer, so the engine must outlive the host's use of it.
            dk::Engine* game = &engine;
            auto host = dk::InstallNatsHost(
                engine, online, [game] { return ReadVersusSnapshot(*game); }, error);
            // The returned pointer addresses the desktop part but shares ownership of the whole
            // online host, keeping it alive for the caller.
            if (host)
                return std::shared_ptr<dk::DesktopHost>(host, &host->desktop());
        }
        engine.log().Write("online: " + error + "; versus is against the computer only");
    }
#else
    // A filled error here still comes with a working host, so callers should not take it as
    // failure.
    if (!server.servers.empty())
        error = "this build has no NATS client; versus is against the computer only";
#endif
    return dk::InstallDesktopHost(engine, hostOptions);
}

} // namespace app
