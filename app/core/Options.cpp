#include "app/core/Options.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

namespace app {

namespace {

template <class T> bool ReadNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && stop == end;
}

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

std::string XdgFolder(const char* variable, const char* homeFallback) {
    const char* xdg = std::getenv(variable);
    if (xdg && xdg[0] == '/')
        return (std::filesystem::path(xdg) / "dunkavor").string();
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return (std::filesystem::path(home) / homeFallback / "dunkavor").string();
    std::error_code ec;
    return (std::filesystem::temp_directory_path(ec) / "dunkavor").string();
}

} // namespace

std::string DefaultDataDir() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }
std::string DefaultCacheDir() { return XdgFolder("XDG_CACHE_HOME", ".cache"); }

GameOptions DesktopOptions::ToGameOptions() const {
    GameOptions game;
    game.dataDir = dataDir;
    game.cacheDir = cacheDir;
    game.seed = seed;
    game.screenWidth = screenWidth;
    game.screenHeight = screenHeight;
    return game;
}

bool ParseOptions(const std::vector<std::string>& args, DesktopOptions& out, std::string& error) {
    DesktopOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = flag + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string text;
        if (flag == "--headless") {
            options.headless = true;
        } else if (flag == "--help" || flag == "-h") {
            options.help = true;
        } else if (flag == "--data-dir") {
            if (!value(options.dataDir))
                return false;
        } else if (flag == "--cache-dir") {
            if (!value(options.cacheDir))
                return false;
        } else if (flag == "--script") {
            if (!value(options.scriptPath))
                return false;
        } else if (flag == "--screen") {
            if (!value(text))
                return false;
            if (!ReadScreen(text, options.screenWidth, options.screenHeight)) {
                error = "--screen wants WIDTHxHEIGHT in pixels, not " + text;
                return false;
            }
            options.screenGiven = true;
        } else if (flag == "--frame-ms") {
            if (!value(text))
                return false;
            if (!ReadNumber(text, options.frameMs) || !(options.frameMs > 0.0f) || options.frameMs > 1000.0f) {
                error = "--frame-ms wants a number of milliseconds above 0 and up to 1000, not " + text;
                return false;
            }
        } else if (flag == "--seed") {
            if (!value(text))
                return false;
            if (!ReadNumber(text, options.seed)) {
                error = "--seed wants a whole number from 0 to 4294967295, not " + text;
                return false;
            }
            options.seedGiven = true;
        } else if (flag == "--language") {
            if (!value(text))
                return false;
            if (!ReadNumber(text, options.language) || options.language < 0 || options.language > 15) {
                error = "--language wants a language index from 0 to 15, not " + text;
                return false;
            }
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
    options.dataDirGiven = !options.dataDir.empty();
    options.cacheDirGiven = !options.cacheDir.empty();
    if (options.dataDir.empty())
        options.dataDir = DefaultDataDir();
    if (options.cacheDir.empty())
        options.cacheDir = DefaultCacheDir();
    out = options;
    return true;
}

std::string Usage() {
    return "usage: dunkavor [--headless] [--data-dir DIR] [--cache-dir DIR] [--screen WxH] [--frame-ms N]\n"
           "                [--seed N] [--language N] [--script FILE|-]\n"
           "                [--autoplay challenge|versus [--stage N] [--runs K]]\n"
           "\n"
           "  --headless        run without a window or sound; with --script, run the script's commands,\n"
           "                    else play from the first scene for a few seconds and print each scene\n"
           "  --data-dir DIR    folder of the save file and settings (default $XDG_DATA_HOME/dunkavor)\n"
           "  --cache-dir DIR   folder of downloaded files (default $XDG_CACHE_HOME/dunkavor)\n"
           "  --screen WxH      screen or window size in pixels (default 720x1280)\n"
           "  --frame-ms N      milliseconds of each headless frame (default 16.667)\n"
           "  --seed N          seed of the random source (default 1)\n"
           "  --language N      device language index 0-15 the desktop host reports\n"
           "  --script FILE     console commands, one per line; - reads standard input\n"
           "  --autoplay MODE   the bot plays challenge runs or versus matches: one line per level or\n"
           "                    match and a summary (headless; without --data-dir in a scratch folder)\n"
           "  --stage N         stage 1-6 the bot plays (default 1)\n"
           "  --runs K          runs or matches the bot plays (default 1)\n"
           "  --help            this text\n";
}

} // namespace app
