// A scripted window run recorded with --record and replayed headless with --replay: the replay ends
// with the same game state and the same save file. The window run has the desktop host (its start-up
// report and device identifier come from the recording) and 144-frames-a-second frames.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

std::string FileText(const std::string& path) {
    std::stringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

// The lines of a run's output that are game-state fields, without the save file's path.
std::vector<std::string> StateLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("delivered=", 0) != 0 && line.rfind("_fullPath=", 0) != 0)
            lines.push_back(line);
    return lines;
}

int Exit(const std::string& command) {
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(WindowReplay, ScriptedWindowRunReplaysHeadless) {
    if (std::getenv("DUNKAVOR_NO_DISPLAY"))
        GTEST_SKIP() << "no X server";
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "dunkavor_window_replay";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string dir = folder.string();
    const std::string binary = std::string("'") + DUNKAVOR_BINARY + "'";
    const std::string script = std::string(DUNKAVOR_SOURCE_DIR) + "/tests/desktop/scripts/window_replay.txt";

    ASSERT_EQ(Exit(binary + " --screen 450x800 --frame-ms 7 --data-dir " + dir + "/window --cache-dir " +
                   dir + "/cache --record " + dir + "/run.dks --script '" + script + "' >" + dir +
                   "/window.out 2>" + dir + "/window.err"),
              0)
        << FileText(dir + "/window.err");
    ASSERT_EQ(Exit(binary + " --replay " + dir + "/run.dks --data-dir " + dir + "/replay >" + dir +
                   "/replay.out 2>" + dir + "/replay.err"),
              0)
        << FileText(dir + "/replay.err");

    const std::string recording = FileText(dir + "/run.dks");
    EXPECT_NE(recording.find("\nhost hNetworkMessage NativeNationAndLanguage "), std::string::npos)
        << recording;
    EXPECT_NE(recording.find("\nanswer getDeviceUuid "), std::string::npos);
    const std::vector<std::string> windowState = StateLines(FileText(dir + "/window.out"));
    ASSERT_GT(windowState.size(), 30u);
    EXPECT_EQ(StateLines(FileText(dir + "/replay.out")), windowState);
    const std::string windowSave = FileText(dir + "/window/BasketBallDataSave.xml");
    ASSERT_FALSE(windowSave.empty());
    EXPECT_EQ(FileText(dir + "/replay/BasketBallDataSave.xml"), windowSave);
    std::filesystem::remove_all(folder);
}

} // namespace
