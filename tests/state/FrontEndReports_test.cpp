// What the dunkavor binary says and returns when its command line, its folders or its saves are
// wrong: one "error: ..." line each on standard error, exit status 2 for what stops the start and 1
// for a headless run in which a save failed.

#include "state/DataFolderLock.h"
#include "tests/engine/EngineTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <vector>

namespace {

// What one run left behind. The -1 matches none of the expected statuses, so a run that did not
// exit normally fails its check.
struct Outcome {
    int status = -1;
    std::string err;
    // Splits without the line ends; a last line that lacks one is still returned.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // rfind with position 0 can match only at the start of the line, so text further along does
    // not count.
    bool HasLineStartingWith(const std::string& prefix) const {
        for (const std::string& line : Lines())
            if (line.rfind(prefix, 0) == 0)
                return true;
        return false;
    }
};

// Runs the binary with the flags (and with `limit` before it in the shell, such as a file-size limit).
Outcome RunBinary(const enginetest::TempFolder& folder, const std::string& flags,
                  const std::string& limit = "") {
    // The words in limit run in the inner shell, and exec then replaces that shell with the game,
    // which inherits its limits and ignored signals and hands back its own exit status. Input
    // comes from /dev/null, so the game cannot wait for a keyboard.
    const std::string err = folder.File("err");
    const std::string command = "sh -c \"" + limit + " exec '" + DUNKAVOR_BINARY + "' " + flags + "\" >'" +
                                folder.File("out") + "' 2>'" + err + "' </dev/null";
    // Returns only after the game has ended, so the error file is complete when it is read.
    const int raw = std::system(command.c_str());
    std::stringstream text;
    text << std::ifstream(err).rdbuf();
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

// One run of the binary. Words in limit must end with a semicolon, because exec follows them on
// the same shell line.
struct CommandLineCase {
    const char* name;
    std::string flags;  // with {D} for the test's folder
    std::string script; // written to {D}/script.txt when not empty
    std::string limit;  // shell words run before the binary
    int status;
    std::string errorLine; // a line of standard error starts with it
    std::string lastLine;  // the last line of standard error starts with it ("" to skip)
};

std::string Expand(std::string text, const std::string& folder) {
    // The search starts again from the beginning after each replacement, so the folder's own path
    // must not contain {D}.
    for (size_t at; (at = text.find("{D}")) != std::string::npos;)
        text.replace(at, 3, folder);
    return text;
}

TEST(FrontEndReports, BadStartsAndFailedSavesAreToldAndEndWithTheirStatus) {
    const std::string headless = "--headless --data-dir '{D}/data' --cache-dir '{D}/cache' ";
    // For the full disk, ulimit caps the file size and the trap ignores the signal that would
    // otherwise kill the process, so the write fails with an error the game can report. An ignored
    // signal stays ignored across exec. A missing assets folder stops the start, while an empty
    // one only brings warnings and status 0.
    const CommandLineCase cases[] = {
        {"a script that is a folder", headless + "--script '{D}'", "", "", 2,
         "error: --script wants a file of console commands, not the folder {D}", ""},
        {"an empty data folder", "--headless --data-dir ''", "", "", 2,
         "error: --data-dir wants a folder, not an empty text", ""},
        {"no assets folder", headless + "--assets-dir '{D}/none' --script '{D}/script.txt'", "frames 1\n", "",
         2, "error: the assets folder {D}/none is missing", ""},
        {"a data folder that is a file", "--headless --data-dir '{D}/script.txt' --script '{D}/script.txt'",
         "frames 1\n", "", 2, "error: the data folder {D}/script.txt is not a folder", ""},
        {"a save file that is a folder", headless + "--script '{D}/script.txt'",
         "scene 0\nframes 2\ncall hDataManager SaveData\n", "mkdir -p '{D}/data/BasketBallDataSave.xml';", 1,
         "error: save: the save file could not be read ({D}/data/BasketBallDataSave.xml): read ",
         "error: 1 save failed in this run ({D}/data/BasketBallDataSave.xml): "},
        {"a full disk", headless + "--script '{D}/script.txt'", "scene 0\nframes 2\n",
         "trap '' XFSZ; ulimit -f 1;", 1,
         "error: save: could not write the save file ({D}/data/BasketBallDataSave.xml): write ",
         "error: 1 save failed in this run ({D}/data/BasketBallDataSave.xml): write "},
        {"an empty assets folder", headless + "--assets-dir '{D}/empty' --script '{D}/script.txt'",
         "scene 0\nframes 30\n", "mkdir -p '{D}/empty';", 0, "warning: missing resource: ", ""},
        {"a good run", headless + "--script '{D}/script.txt'",
         "scene 0\nframes 2\ncall hDataManager SaveData\n", "", 0, "", ""},
    };
    for (const CommandLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so the directories and saves of one run cannot influence the
        // next.
        enginetest::TempFolder folder;
        if (!c.script.empty())
            std::ofstream(folder.File("script.txt")) << c.script;
        const Outcome r = RunBinary(folder, Expand(c.flags, folder.Path()), Expand(c.limit, folder.Path()));
        EXPECT_EQ(r.status, c.status) << r.err;
        // Status 0 still allows warnings, as in the case with the empty assets folder, but no line
        // may contain "error:".
        if (c.status == 0)
            EXPECT_EQ(r.err.find("error:"), std::string::npos) << r.err;
        // An empty errorLine is a demand, not a skipped check: standard error must then be
        // completely empty. An empty lastLine, by contrast, skips its check.
        if (c.errorLine.empty())
            EXPECT_EQ(r.err, "") << r.err;
        else
            EXPECT_TRUE(r.HasLineStartingWith(Expand(c.errorLine, folder.Path()))) << r.err;
        std::vector<std::string> lines;
        for (const std::string& line : r.Lines())
            if (line.rfind("error:", 0) == 0 || line.rfind("warning:", 0) == 0)
                lines.push_back(line);
        // Sorting puts equal lines next to each other, where adjacent_find can see them. Reaching
        // the end means that no message was printed twice.
        std::sort(lines.begin(), lines.end());
        EXPECT_EQ(std::adjacent_find(lines.begin(), lines.end()), lines.end())
            << "each problem once: " << r.err;
        // In the two cases with a failed save the summary must come last, after the message
        // printed when the save failed.
        if (!c.lastLine.empty()) {
            ASSERT_FALSE(r.Lines().empty());
            EXPECT_EQ(r.Lines().back().rfind(Expand(c.lastLine, folder.Path()), 0), 0u) << r.err;
        }
    }
}

TEST(FrontEndReports, ASecondGameOnTheSameDataFolderSaysSoAndStops) {
    enginetest::TempFolder folder;
    // Held by the test process itself in place of a real first game. It has to stay in scope until
    // the second game has ended, or the folder would be free again.
    DataFolderLock running; // the first game
    std::string error;
    ASSERT_EQ(running.Take(folder.File("data"), error), DataFolderLock::Result::Taken) << error;
    std::ofstream(folder.File("script.txt")) << "frames 1\n";
    const Outcome second = RunBinary(folder, "--headless --data-dir '" + folder.File("data") +
                                                 "' --script '" + folder.File("script.txt") + "'");
    EXPECT_EQ(second.status, 2);
    // The whole output is compared, so this one line must be all that is said.
    EXPECT_EQ(second.err, "error: another game is running on the data folder " + folder.File("data") + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder.File("data/BasketBallDataSave.xml"))) << "it never started";
}

} // namespace
