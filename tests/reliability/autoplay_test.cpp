// The autoplay command through the dunkavor binary: whole challenge runs with one line per level,
// whole versus matches with one line per match, each with a summary; the same lines for the same
// seed, other lines for another; coins that add up with the save file; clear refusals of bad flags
// and of a stake the bot cannot earn.

#include "tests/engine/EngineTestSupport.h"
#include "tests/reliability/SavedState.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// The binary, headless, with `flags`; `input` goes to its standard input (a console script).
Outcome RunAutoplay(const enginetest::TempFolder& folder, const std::string& flags,
                    const std::string& input = "") {
    const std::string in = folder.Path() + "/in";
    const std::string out = folder.Path() + "/out";
    const std::string err = folder.Path() + "/err";
    std::ofstream(in) << input;
    const std::string command = std::string("'") + DUNKAVOR_BINARY + "' --headless " + flags + " <'" + in +
                                "' >'" + out + "' 2>'" + err + "'";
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

// --- versus -------------------------------------------------------------------------------------------

// The game's folders under `folder`, for the binary's flags.
std::string FoldersIn(const enginetest::TempFolder& folder, const std::string& name) {
    return " --data-dir '" + folder.Path() + "/" + name + "/data' --cache-dir '" + folder.Path() + "/" +
           name + "/cache' ";
}

// One output line as its fields: "match=1 score=40 ..." gives {"match": "1", "score": "40", ...}.
using Fields = std::map<std::string, std::string>;

std::vector<Fields> LinesOf(const std::string& out) {
    std::vector<Fields> lines;
    std::istringstream text(out);
    std::string line;
    while (std::getline(text, line)) {
        Fields fields;
        std::istringstream words(line);
        std::string word;
        for (bool first = true; words >> word; first = false) {
            const size_t equals = word.find('=');
            if (first && equals == std::string::npos) { // "summary"
                fields["line"] = word;
                continue;
            }
            if (first)
                fields["line"] = word.substr(0, equals);
            fields[word.substr(0, equals)] = equals == std::string::npos ? "" : word.substr(equals + 1);
        }
        lines.push_back(fields);
    }
    return lines;
}

long long Number(const Fields& fields, const std::string& name) {
    const auto found = fields.find(name);
    return found == fields.end() ? -1 : std::stoll(found->second);
}

// Checks the earn, match and summary lines of one invocation: consecutive matches whose scores fit
// their goals and results, payouts by the result (a new game has no bonus and no event), and coin
// balances that follow from each other: an earning run adds its coins, a match takes its stake and
// adds its payout. `before` is the balance before the first line when known. Returns the last balance.
long long ExpectVersusLinesAddUp(const std::string& out, int matches, std::optional<long long> before) {
    std::optional<long long> balance = before;
    int matchNo = 0;
    long long goals = 0;
    std::map<std::string, int> results;
    bool summary = false;
    for (const Fields& line : LinesOf(out)) {
        const std::string& kind = line.at("line");
        if (kind == "earn") {
            if (balance) {
                EXPECT_EQ(Number(line, "coin_balance"), *balance + Number(line, "coins"))
                    << "earn=" << line.at("earn");
            }
            balance = Number(line, "coin_balance");
        } else if (kind == "match") {
            EXPECT_EQ(Number(line, "match"), ++matchNo);
            const long long score = Number(line, "score"), opp = Number(line, "opp_score"),
                            goalCount = Number(line, "goals"), stake = Number(line, "stake"),
                            coins = Number(line, "coins");
            const std::string& result = line.at("result");
            EXPECT_GE(score, 2 * goalCount) << "match " << matchNo;
            EXPECT_LE(score, 3 * goalCount) << "match " << matchNo;
            EXPECT_EQ(result, score > opp ? "win" : score < opp ? "lose" : "draw") << "match " << matchNo;
            EXPECT_EQ(coins, result == "win"    ? 2 * stake
                             : result == "draw" ? stake
                                                : 0)
                << "match " << matchNo;
            if (balance) {
                EXPECT_EQ(Number(line, "coin_balance"), *balance - stake + coins) << "match " << matchNo;
            }
            balance = Number(line, "coin_balance");
            goals += goalCount;
            ++results[result];
        } else {
            EXPECT_EQ(kind, "summary");
            summary = true;
            EXPECT_EQ(Number(line, "matches"), matches);
            EXPECT_EQ(Number(line, "wins"), results["win"]);
            EXPECT_EQ(Number(line, "draws"), results["draw"]);
            EXPECT_EQ(Number(line, "losses"), results["lose"]);
            EXPECT_EQ(Number(line, "goals"), goals);
            EXPECT_EQ(Number(line, "coin_balance"), balance.value_or(-1));
        }
    }
    EXPECT_EQ(matchNo, matches);
    EXPECT_TRUE(summary) << out;
    return balance.value_or(-1);
}

TEST(Autoplay, PlaysWholeVersusMatchesTheSameWayForTheSameSeed) {
    enginetest::TempFolder folder;
    const Outcome first =
        RunAutoplay(folder, FoldersIn(folder, "a") + "--autoplay versus --stage 1 --runs 3 --seed 5");
    ASSERT_EQ(first.status, 0) << first.err;
    const Outcome again =
        RunAutoplay(folder, FoldersIn(folder, "b") + "--autoplay versus --stage 1 --runs 3 --seed 5");
    EXPECT_EQ(again.out, first.out) << "the same seed plays the same matches";
    const Outcome other = RunAutoplay(folder, "--autoplay versus --stage 1 --runs 1 --seed 6");
    ASSERT_EQ(other.status, 0) << other.err;
    EXPECT_NE(LinesOf(other.out).at(0), LinesOf(first.out).at(0)) << "the seed steers the match";

    const long long balance = ExpectVersusLinesAddUp(first.out, 3, std::nullopt);
    const reliability::SavedState saved = reliability::ReadSaved(folder.Path() + "/a/data");
    ASSERT_TRUE(saved.report.Complete()) << saved.report.Describe();
    EXPECT_EQ(saved.record->iCoin, balance) << "the coins the lines report are the coins saved";
    EXPECT_EQ(saved.record->iMultiTotalCount, 3);
}

// With too few coins for the stake the bot earns them in challenge runs first; every coin it reports
// is in the save, and the next invocation on the same folder goes on from there.
TEST(Autoplay, VersusEarnsAStakeItCannotPayAndTheSaveKeepsEveryCoin) {
    enginetest::TempFolder folder;
    const std::string folders = FoldersIn(folder, "game");
    ASSERT_EQ(
        RunAutoplay(folder, folders + "--script -", "frames 2\nset iCoin 0\ncall hDataManager SaveData\n")
            .status,
        0);
    const Outcome first = RunAutoplay(folder, folders + "--autoplay versus --stage 2 --runs 1 --seed 3");
    ASSERT_EQ(first.status, 0) << first.err;
    const std::vector<Fields> lines = LinesOf(first.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().at("line"), "earn") << "the day's reward alone does not pay stage 2's stake";
    const long long balance = ExpectVersusLinesAddUp(first.out, 1, std::nullopt);
    EXPECT_GE(Number(lines.back(), "earning_runs"), 1);
    ASSERT_EQ(reliability::ReadSaved(folder.Path() + "/game/data").record->iCoin, balance);

    const Outcome next = RunAutoplay(folder, folders + "--autoplay versus --stage 2 --runs 1 --seed 4");
    ASSERT_EQ(next.status, 0) << next.err;
    const long long after = ExpectVersusLinesAddUp(next.out, 1, balance);
    EXPECT_EQ(reliability::ReadSaved(folder.Path() + "/game/data").record->iCoin, after);
}

TEST(Autoplay, StopsWithItsReasonAtAStageANewGameCannotReach) {
    const std::pair<const char*, const char*> cases[] = {
        {"--autoplay versus --stage 4 --runs 1", "stage 4's stake is 50000 coins and the player has"},
        {"--autoplay challenge --stage 2 --runs 1",
         "stage 2 is locked and there are not enough coins to open it"},
        {"--autoplay challenge --stage 3 --runs 1", "(Stage_3: not interactable)"}, // behind stage 2
    };
    for (const auto& [flags, reason] : cases) {
        SCOPED_TRACE(flags);
        enginetest::TempFolder folder;
        const Outcome r = RunAutoplay(folder, flags);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(reason), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// --- flags ----------------------------------------------------------------------------------------------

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
