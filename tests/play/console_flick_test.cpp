// The console is enough to play throws: the tuning script of the court runs through the game's own
// command table and gives the outcomes the court was tuned for.

#include "app/core/Console.h"
#include "tests/play/PlayFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(ConsoleFlick, TheTuningScriptScoresAndMissesAsTuned) {
    enginetest::TempFolder folder;
    app::GameOptions options;
    options.dataDir = folder.Path() + "/data";
    options.cacheDir = folder.Path() + "/cache";
    auto engine = app::CreateGameEngine(options);
    std::ifstream script(std::string(DUNKAVOR_SOURCE_DIR) + "/tools/tuning/flick_court.txt");
    ASSERT_TRUE(script) << "tools/tuning/flick_court.txt";
    std::ostringstream out;
    std::ostringstream err;
    app::ConsoleRun run{*engine, out, playtest::kFrame};
    ASSERT_EQ(app::RunScript(run, script, err, app::MakeCommandTable()), 0) << err.str();

    std::vector<std::string> scores;
    std::vector<std::string> goals;
    for (const std::string& line : Lines(out.str())) {
        if (line.rfind("ScoreText text=", 0) == 0)
            scores.push_back(line.substr(15));
        if (line.rfind("sent=505|", 0) == 0)
            goals.push_back(line.substr(5));
    }
    EXPECT_EQ(scores, (std::vector<std::string>{"003", "002", "002", "000", "000", "000"}));
    EXPECT_EQ(goals, (std::vector<std::string>{"505|3|0", "505|2|0", "505|2|0"}));
}

} // namespace
