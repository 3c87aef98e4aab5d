// The console's game-state commands: set, get and dump by field name.

#include "app/core/Console.h"
#include "app/core/GameSetup.h"
#include "tests/state/StateTestSupport.h"
#include "tests/support/GameHarness.h"

#include <sstream>

namespace {

class StateCommandsTest : public ::testing::Test {
protected:
    StateCommandsTest()
        : run(folder.Path(), statetest::kNoon), console{*run.engine, out, 1.0f / 60, false, {}, {}} {
        app::AddStateCommands(table);
        run.Record();
    }
    // Runs one command; returns its error text ("" on success).
    std::string Do(const std::string& name, std::vector<std::string> args) {
        const app::ConsoleCommand* command = table.Find(name);
        EXPECT_NE(command, nullptr) << name;
        std::string error;
        if (command && !command->body(console, args, error))
            return error.empty() ? "failed without a reason" : error;
        return "";
    }
    std::vector<std::string> OutLines() {
        std::vector<std::string> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        out.str("");
        return lines;
    }

    enginetest::TempFolder folder;
    statetest::AppRun run;
    std::ostringstream out;
    app::ConsoleRun console;
    app::CommandTable table;
};

TEST_F(StateCommandsTest, SetThenGetEachKindOfField) {
    const struct {
        const char* field;
        std::vector<std::string> args;
        const char* shown;
    } cases[] = {
        {"iCoin", {"8000000000"}, "iCoin=8000000000"}, {"iDiamond", {"-3"}, "iDiamond=-3"},
        {"fRimSpeed", {"0.55"}, "fRimSpeed=0.55"},     {"bIsSound", {"false"}, "bIsSound=False"},
        {"bIsAgree", {"1"}, "bIsAgree=True"},          {"sOppName", {"Kim", "Lee"}, "sOppName=Kim Lee"},
        {"btOppIcon", {"00ff10"}, "btOppIcon=00ff10"}, {"sInappList", {"a,b,c"}, "sInappList=a,b,c"},
        {"iSaveCount", {"9"}, "iSaveCount=9"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{c.field};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(Do("set", args), "") << c.field;
        EXPECT_EQ(Do("get", {c.field}), "");
        EXPECT_EQ(OutLines(), std::vector<std::string>{c.shown});
    }
    EXPECT_EQ(hDataManager::getInstance()->iCoin, 8000000000);
    EXPECT_EQ(hDataManager::getInstance()->btOppIcon, (std::vector<uint8_t>{0, 255, 16}));
}

TEST_F(StateCommandsTest, BadNamesAndValuesFailWithAReasonAndChangeNothing) {
    EXPECT_NE(Do("set", {"iNoSuchField", "1"}).find("iNoSuchField"), std::string::npos);
    EXPECT_NE(Do("get", {"iNoSuchField"}), "");
    EXPECT_NE(Do("set", {"iDiamond", "12x"}).find("12x"), std::string::npos);
    EXPECT_NE(Do("set", {"iDiamond", "4294967296"}), "");
    EXPECT_NE(Do("set", {"bIsSound", "maybe"}), "");
    EXPECT_NE(Do("set", {"btMyIcon", "abc"}), "");
    EXPECT_NE(Do("set", {"iDiamond"}), "");
    EXPECT_NE(Do("dump", {"extra"}), "");
    EXPECT_EQ(hDataManager::getInstance()->iDiamond, 100);
    EXPECT_TRUE(hDataManager::getInstance()->bIsSound);
}

TEST_F(StateCommandsTest, DumpListsEveryFieldInTheRecordsOrder) {
    EXPECT_EQ(Do("dump", {}), "");
    const std::vector<std::string> lines = OutLines();
    ASSERT_EQ(lines.size(), 95u);
    EXPECT_EQ(lines.front(), "isFirstUse=True");
    EXPECT_EQ(lines[1], "_fullPath=" + folder.File("BasketBallDataSave.xml"));
    EXPECT_EQ(lines[2], "iCoin=1000");
    EXPECT_EQ(lines.back(), "versionName=1.0.0");
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "sInappCodeList=dunkavor_gold_2000,dunkavor_gold_5000,dunkavor_gold_10000,"
                        "dunkavor_gold_20000,dunkavor_gold_50000,dunkavor_gold_100000"),
              lines.end());
}

// The record resets its run fields on its first frame; what the console set before that frame holds
// through it, while values the game set itself are still reset and later frames change nothing back.
TEST_F(StateCommandsTest, SetBeforeTheFirstFrameHoldsThroughIt) {
    hDataManager& record = *hDataManager::getInstance();
    ASSERT_FALSE(record.HadFirstFrame());
    record.iGoalCount = 9; // the game's own value: the first frame clears it
    record.bTimeCountStart = true;
    EXPECT_EQ(Do("set", {"iStageKind", "1"}), "");
    EXPECT_EQ(Do("set", {"iStageKind", "4"}), ""); // the later set of a field wins
    EXPECT_EQ(Do("set", {"iStageLevel", "2"}), "");
    EXPECT_EQ(Do("set", {"bIsPopup", "1"}), "");
    EXPECT_EQ(Do("set", {"iCoin", "5000"}), ""); // not a first-frame field: simply set
    run.engine->Frame(1.0f / 60);
    ASSERT_TRUE(record.HadFirstFrame());
    EXPECT_EQ(record.iStageKind, 4);
    EXPECT_EQ(record.iStageLevel, 2);
    EXPECT_TRUE(record.bIsPopup);
    EXPECT_EQ(record.iCoin, 5000);
    EXPECT_EQ(record.iGoalCount, 0);
    EXPECT_FALSE(record.bTimeCountStart);

    // After the first frame a set is a plain assignment: the game may change the value again.
    EXPECT_EQ(Do("set", {"iStageKind", "2"}), "");
    record.iStageKind = 6;
    run.engine->Frame(1.0f / 60);
    run.engine->Frame(1.0f / 60);
    EXPECT_EQ(record.iStageKind, 6);
}

// A set that fails holds nothing: the first frame still clears the field.
TEST_F(StateCommandsTest, FailedSetBeforeTheFirstFrameHoldsNothing) {
    EXPECT_EQ(Do("set", {"iStageKind", "3"}), "");
    EXPECT_NE(Do("set", {"iStageLevel", "two"}), "");
    hDataManager::getInstance()->iStageLevel = 7;
    run.engine->Frame(1.0f / 60);
    EXPECT_EQ(hDataManager::getInstance()->iStageKind, 3);
    EXPECT_EQ(hDataManager::getInstance()->iStageLevel, 0);
}

// Through a whole script: the stage chosen before the game state exists is the one the level plays.
TEST(StateCommandsScript, StageSetFirstReachesTheLevel) {
    enginetest::TempFolder folder;
    auto engine = testsupport::StartGameEngine(folder);
    std::istringstream script("set iStageKind 3\nset iStageLevel 1\nset iPurposeScore 30\nset fLeftTime 40\n"
                              "scene 4\nframes 5\nget iStageKind\nget iPurposeScore\n");
    std::ostringstream out, err;
    app::ConsoleRun console{*engine, out, 1.0f / 60};
    ASSERT_EQ(app::RunScript(console, script, err, app::MakeCommandTable()), 0) << err.str();
    EXPECT_EQ(out.str(), "iStageKind=3\niPurposeScore=30\n");
}

TEST(GameDataFolder, TheSaveFileLivesInTheGivenDataFolder) {
    enginetest::TempFolder folder;
    auto engine = testsupport::StartGameEngine(folder, 1, folder.File("player one"));
    hDataManager::getInstance();
    EXPECT_TRUE(std::filesystem::exists(folder.File("player one/BasketBallDataSave.xml")));
    EXPECT_TRUE(engine->operations().Find("hDataManager", "NativeLoadData"));
}

} // namespace
