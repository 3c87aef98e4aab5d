#pragma once

#include "app/core/GameSetup.h"
#include "platform/ads/HouseAds.h"

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// Everything the dunkavor command line can say; both front ends (headless runner and desktop window)
// read their settings from it.
struct DesktopOptions {
    bool headless = false;      // --headless: no window, no audio device
    bool help = false;          // --help
    std::string dataDir;        // --data-dir; defaults to $XDG_DATA_HOME/dunkavor
    std::string cacheDir;       // --cache-dir; defaults to $XDG_CACHE_HOME/dunkavor
    std::string assetsDir = DUNKAVOR_ASSETS_DIR; // --assets-dir: the game's resources
    int screenWidth = 720;      // --screen WxH, pixels (window size on a desktop)
    int screenHeight = 1280;
    bool screenGiven = false;   // --screen was given; otherwise the desktop window opens at 450x800
    float frameMs = 1000.0f / 60.0f; // --frame-ms, real milliseconds per frame of a headless run
    uint32_t seed = 1;          // --seed
    bool seedGiven = false;
    std::string scriptPath;     // --script FILE, "-" for standard input, "" for none
    int language = -1;          // --language N, device language index the host reports; -1 default
    std::string country;        // --country CC, the country the headless host reports; "" none
    std::string recordPath;     // --record FILE: the run is written there as a console script
    bool replay = false;        // --replay FILE: scriptPath is a recorded run, played headless
    bool dataDirGiven = false;  // --data-dir was given (else the XDG default was filled in)
    bool cacheDirGiven = false; // --cache-dir was given
    // House ads (the desktop's ads of our own): --ad-fill-rate R, --ad-load-delay S, --ad-reward-seconds S.
    // Any of them installs house ads with these settings at start; without them the defaults apply.
    dk::HouseAdSettings houseAds;
    bool houseAdsGiven = false;
    // The desktop consent region, stored for this and later runs: --consent-status STATUS ("" leaves the
    // stored one), and --consent-reset forgets the stored answer so that the form asks again.
    std::string consentStatus;
    bool consentReset = false;
    // The autoplay bot: --autoplay challenge|versus, --stage N (1-6), --runs K (runs or matches).
    std::string autoplay;
    int autoplayStage = 1;
    int autoplayRuns = 1;

    // Online versus: --versus-server nats://HOST:PORT[,nats://HOST:PORT...] ("off" forgets it) and
    // --versus-creds FILE (user=, password=, ca= lines); both are stored in the settings for later
    // runs. --pace F paces a headless run that plays online at F times real time (the opponent plays
    // in real time too).
    std::string versusServer;
    std::string versusCreds;
    float pace = 1.0f;

    float FrameSeconds() const { return frameMs / 1000.0f; }
    GameOptions ToGameOptions() const;
};

// Parses argv[1..]; false with a reason on an unknown flag, a missing or malformed value.
// Folders left unset get their XDG defaults.
bool ParseOptions(const std::vector<std::string>& args, DesktopOptions& out, std::string& error);

// The folder for persistent data or the cache when no flag names it: $XDG_DATA_HOME/dunkavor
// (else ~/.local/share/dunkavor) and $XDG_CACHE_HOME/dunkavor (else ~/.cache/dunkavor). XDG values
// that are not absolute paths are ignored, as the XDG rules require.
std::string DefaultDataDir();
std::string DefaultCacheDir();

std::string Usage();

// What the options say about the platform services of a new engine, applied before its first frame:
// house ads with the given settings, the stored consent status and the forgotten consent answer.
// A setting that cannot be stored is logged; the run goes on.
void ApplyServiceOptions(const DesktopOptions& options, dk::Engine& engine);

} // namespace app
