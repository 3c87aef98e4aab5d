// The console's host commands: "host OBJECT METHOD TEXT" delivers a callback as the host would,
// "sent" lists the message texts sent since the previous "sent".

#include "app/core/Console.h"
#include "app/core/GameSetup.h"
#include "state/game_state.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/GameHarness.h"
#include "versus/hNetworkMessage.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// Checks console commands by running their bodies directly against a started game. The constructor
// starts an engine on a temporary folder, creates the game record and fills the command table.
// Each test then passes a name and arguments to Do, which hands back the output as lines, and
// compares those lines and the record's fields. Engine, table and output stream are shared by the
// calls within one test, so the order of calls matters.
class HostCommands : public ::testing::Test {
protected:
    HostCommands() {
        engine = testsupport::StartGameEngine(folder, 1, folder.Path());
        // Creating the record also creates the message bridge, which reports the data folder; that
        // text is the first one "sent" lists.
        hDataManager::getInstance();
        app::AddHostCommands(table);
    }
    // Runs one command; returns its output lines, or "error: WHY".
    std::vector<std::string> Do(const std::string& name, std::vector<std::string> args) {
        app::ConsoleRun run{*engine, out, 1.0f / 60};
        const app::ConsoleCommand* command = table.Find(name);
        EXPECT_NE(command, nullptr) << name;
        std::string error;
        // EXPECT_NE does not stop the test, so an unknown name must be caught here before body is
        // used.
        if (!command || !command->body(run, args, error))
            return {"error: " + error};
        std::vector<std::string> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        // Emptied so the next call returns only its own lines.
        out.str("");
        return lines;
    }

    // Declared before engine, so it is destroyed after the engine that runs on its path.
    enginetest::TempFolder folder;
    std::unique_ptr<dk::Engine> engine;
    app::CommandTable table;
    std::ostringstream out;
};

TEST_F(HostCommands, HostDeliversACallbackByObjectAndMethod) {
    EXPECT_EQ(Do("host", {"hNetworkMessage", "NativeNationAndLanguage", "kr|1"}),
              std::vector<std::string>{"delivered=1"});
    EXPECT_EQ(hDataManager::getInstance()->sNation, "kr");
    EXPECT_EQ(hDataManager::getInstance()->iLanguageCode, 1);

    EXPECT_EQ(Do("host", {"hNetworkMessage", "PlayerName", "Kim", "Min", "Su"}),
              std::vector<std::string>{"delivered=1"});
    EXPECT_EQ(hDataManager::getInstance()->sMyName, "Kim Min Su") << "the rest of the line is the text";

    EXPECT_EQ(Do("host", {"hNetworkMessage", "RewardAdLoaded"}), std::vector<std::string>{"delivered=1"});
    EXPECT_TRUE(hDataManager::getInstance()->bIsRewardADLoad);

    EXPECT_EQ(Do("host", {"hDataManager", "NativeLoadData", "1|2"}), std::vector<std::string>{"delivered=1"});
    // An unknown object is a normal result with a count of 0, whereas a missing METHOD is a usage
    // error.
    EXPECT_EQ(Do("host", {"nobody", "PlayerName", "x"}), std::vector<std::string>{"delivered=0"});
    EXPECT_EQ(Do("host", {"hNetworkMessage"}),
              std::vector<std::string>{"error: usage: host OBJECT METHOD [TEXT]"});
}

TEST_F(HostCommands, SentListsEachMessageTextOnce) {
    const std::string folderMessage = "sent=118|" + folder.Path() + "|99";
    EXPECT_EQ(Do("sent", {}), std::vector<std::string>{folderMessage});
    EXPECT_EQ(Do("sent", {}), std::vector<std::string>{});

    hNetworkMessage::getInstance()->JniMessage(MSG_GOALIN, 3);
    hNetworkMessage::getInstance()->GoldLeaderBoard(99); // a host call, not a message text
    hNetworkMessage::getInstance()->JniMessage(MSG_ACHIEVEMENT_RECORD, 7, 1234);
    // The two-argument call fills the last field with 0, giving 505|3|0.
    EXPECT_EQ(Do("sent", {}), (std::vector<std::string>{"sent=505|3|0", "sent=305|7|1234"}));
    EXPECT_EQ(Do("sent", {"x"}), std::vector<std::string>{"error: usage: sent"});
}

} // namespace
