// The console's game-state commands: set, get and dump by field name.

#include "app/core/Console.h"
#include "app/core/GameSetup.h"
#include "tests/state/StateTestSupport.h"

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

TEST(GameDataFolder, TheSaveFileLivesInTheGivenDataFolder) {
    enginetest::TempFolder folder;
    app::GameOptions options;
    options.dataDir = folder.File("player one");
    options.cacheDir = folder.File("cache");
    auto engine = app::CreateGameEngine(options);
    engine->MakeCurrent();
    hDataManager::getInstance();
    EXPECT_TRUE(std::filesystem::exists(folder.File("player one/BasketBallDataSave.xml")));
    EXPECT_TRUE(engine->operations().Find("hDataManager", "NativeLoadData"));
}

} // namespace
