// The record itself: one instance that survives scene loads, creation and first-frame values, the
// amount texts and the gift stamp.

#include "tests/state/StateTestSupport.h"

#include <cstdint>
#include <limits>

namespace {

using statetest::AppRun;
using statetest::FieldText;

class GameStateRecord : public ::testing::Test {
protected:
    // Only the folder is shared. Each test builds its own AppRun, because some need a save file, a
    // clock time or a seed in place before the engine starts.
    enginetest::TempFolder folder;
};

TEST_F(GameStateRecord, OneRecordOnItsOwnObjectSurvivesSceneLoads) {
    AppRun run(folder.Path(), statetest::kNoon);
    run.engine->RegisterScene(0, [](dk::Engine& e) { e.CreateObject("Intro"); });
    run.engine->RegisterScene(3, [](dk::Engine& e) { e.CreateObject("Menu"); });

    hDataManager* first = hDataManager::getInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().Name(), "hDataManager");
    EXPECT_EQ(hDataManager::getInstance(), first);
    // Going back to scene 0 matters: a record created again on a repeated visit would show up as a
    // second object or a different pointer.
    for (int scene : {0, 3, 0}) {
        run.engine->LoadScene(scene);
        run.engine->Frame(1.0f / 60);
        EXPECT_EQ(hDataManager::getInstance(), first) << "after loading scene " << scene;
        EXPECT_EQ(run.engine->FindObjectsOfType<hDataManager>().size(), 1u);
    }
}

TEST_F(GameStateRecord, FindsARecordPlacedInASceneAndLoadsThroughIt) {
    AppRun run(folder.Path(), statetest::kNoon);
    // Added before the first getInstance(), which must adopt this component and not create
    // another. The save file that exists afterwards shows that the record went through its loading
    // step.
    hDataManager* placed = run.engine->CreateObject("hDataManager")->AddComponent<hDataManager>();
    EXPECT_EQ(hDataManager::getInstance(), placed);
    EXPECT_TRUE(std::filesystem::exists(folder.File("BasketBallDataSave.xml")));
}

TEST_F(GameStateRecord, ConstructionFillsOnlyTheProductCodes) {
    // Built without any engine or object, so nothing but the constructor has run. The zeros below,
    // such as continueCost, are filled in later, when the component is created.
    const hDataManager record;
    EXPECT_EQ(
        record.sInappCodeList,
        (std::vector<std::string>{"dunkavor_gold_2000", "dunkavor_gold_5000", "dunkavor_gold_10000",
                                  "dunkavor_gold_20000", "dunkavor_gold_50000", "dunkavor_gold_100000"}));
    EXPECT_EQ(record.continueCost, 0);
    EXPECT_FALSE(record.bIsSound);
    EXPECT_EQ(FieldText(record, "iSaveCount"), "0");
}

TEST_F(GameStateRecord, CreationSetsItsValuesBeforeTheFileIsRead) {
    // With a save file in place only the unsaved fields show their creation values.
    ASSERT_TRUE(WriteFileAtomically(folder.File("BasketBallDataSave.xml"), statetest::SaveFileText()));
    // Has to come after the file is written, since the record reads its save while it is being
    // created.
    AppRun run(folder.Path(), statetest::kNoon);
    const hDataManager& r = run.Record();
    EXPECT_EQ(r.continueCost, 100);
    EXPECT_FLOAT_EQ(r.continueTime, 1.0f);
    EXPECT_FLOAT_EQ(r.fRimSpeed, 0.4f);
    EXPECT_EQ(r.versionName, "1.0.0");
    EXPECT_TRUE(r.bMultiIsFirst);
    EXPECT_TRUE(r.bIsFirst);
    EXPECT_FALSE(r.bIsGoogleSign);
    EXPECT_EQ(r.iEventTimeLeft_min, 0);
    EXPECT_FALSE(r.isFirstUse);
    EXPECT_EQ(FieldText(r, "_fullPath"), folder.File("BasketBallDataSave.xml"));
    // The flag shows that the load ran during creation; no frame has been run yet.
    EXPECT_EQ(FieldText(r, "isLoad"), "True");
}

TEST_F(GameStateRecord, FirstFrameClearsTheRunValuesAndKeepsTheScreenAwake) {
    AppRun run(folder.Path(), statetest::kNoon);
    hDataManager& r = run.Record();
    // Set after Record(), so creation is already over and only the first frame can clear them. The
    // values are all true or nonzero, which makes a field that was left out visible.
    r.bHighScoreNew = r.bMultiReStart = r.bIsPopup = r.bTimeCountStart = true;
    r.iStageLevel = r.iGoalCount = r.diaContinueCount = r.iUUIDRewardDiaNum = 3;
    r.iDestroyBallNum = r.iDestroyBallNum2 = r.iPurposeScore = r.iStageKind = 4;
    r.iOppBallUp = r.iOppRimUp = r.iOppBonusUp = r.iOppMultiWinRate = 5;
    r.iDestroyBallNum3 = 6; // not among the first-frame values
    run.engine->Frame(1.0f / 60);

    EXPECT_FALSE(r.bHighScoreNew || r.bMultiReStart || r.bIsPopup || r.bTimeCountStart);
    for (int32_t value : {r.iStageLevel, r.iGoalCount, r.diaContinueCount, r.iUUIDRewardDiaNum,
                          r.iDestroyBallNum, r.iDestroyBallNum2, r.iPurposeScore, r.iStageKind, r.iOppBallUp,
                          r.iOppRimUp, r.iOppBonusUp, r.iOppMultiWinRate})
        EXPECT_EQ(value, 0);
    EXPECT_EQ(r.iDestroyBallNum3, 6);
    EXPECT_EQ(run.engine->screen().sleepTimeout, -1);
}

TEST_F(GameStateRecord, SocialButtonChoiceIsACoinToss) {
    int youtube = 0;
    constexpr int kRuns = 200;
    // The seeds are fixed, so the outcome repeats from run to run. All runs share one folder, and
    // a choice stored in the save would come out the same each time and miss the bounds.
    for (uint32_t seed = 1; seed <= kRuns; ++seed) {
        AppRun run(folder.Path(), statetest::kNoon, seed);
        youtube += run.Record().bIsYoutube ? 1 : 0;
    }
    // 200 * 35 / 100 is 70 and the upper bound is 130, both excluded. An even toss gives about
    // 100, so the band is wide enough for chance but not for a fixed answer.
    EXPECT_GT(youtube, kRuns * 35 / 100);
    EXPECT_LT(youtube, kRuns * 65 / 100);
}

TEST_F(GameStateRecord, SaveGiftRecvTimeStampsTheLocalClockWithoutSaving) {
    AppRun run(folder.Path(), dk::DateTime{2025, 2, 28, 23, 59, 58});
    hDataManager& r = run.Record();
    // Read after Record(), whose creation writes the first save, so the file exists by now.
    const std::string before = statetest::ReadText(folder.File("BasketBallDataSave.xml"));
    // One second later than at the start, so a stamp taken from the start time instead of the
    // current clock would show 58.
    run.engine->clock().Set(dk::DateTime{2025, 2, 28, 23, 59, 59});
    r.SaveGiftRecvTime();
    EXPECT_EQ((std::vector<int32_t>{r.iGiftRecv_Year, r.iGiftRecv_Month, r.iGiftRecv_Day, r.iGiftRecv_hour,
                                    r.iGiftRecv_min, r.iGiftRecv_sec}),
              (std::vector<int32_t>{2025, 2, 28, 23, 59, 59}));
    // The stamp stays in memory until something else calls SaveData.
    EXPECT_EQ(statetest::ReadText(folder.File("BasketBallDataSave.xml")), before);
}

struct CommaCase {
    int64_t num;
    const char* text;
};

TEST(MakeCommaNum, GroupsDigitsInThrees) {
    // Groups are counted from the right: 1234567 gives 567, then 234, then 1. With six digits the
    // last group ends right at the sign, where no comma may follow. The smallest 64-bit value has
    // no positive counterpart in its type, so it cannot simply be negated first.
    const CommaCase cases[] = {
        {0, "0"},
        {12, "12"},
        {999, "999"},
        {1000, "1,000"},
        {100000, "100,000"},
        {1000000, "1,000,000"},
        {1234567, "1,234,567"},
        {-1234567, "-1,234,567"},
        {-123456, "-123,456"}, // no separator after the sign
        {-5, "-5"},
        {5000000000, "5,000,000,000"},
        {std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const CommaCase& c : cases) {
        EXPECT_EQ(hDataManager::MakeCommaNum(c.num), c.text) << c.num;
        // Checks the way back: without the commas the text must be the plain number again, sign
        // included.
        EXPECT_EQ(hDataManager::RemoveCommaNum(c.text), std::to_string(c.num));
    }
    // Only commas are removed. The other characters stay, and nothing checks that the rest is a
    // number.
    EXPECT_EQ(hDataManager::RemoveCommaNum(",a,,b,"), "ab");
}

TEST(StateOperations, EveryNamedOperationIsRegistered) {
    // Starts empty, so whatever is found below was put there by RegisterStateOperations alone.
    dk::OperationRegistry registry;
    RegisterStateOperations(registry);
    // Callers reach these operations by their text names, so renaming one compiles cleanly and
    // breaks only when the call is made.
    for (const char* name : {"SaveData", "LoadData", "NativeLoadData", "SaveGiftRecvTime", "CreateObject"})
        EXPECT_NE(registry.Find("hDataManager", name), nullptr) << name;
    // The cloud text has to arrive whole, as one string with its separators, so the operation is
    // registered as taking text.
    EXPECT_EQ(registry.Find("hDataManager", "NativeLoadData")->kind, dk::OperationRegistry::ArgKind::Text);
}

} // namespace
