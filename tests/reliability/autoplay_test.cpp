// The autoplay command through the dunkavor binary: whole runs with one line per level and a summary,
// the same lines for the same seed, other lines for another, and clear refusals of bad flags.

#include "tests/engine/EngineTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

Outcome RunAutoplay(const enginetest::TempFolder& folder, const std::string& flags) {
    const std::string out = folder.Path() + "/out";
    const std::string err = folder.Path() + "/err";
    const std::string command =
        std::string("'") + DUNKAVOR_BINARY + "' --headless " + flags + " >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    std::stringstream outText, errText;
    outText << std::ifstream(out).rdbuf();
    errText << std::ifstream(err).rdbuf();
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, outText.str(), errText.str()};
}

// The level lines of the first run.
std::string FirstRun(const std::string& out) {
    std::istringstream lines(out);
    std::string line, first;
    while (std::getline(lines, line))
        if (line.rfind("run=1 ", 0) == 0)
            first += line + '\n';
    return first;
}

TEST(Autoplay, PlaysWholeRunsTheSameWayForTheSameSeed) {
    enginetest::TempFolder folder;
    const Outcome first = RunAutoplay(folder, "--autoplay challenge --stage 1 --runs 2 --seed 5");
    ASSERT_EQ(first.status, 0) << first.err;
    const Outcome again = RunAutoplay(folder, "--autoplay challenge --stage 1 --runs 2 --seed 5");
    EXPECT_EQ(again.out, first.out) << "the same seed plays the same runs";
    const Outcome other = RunAutoplay(folder, "--autoplay challenge --stage 1 --runs 1 --seed 6");
    EXPECT_NE(FirstRun(other.out), FirstRun(first.out)) << "the seed steers the bot's aim";

    const std::regex level(
        R"(run=(\d+) level=(\d+) score=(\d+) target=(\d+) goals=(\d+) coins=(\d+) result=(passed|failed))");
    std::istringstream lines(first.out);
    std::string line;
    int failedRuns = 0;
    int bestLevel = 0;
    int expectedLevel = 1;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (line.rfind("summary ", 0) == 0) {
            EXPECT_NE(line.find("runs=2 "), std::string::npos) << line;
            continue;
        }
        ASSERT_TRUE(std::regex_match(line, m, level)) << line;
        const int levelNo = std::stoi(m[2]), score = std::stoi(m[3]), target = std::stoi(m[4]),
                  goals = std::stoi(m[5]);
        EXPECT_EQ(levelNo, expectedLevel) << "levels follow one another within a run: " << line;
        EXPECT_GE(score, 2 * goals) << line;
        EXPECT_LE(score, 3 * goals) << line;
        EXPECT_EQ(m[7] == "passed", score >= target) << line;
        bestLevel = std::max(bestLevel, levelNo);
        if (m[7] == "failed") {
            ++failedRuns;
            expectedLevel = 1; // a fail that is not continued ends the run
        } else {
            ++expectedLevel;
        }
    }
    EXPECT_EQ(failedRuns, 2) << "every run ends in a failed level";
    EXPECT_GE(bestLevel, 2) << "the bot gets past the first level";
}

struct BadFlags {
    const char* flags;
    const char* message;
};

class AutoplayFlags : public ::testing::TestWithParam<BadFlags> {};

TEST_P(AutoplayFlags, AreRefusedWithTheirReason) {
    enginetest::TempFolder folder;
    const Outcome r = RunAutoplay(folder, GetParam().flags);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Bad, AutoplayFlags,
    ::testing::Values(BadFlags{"--autoplay golf", "--autoplay wants challenge or versus, not golf"},
                      BadFlags{"--autoplay challenge --stage 7", "--stage wants a stage from 1 to 6, not 7"},
                      BadFlags{"--autoplay challenge --stage x", "--stage wants a stage from 1 to 6, not x"},
                      BadFlags{"--autoplay challenge --runs 0",
                               "--runs wants a count from 1 to 100000, not 0"},
                      BadFlags{"--autoplay", "--autoplay needs a value"}));

} // namespace
