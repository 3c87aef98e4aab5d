// Console scenarios of whole levels: each file in tests/play/challenge_scenarios is a console script run
// on a fresh game engine, with "expect LINE" lines that the output of the command before them must
// contain, and "expect-no LINE" lines that it must not (after a quit, only these may follow). Each file is
// one test, so CTest lists and runs every scenario by name.

#include "app/core/Console.h"
#include "app/core/GameSetup.h"
#include "platform/engine/Engine.h"
#include "tests/engine/EngineTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kMainMenu = 3;

std::filesystem::path ScenarioFolder() {
    return std::filesystem::path(DUNKAVOR_SOURCE_DIR) / "tests" / "play" / "challenge_scenarios";
}

std::vector<std::string> ScenarioNames() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ScenarioFolder(), error))
        if (entry.path().extension() == ".dks")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class ChallengeScenario : public ::testing::TestWithParam<std::string> {};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ChallengeScenario); // a checkout without the folder

TEST_P(ChallengeScenario, Plays) {
    const std::filesystem::path file = ScenarioFolder() / (GetParam() + ".dks");
    std::ifstream script(file);
    ASSERT_TRUE(script) << "cannot open " << file;

    enginetest::TempFolder folder;
    app::GameOptions options;
    options.dataDir = folder.Path() + "/data";
    options.cacheDir = folder.Path() + "/cache";
    std::unique_ptr<dk::Engine> engine = app::CreateGameEngine(options);
    engine->MakeCurrent();
    if (!engine->HasScene(kMainMenu)) // until the menu exists, leaving a run loads an empty scene
        engine->RegisterScene(kMainMenu, [](dk::Engine& e) { e.CreateObject("MainMenuPlaceholder"); });

    std::ostringstream out;
    app::ConsoleRun run{*engine, out, 1.0f / 60.0f};
    const app::CommandTable table = app::MakeCommandTable();
    std::vector<std::string> lastOutput;
    int lineNumber = 0;
    for (std::string raw; std::getline(script, raw);) {
        ++lineNumber;
        const std::string line = Trimmed(raw);
        if (line.empty() || line[0] == '#')
            continue;
        if (line.rfind("expect-no ", 0) == 0) {
            const std::string unwanted = Trimmed(line.substr(10));
            const bool found = std::find(lastOutput.begin(), lastOutput.end(), unwanted) != lastOutput.end();
            EXPECT_FALSE(found) << file.filename().string() << ":" << lineNumber << ": did not want \""
                                << unwanted << "\", got\n"
                                << ::testing::PrintToString(lastOutput);
            continue;
        }
        if (line.rfind("expect ", 0) == 0) {
            const std::string wanted = Trimmed(line.substr(7));
            const bool found = std::find(lastOutput.begin(), lastOutput.end(), wanted) != lastOutput.end();
            EXPECT_TRUE(found) << file.filename().string() << ":" << lineNumber << ": wanted \"" << wanted
                               << "\", got\n"
                               << ::testing::PrintToString(lastOutput);
            continue;
        }
        if (run.quit) { // the script ended (quit, or the game asked to quit); only its expectations remain
            ADD_FAILURE() << file.filename().string() << ":" << lineNumber << ": " << line
                          << ": runs after the script ended";
            break;
        }
        out.str("");
        std::istringstream one(line + "\n");
        std::ostringstream error;
        ASSERT_EQ(app::RunScript(run, one, error, table), 0)
            << file.filename().string() << ":" << lineNumber << ": " << line << "\n"
            << error.str();
        lastOutput = Lines(out.str());
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ChallengeScenario, ::testing::ValuesIn(ScenarioNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
