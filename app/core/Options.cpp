/*
 * Turns the command line into a checked DesktopOptions and carries those settings on to the game
 * and the platform services. ParseOptions fills a local copy while it walks the arguments and
 * hands it over after the last flag has passed, so a failed parse leaves the caller's options as
 * they were. Folders without a flag are then filled in from the XDG variables, the home folder or
 * the temporary folder. ToGameOptions copies what the game needs for its creation, while
 * ApplyServiceOptions works on an existing engine, installing ads and storing consent settings.
 * Usage repeats the flags, ranges and defaults as fixed text, to be changed along with the parser.
 */
#include "app/core/Options.h"

#include "platform/consent/ConsentSdk.h"
#include "platform/consent/DesktopConsentSdk.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace app {

namespace {

// Upper limit for --ad-load-delay and --ad-reward-seconds. Their error texts spell out 3600
// themselves, so a new limit has to be written there too.
constexpr float kMaxAdSeconds = 3600.0f;

// The whole text must be the number: "12" passes, while "12px", " 12", "+12" and an empty text
// fail. T sets the limits, so for the uint32_t seed both "-1" and "4294967296" are refused. With
// trailing characters `value` has already been overwritten when false comes back, and a float may
// come back as nan or inf, so callers check the range themselves.
template <class T> bool ReadNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && stop == end;
}

// Splits at the first x: "720x1280" gives 720 and 1280, while "720x1280x2" fails because the
// second part is not a plain number. The results go through w and h so that width and height
// change together or not at all. A side may be 1 to 16384 pixels.
bool ReadScreen(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    int w = 0;
    int h = 0;
    constexpr int kMaxSide = 16384;
    if (!ReadNumber(text.substr(0, x), w) || !ReadNumber(text.substr(x + 1), h) || w <= 0 || h <= 0 ||
        w > kMaxSide || h > kMaxSide)
        return false;
    width = w;
    height = h;
    return true;
}

// Takes the first usable base folder: the variable, then HOME with the fallback, then the
// temporary folder. The test for a leading slash also skips a variable that is set but empty. With
// XDG_CACHE_HOME=cache and HOME=/home/me, the cache folder becomes /home/me/.cache/dunkavor. The
// folder is named here, not created.
std::string XdgFolder(const char* variable, const char* homeFallback) {
    const char* xdg = std::getenv(variable);
    if (xdg && xdg[0] == '/')
        return (std::filesystem::path(xdg) / "dunkavor").string();
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return (std::filesystem::path(home) / homeFallback / "dunkavor").string();
    // The error_code form does not throw. If no temporary folder is found it returns an empty
    // path, and the result is then the relative folder "dunkavor".
    std::error_code ec;
    return (std::filesystem::temp_directory_path(ec) / "dunkavor").string();
}

// The consent statuses the desktop consent SDK reads from its stored setting, with the flag's spelling.
bool ReadConsentStatus(const std::string& text, std::string& setting) {
    // The flag joins words with dashes where the status parser is given spaces, so "not-required"
    // is looked up as "not required".
    std::string spaced = text;
    std::replace(spaced.begin(), spaced.end(), '-', ' ');
    dk::ConsentStatus status;
    if (!dk::ParseConsentStatus(spaced, status))
        return false;
    // What gets stored is the status's own text from ToString rather than the typed one, so the
    // setting holds the spelling that belongs to the parsed status.
    setting = dk::ToString(status);
    return true;
}

} // namespace

std::string DefaultDataDir() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }
std::string DefaultCacheDir() { return XdgFolder("XDG_CACHE_HOME", ".cache"); }

// The game's view of the options, made of copies, so the result may outlive this object. The
// onCreated hook is not set here; PrepareRecording adds it to the returned GameOptions when a
// recording is wanted.
GameOptions DesktopOptions::ToGameOptions() const {
    GameOptions game;
    game.dataDir = dataDir;
    game.cacheDir = cacheDir;
    game.assetsDir = assetsDir;
    // A plain pointer without ownership; std::cerr exists until the program ends, so it cannot
    // dangle.
    game.problems = &std::cerr;
    game.seed = seed;
    game.screenWidth = screenWidth;
    game.screenHeight = screenHeight;
    game.language = language;
    game.country = country;
    return game;
}

bool ParseOptions(const std::vector<std::string>& args, DesktopOptions& out, std::string& error) {
    // Flags write into this copy, some of them before their range is checked. That is harmless
    // because an error return drops the whole copy.
    DesktopOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Takes the next argument as the flag's value and moves the loop's own index past it: for
        // "--seed 7" at index 0, i becomes 1 and the loop goes on at 2. The value is taken as it
        // stands, even if it starts with a dash, which is how "--script -" gets through.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = flag + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string text;
        // A number from lo to hi for a flag; the error names the flag, what it wants and the text.
        auto number = [&](float& into, float lo, float hi, const char* wants) {
            if (!value(text))
                return false;
            float read = 0.0f;
            // Written as a negated "inside the range" because comparisons with nan are false:
            // "nan" fails here, while a test for read < lo or read > hi would let it pass. Both
            // ends are allowed.
            if (!ReadNumber(text, read) || !(read >= lo && read <= hi)) {
                error = flag + " wants " + wants + ", not " + text;
                return false;
            }
            into = read;
            return true;
        };
        if (flag == "--headless") {
            options.headless = true;
        } else if (flag == "--help" || flag == "-h") {
            options.help = true;
        } else if (flag == "--data-dir" || flag == "--cache-dir" || flag == "--assets-dir") {
            // The three folder flags share one branch; the reference picks the field that receives
            // the value.
            std::string& folder = flag == "--data-dir"    ? options.dataDir
                                  : flag == "--cache-dir" ? options.cacheDir
                                                          : options.assetsDir;
            if (!value(folder))
                return false;
            // An empty folder has to be refused here, since the end of the parse takes an empty
            // field for a flag that was not given and would quietly put the default in its place.
            if (folder.empty()) {
                error = flag + " wants a folder, not an empty text";
                return false;
            }
        } else if (flag == "--script") {
            if (!value(options.scriptPath))
                return false;
            std::error_code ec;
            // "-" stands for standard input and is not looked up on the disk. A path that does not
            // exist passes this test, because is_directory then answers false; just folders are
            // caught here.
            if (options.scriptPath != "-" && std::filesystem::is_directory(options.scriptPath, ec)) {
                error = "--script wants a file of console commands, not the folder " + options.scriptPath;
                return false;
            }
        } else if (flag == "--screen") {
            if (!value(text))
                return false;
            if (!ReadScreen(text, options.screenWidth, options.screenHeight)) {
                error = "--screen wants WIDTHxHEIGHT in pixels, not " + text;
                return false;
            }
            // The size alone cannot tell a typed 720x1280 from the default, so the front end needs
            // this mark to choose its own window size.
            options.screenGiven = true;
        } else if (flag == "--frame-ms") {
            if (!value(text))
                return false;
            // The negated comparison also refuses nan. Zero is excluded because a frame has to
            // take some time; 1000 itself is allowed, which makes FrameSeconds 1.
            if (!ReadNumber(text, options.frameMs) || !(options.frameMs > 0.0f) || options.frameMs > 1000.0f) {
                error = "--frame-ms wants a number of milliseconds above 0 and up to 1000, not " + text;
                return false;
            }
        } else if (flag == "--seed") {
            if (!value(text))
                return false;
            // The range in the message is that of uint32_t, enforced by the conversion itself, so
            // no separate comparison follows.
            if (!ReadNumber(text, options.seed)) {
                error = "--seed wants a whole number from 0 to 4294967295, not " + text;
                return false;
            }
            options.seedGiven = true;
        } else if (flag == "--language") {
            if (!value(text))
                return false;
            // The default -1 means that no language was chosen; it cannot be typed, as values
            // below 0 are refused.
            if (!ReadNumber(text, options.language) || options.language < 0 || options.language > 15) {
                error = "--language wants a language index from 0 to 15, not " + text;
                return false;
            }
        } else if (flag == "--country") {
            if (!value(text))
                return false;
            // The casts to unsigned char matter: isalpha and tolower are undefined for negative
            // values, which a plain char holds for non-ASCII bytes on many platforms. The size
            // test comes first so that both indexes exist. "KR" passes and is kept as "kr".
            if (text.size() != 2 || !std::isalpha(static_cast<unsigned char>(text[0])) ||
                !std::isalpha(static_cast<unsigned char>(text[1]))) {
                error = "--country wants a two-letter country code such as kr, not " + text;
                return false;
            }
            options.country = text;
            for (char& c : options.country)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (flag == "--record") {
            if (!value(options.recordPath))
                return false;
        } else if (flag == "--replay") {
            // A recording is itself a console script, so it travels in scriptPath like --script.
            // If both flags are given, the later path wins, while replay stays set.
            if (!value(options.scriptPath))
                return false;
            options.replay = true;
            options.headless = true;
        } else if (flag == "--ad-fill-rate") {
            if (!number(options.houseAds.fillRate, 0.0f, 1.0f, "a share of loads from 0 to 1"))
                return false;
            // Set even when the value equals the default: giving one ad flag is enough to make
            // ApplyServiceOptions install house ads, with defaults for the settings not named.
            options.houseAdsGiven = true;
        } else if (flag == "--ad-load-delay") {
            if (!number(options.houseAds.loadDelaySeconds, 0.0f, kMaxAdSeconds, "seconds from 0 to 3600"))
                return false;
            options.houseAdsGiven = true;
        } else if (flag == "--ad-reward-seconds") {
            if (!number(options.houseAds.rewardSeconds, 0.0f, kMaxAdSeconds, "seconds from 0 to 3600"))
                return false;
            options.houseAdsGiven = true;
        } else if (flag == "--consent-status") {
            if (!value(text))
                return false;
            if (!ReadConsentStatus(text, options.consentStatus)) {
                error = "--consent-status wants not-required, required, obtained or unknown, not " + text;
                return false;
            }
        } else if (flag == "--consent-reset") {
            options.consentReset = true;
        } else if (flag == "--versus-server") {
            if (!value(options.versusServer))
                return false;
            // rfind with position 0 tests for a prefix without searching the rest. Just the start
            // of the text is examined, so in a comma-separated list the first address decides;
            // splitting the list is left to the code that uses it.
            if (options.versusServer != "off" && options.versusServer.rfind("nats://", 0) != 0 &&
                options.versusServer.rfind("tls://", 0) != 0) {
                error = "--versus-server wants nats://HOST:PORT (or off), not " + options.versusServer;
                return false;
            }
        } else if (flag == "--versus-creds") {
            if (!value(options.versusCreds))
                return false;
        } else if (flag == "--pace") {
            // The lower limit keeps the pace above zero, so it can be used as a divisor.
            if (!number(options.pace, 0.1f, 100.0f, "a speed from 0.1 to 100 times real time"))
                return false;
        } else if (flag == "--autoplay") {
            if (!value(options.autoplay))
                return false;
            if (options.autoplay != "challenge" && options.autoplay != "versus") {
                error = "--autoplay wants challenge or versus, not " + options.autoplay;
                return false;
            }
        } else if (flag == "--stage") {
            if (!value(text))
                return false;
            // --stage and --runs are accepted without --autoplay and in either order, since no
            // check here ties the flags together.
            if (!ReadNumber(text, options.autoplayStage) || options.autoplayStage < 1 || options.autoplayStage > 6) {
                error = "--stage wants a stage from 1 to 6, not " + text;
                return false;
            }
        } else if (flag == "--runs") {
            if (!value(text))
                return false;
            if (!ReadNumber(text, options.autoplayRuns) || options.autoplayRuns < 1 || options.autoplayRuns > 100000) {
                error = "--runs wants a count from 1 to 100000, not " + text;
                return false;
            }
        } else {
            error = "unknown option " + flag;
            return false;
        }
    }
    // These marks must be taken before the defaults are filled in below; afterwards both fields
    // hold a path and the difference is lost.
    options.dataDirGiven = !options.dataDir.empty();
    options.cacheDirGiven = !options.cacheDir.empty();
    if (options.dataDir.empty())
        options.dataDir = DefaultDataDir();
    if (options.cacheDir.empty())
        options.cacheDir = DefaultCacheDir();
    out = options;
    return true;
}

// The defaults shown here are typed in by hand: 16.667 stands for the 1000/60 of frameMs, and
// 720x1280 for the two screen fields.
std::string Usage() {
    return "usage: dunkavor [--headless] [--data-dir DIR] [--cache-dir DIR] [--assets-dir DIR]\n"
           "                [--screen WxH] [--frame-ms N]\n"
           "                [--seed N] [--language N] [--country CC] [--script FILE|-]\n"
           "                [--record FILE] [--replay FILE]\n"
           "                [--ad-fill-rate R] [--ad-load-delay S] [--ad-reward-seconds S]\n"
           "                [--consent-status STATUS] [--consent-reset]\n"
           "                [--autoplay challenge|versus [--stage N] [--runs K]]\n"
           "                [--versus-server nats://HOST:PORT|off] [--versus-creds FILE] [--pace F]\n"
           "\n"
           "  --headless        run without a window or sound; with --script, run the script's commands,\n"
           "                    else play from the first scene for a few seconds and print each scene\n"
           "  --data-dir DIR    folder of the save file and settings (default $XDG_DATA_HOME/dunkavor)\n"
           "  --cache-dir DIR   folder of downloaded files (default $XDG_CACHE_HOME/dunkavor)\n"
           "  --assets-dir DIR  folder of the game's resources (default the build's assets folder)\n"
           "  --screen WxH      screen or window size in pixels (default 720x1280)\n"
           "  --frame-ms N      milliseconds of each headless frame (default 16.667)\n"
           "  --seed N          seed of the random source (default 1)\n"
           "  --language N      device language index 0-15 the host reports at start-up\n"
           "  --country CC      two-letter country the headless host reports at start-up\n"
           "  --script FILE     console commands, one per line; - reads standard input\n"
           "  --record FILE     write what drives this run (window, headless or autoplay) as a\n"
           "                    console script that replays it frame for frame\n"
           "  --replay FILE     play a recorded run headless (without --data-dir in a scratch\n"
           "                    folder) and print the game state it ends with\n"
           "  --ad-fill-rate R  share 0-1 of ad loads the house ads answer with an ad (default 1)\n"
           "  --ad-load-delay S\n"
           "                    seconds from an ad load to its answer (default 0.5)\n"
           "  --ad-reward-seconds S\n"
           "                    seconds a rewarded video plays before it pays (default 5)\n"
           "  --consent-status STATUS\n"
           "                    the desktop consent region, stored in the data folder for later runs:\n"
           "                    not-required (default), required, obtained or unknown; with required\n"
           "                    and an answer stored, consent counts as obtained\n"
           "  --consent-reset   forget the stored consent answer, so that the form asks again\n"
           "  --autoplay MODE   the bot plays challenge runs or versus matches: one line per level or\n"
           "                    match and a summary (headless; without --data-dir in a scratch folder)\n"
           "  --stage N         stage 1-6 the bot plays (default 1)\n"
           "  --runs K          runs or matches the bot plays (default 1)\n"
           "  --versus-server URL\n"
           "                    online versus through this NATS server (several: comma-separated),\n"
           "                    stored for later runs; off: versus against the computer only\n"
           "  --versus-creds FILE\n"
           "                    the player's user on that server: user=, password= and ca= lines\n"
           "  --pace F          a headless run that plays online runs at F times real time (default 1)\n"
           "  --help            this text\n";
}

void ApplyServiceOptions(const DesktopOptions& options, dk::Engine& engine) {
    if (options.houseAdsGiven)
        dk::InstallHouseAds(engine, options.houseAds);
    // Without a consent flag the settings are left alone and not saved.
    if (options.consentStatus.empty() && !options.consentReset)
        return;
    dk::Settings& settings = engine.settings();
    if (!options.consentStatus.empty())
        settings.SetString(dk::DesktopConsentSdk::kStatusSetting, options.consentStatus);
    // Status and answer are separate keys, so both flags can be used together: "--consent-status
    // required --consent-reset" stores the region and drops the old answer before one shared Save.
    if (options.consentReset)
        settings.DeleteKey(dk::DesktopConsentSdk::kAnswerSetting);
    if (!settings.Save())
        engine.log().Write("options: the consent setting could not be stored; it holds for this run only");
}

} // namespace app
