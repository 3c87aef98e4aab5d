// Stage select and unlocks: the stage buttons, the popup, buying stages in order, starting a level
// and the balls left out.

#include "menu/MenuTables.h"
#include "state/CloudSave.h"
#include "state/GameStateFields.h"
#include "tests/menu/MenuFixture.h"

#include <gmock/gmock.h>
#include <set>
#include <sstream>
#include <vector>

namespace {

using menutest::Lines;
using menutest::Menu;
using menutest::MenuOptions;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Builds options for a Menu with the given coins and stages 1 to openStage already open, which
// makes openStage + 1 the next stage on offer. Both values are captured by copy, since setUp runs
// after this function has returned.
MenuOptions WithCoins(int64_t coins, int openStage = 1) {
    MenuOptions options;
    options.setUp = [=](hDataManager& d) {
        d.iCoin = coins;
        d.iMaxCoin = coins; // no leaderboard report at the menu start
        d.iOpenStage = openStage;
    };
    return options;
}

TEST(MenuStage, ANewGameOffersStageOneAndTwoOnly) {
    Menu menu;
    // Thirteen commands give ten lines of output: the three clicks print nothing, while each query
    // prints one line. The order matters, because the two queries of StartPopupBg ask first about
    // the view of stage 2 and then about that of stage 1.
    const std::string out = menu.Console(R"(
        text Stage_1_BestScore
        active Stage_1_Caption
        image Stage_2
        active Stage_2_Price
        click Stage_2
        active UnLockPopupBg
        active StartPopupBg
        text CostText
        image UnlockThemaImg
        click UnlockCloseBt
        click Stage_1
        active StartPopupBg
        text HighScoreText
    )");
    EXPECT_THAT(Lines(out),
                ElementsAre("Stage_1_BestScore text=0", "Stage_1_Caption active=true",
                            "Stage_2 image=UI/0_main/box_challenge_bt_unlock", "Stage_2_Price active=true",
                            "UnLockPopupBg active=true", "StartPopupBg active=false", "CostText text=5,000",
                            "UnlockThemaImg image=UI/0_main/challenge_popup_st2", "StartPopupBg active=true",
                            "HighScoreText text=0"));
    // With only stage 1 open, stage 2 is the one on offer and all stages from 3 on must ignore
    // taps.
    for (int stage = 3; stage <= 6; ++stage) {
        SCOPED_TRACE(stage);
        EXPECT_FALSE(menu.Reacts("Stage_" + std::to_string(stage)));
        EXPECT_EQ(menu.PictureOf("Stage_" + std::to_string(stage)), "UI/0_main/box_challenge_bt_lock")
            << "a stage further away keeps the scene's look";
    }
    // This script is run by hand so that its return value and its error text can be checked; the
    // console helper used above hands back just the output.
    std::ostringstream err;
    std::istringstream script("click Stage_3\n");
    std::ostringstream out2;
    app::ConsoleRun run{*menu.engine, out2, menutest::kFrame};
    EXPECT_EQ(app::RunScript(run, script, err, app::MakeCommandTable()), 2);
    EXPECT_THAT(err.str(), HasSubstr("the button of Stage_3 is disabled"));
}

TEST(MenuStage, UnlockingStageTwoNeedsExactlyItsPrice) {
    struct Case {
        int64_t coins;
        bool bought;
    };
    // The price and one coin less: the two sides of the boundary.
    for (const Case c : {Case{5000, true}, Case{4999, false}}) {
        SCOPED_TRACE(c.coins);
        Menu menu(WithCoins(c.coins));
        // Taken before any click, so the refused purchase can be compared with an untouched save.
        const std::string before = menu.SaveFile();
        ASSERT_TRUE(menu.Click("Stage_2"));
        // Drops the sound made by opening the popup, leaving only what the unlock button causes.
        menu.Audio().ClearRecords();
        ASSERT_TRUE(menu.Click("UnlockBt"));
        if (c.bought) {
            EXPECT_EQ(menu.Data().iCoin, 0);
            EXPECT_EQ(menu.Data().iOpenStage, 2);
            EXPECT_TRUE(menu.Shown("StartPopupBg"));
            EXPECT_FALSE(menu.Shown("UnLockPopupBg"));
            EXPECT_EQ(menu.Audio().PlayCount("Audio/1"), 2) << "the unlock, then the popup opening again";
            // One message per stage bought. Its middle number starts at 0 for stage 2 and goes up
            // with the stage, as the test of all purchases in order shows.
            EXPECT_THAT(menu.Host().TakeNewMessages(), ElementsAre("305|0|0"));
            EXPECT_THAT(menu.SaveFile(), HasSubstr("<OpenStage>2</OpenStage>"));
            EXPECT_EQ(menu.PictureOf("Stage_2"), "UI/0_main/box_challenge_bt_socore");
            EXPECT_TRUE(menu.Shown("Stage_2_BestScore"));
            EXPECT_FALSE(menu.Shown("Stage_2_Price"));
            // The next one to buy reacts and shows its price; the one after stays shut.
            EXPECT_TRUE(menu.Reacts("Stage_3"));
            EXPECT_TRUE(menu.Shown("Stage_3_Price"));
            EXPECT_EQ(menu.TextOf("Stage_3_Price"), "10,000");
            EXPECT_FALSE(menu.Shown("Stage_3_BestScore"));
            EXPECT_EQ(menu.PictureOf("Stage_3"), "UI/0_main/box_challenge_bt_unlock");
            EXPECT_FALSE(menu.Reacts("Stage_4"));
        } else {
            EXPECT_EQ(menu.Data().iCoin, 4999);
            EXPECT_EQ(menu.Data().iOpenStage, 1);
            EXPECT_TRUE(menu.Shown("GoShopPanel"));
            EXPECT_FALSE(menu.Shown("ChallengePopupPanel"));
            // ActiveSelf looks at the object's own flag and not at its parents. The enclosing
            // panel is hidden, yet the unlock view inside it is still switched on.
            EXPECT_TRUE(menu.Object("UnLockPopupBg")->ActiveSelf()) << "the views inside keep their state";
            EXPECT_EQ(menu.Audio().PlayCount("Audio/fail"), 1);
            EXPECT_EQ(menu.Audio().PlayCount("Audio/1"), 0);
            EXPECT_TRUE(menu.Host().TakeNewMessages().empty());
            EXPECT_EQ(menu.SaveFile(), before) << "nothing is saved";
            // The popup text is read after a frame has run.
            menu.Frames(1);
            EXPECT_EQ(menu.TextOf("GoShopText"), "Not enough Coin.\nWould you like to go and purchase Coin?");
        }
    }
}

TEST(MenuStage, StagesAreBoughtStrictlyInOrderWithTheirAchievements) {
    int64_t total = 0;
    for (const menu_table::Stage& stage : menu_table::kStages)
        total += stage.price;
    // The sum of all stage prices plus 7, so every purchase succeeds and a wrong charge anywhere
    // would change the final remainder.
    Menu menu(WithCoins(total + 7));
    std::vector<std::string> sent;
    for (int stage = 2; stage <= 6; ++stage) {
        SCOPED_TRACE(stage);
        const std::string n = std::to_string(stage);
        // Checked before the purchase, while this stage is still closed. Stage 6 has no successor
        // to look at.
        if (stage + 1 <= 6)
            EXPECT_FALSE(menu.Reacts("Stage_" + std::to_string(stage + 1))) << "one stage at a time";
        ASSERT_TRUE(menu.Click("Stage_" + n));
        ASSERT_TRUE(menu.Click("UnlockBt"));
        // A purchase leads straight into the start view, which has to be closed before the next
        // stage button can be used.
        ASSERT_TRUE(menu.Click("StartCloseBt"));
        EXPECT_EQ(menu.Data().iOpenStage, stage);
        // The messages are taken after each purchase and appended, so the final comparison covers
        // their order as well as their number.
        for (const std::string& message : menu.Host().TakeNewMessages())
            sent.push_back(message);
    }
    EXPECT_THAT(sent, ElementsAre("305|0|0", "305|1|0", "305|2|0", "305|3|0", "305|4|0"));
    EXPECT_EQ(menu.Data().iCoin, 7);
    for (int stage = 2; stage <= 6; ++stage)
        EXPECT_EQ(menu.PictureOf("Stage_" + std::to_string(stage)), "UI/0_main/box_challenge_bt_socore")
            << stage;
    // The unlock view of a bought stage never comes back.
    ASSERT_TRUE(menu.Click("Stage_6"));
    EXPECT_TRUE(menu.Shown("StartPopupBg"));
}

TEST(MenuStage, AnUnlockOutsideTwoToSixDoesNothing) {
    Menu menu(WithCoins(1'000'000));
    for (int selected : {0, 1, 7, -3}) {
        // Written straight into the controller, because no tap leads to an unlock for these
        // values. With a million coins at hand, a lack of money cannot be the reason that nothing
        // happens.
        menu.Controller().CurrentSelectChallenge = selected;
        menu.Audio().ClearRecords();
        menu.Controller().OpenChallengStage();
        EXPECT_EQ(menu.Data().iCoin, 1'000'000) << selected;
        EXPECT_EQ(menu.Data().iOpenStage, 1) << selected;
        EXPECT_TRUE(menu.Audio().Plays().empty()) << "not even a sound";
    }
}

TEST(MenuStage, StageOneAlwaysShowsTheStartView) {
    MenuOptions options;
    options.setUp = [](hDataManager& d) {
        // By the usual rule, stage 0 + 1 = 1 would now be the next to buy and show its price.
        // Stage 1 must be exempt from that rule.
        d.iOpenStage = 0; // a damaged value
        d.iStageOneMaxScore = 87;
    };
    Menu menu(options);
    ASSERT_TRUE(menu.Click("Stage_1"));
    EXPECT_TRUE(menu.Shown("StartPopupBg"));
    EXPECT_FALSE(menu.Shown("UnLockPopupBg"));
    EXPECT_EQ(menu.TextOf("HighScoreText"), "87");
    EXPECT_EQ(menu.PictureOf("StartThemaImg"), "UI/0_main/challenge_popup_st1");
}

TEST(MenuStage, StartingAStageSetsTheFirstLevelAndCountsAroundTheSave) {
    MenuOptions options;
    options.setUp = [](hDataManager& d) {
        // Every field is given a value that differs from the one expected after the start, so a
        // field left untouched fails its check.
        d.iOpenStage = 4;
        d.iReviewCount = 12;
        d.iMainMenuTapCount = 5;
        d.iGoalCount = 9;
        d.iStageLevel = 3;
        d.fLeftTime = 11.0f;
        d.iPurposeScore = 120;
        d.fRimSpeed = 0.7f;
        d.bHighScoreNew = true;
        d.diaContinueCount = 4;
    };
    Menu menu(options);
    ASSERT_TRUE(menu.Click("Stage_4"));
    ASSERT_TRUE(menu.Click("StartBt"));
    // A reference, so the checks below read the live state after the click.
    const hDataManager& d = menu.Data();
    EXPECT_EQ(d.iStageKind, 4);
    EXPECT_EQ(d.iStageLevel, 1);
    EXPECT_EQ(d.fLeftTime, 40.0f);
    EXPECT_EQ(d.iPurposeScore, 30);
    EXPECT_EQ(d.fRimSpeed, 0.4f);
    EXPECT_EQ(d.iGoalCount, 0);
    EXPECT_FALSE(d.bHighScoreNew);
    EXPECT_EQ(d.iReviewCount, 13);
    // The count restarts at 1, not at 0, whatever it was before. The review and tap counts are
    // different: they carry on from their old values, 12 to 13 and 5 to 6.
    EXPECT_EQ(d.diaContinueCount, 1);
    EXPECT_EQ(d.iMainMenuTapCount, 6);
    EXPECT_THAT(menu.SaveFile(), HasSubstr("<ReviewCount>13</ReviewCount>")) << "counted before the save";
    EXPECT_FALSE(menu.Reacts("StartBt")) << "a second tap cannot start the level twice";
    // The click only requests the change of scene; it takes effect in the next frame, and the
    // scene number is that of the stage.
    menu.Frames(1);
    EXPECT_EQ(menu.engine->ActiveScene(), 4);
}

// Many starts in a row from one menu: the draws of the balls left out, over many seeds.
TEST(MenuStage, BallsLeftOutFollowTheBallUpgrade) {
    Menu menu;
    hDataManager& d = menu.Data();
    StageSelectManager& controller = menu.Controller();
    // The start method is called directly, so it does not matter that the start button goes dead
    // after one use. No frame runs in this test, so the menu stays the active scene through all
    // the starts.
    controller.CurrentSelectChallenge = 1;
    // Each level brings one ball back: three are left out at level 0, two at 1, one at 2 and none
    // from 3 on. Level 4 lies past the last upgrade and must act like 3.
    for (int upgrade = 0; upgrade <= 4; ++upgrade) {
        std::set<int> firsts, seconds;
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            SCOPED_TRACE(testing::Message() << "upgrade " << upgrade << " seed " << seed);
            // A fixed seed makes each draw repeatable, so a failure can be run again from the
            // level and seed in its trace.
            menu.engine->random().Seed(seed);
            d.iBallNumUP = upgrade;
            // Reset before every start, since a field that is not drawn keeps its old content and
            // could pass for a new draw. No ball has the number -1.
            d.iDestroyBallNum = d.iDestroyBallNum2 = d.iDestroyBallNum3 = -1; // "not drawn" marks
            controller.SelectStartStageBt();
            const int a = d.iDestroyBallNum, b = d.iDestroyBallNum2, c = d.iDestroyBallNum3;
            switch (upgrade) {
            case 0:
                EXPECT_TRUE(a >= 1 && a <= 7 && b >= 1 && b <= 7 && c >= 1 && c <= 7);
                EXPECT_TRUE(a != b && b != c && a != c);
                break;
            case 1:
                // With two balls left out, the first comes from 1 to 6 and only the second can be
                // 7. They must differ, or just one ball would be missing.
                EXPECT_TRUE(a >= 1 && a <= 6);
                EXPECT_TRUE(b >= 1 && b <= 7 && b != a);
                EXPECT_EQ(c, -1);
                break;
            case 2:
                EXPECT_TRUE(a >= 1 && a <= 6);
                EXPECT_EQ(b, -1);
                EXPECT_EQ(c, -1);
                break;
            default:
                EXPECT_EQ(a, -1);
                EXPECT_EQ(b, -1);
                EXPECT_EQ(c, -1);
            }
            // Collected over all 60 seeds. The range checks alone would also accept a draw that
            // always gives the same ball; the set sizes below show that every allowed number turns
            // up.
            firsts.insert(a);
            seconds.insert(b);
        }
        if (upgrade == 0)
            EXPECT_EQ(firsts.size(), 7u) << "every ball can be left out";
        if (upgrade == 1) {
            EXPECT_EQ(firsts.size(), 6u) << "the first of two never is ball 7";
            EXPECT_EQ(seconds.size(), 7u);
        }
    }
}

TEST(MenuStage, TheTotalOfBestScoresIsTakenWhenTheMenuOpens) {
    MenuOptions options;
    options.setUp = [](hDataManager& d) {
        d.iStageOneMaxScore = 10;
        d.iStageTwoMaxScore = 20;
        d.iStageThreeMaxScore = 30;
        d.iStageFourMaxScore = 40;
        d.iStageFiveMaxScore = 50;
        d.iStageSixMaxScore = 60;
    };
    Menu menu(options);
    // 10 + 20 + 30 + 40 + 50 + 60 = 210.
    EXPECT_EQ(menu.TextOf("ChallengeTotalScore"), "210");
    // A refreshed total would read 1,200.
    menu.Data().iStageOneMaxScore = 1000;
    menu.Frames(3);
    EXPECT_EQ(menu.TextOf("ChallengeTotalScore"), "210") << "not refreshed later";
}

TEST(MenuStage, ASignInRefreshesTheStageButtons) {
    Menu menu;
    // Set behind the menu's back, so the buttons still show the old state until the sign-in
    // message makes them read the data again.
    menu.Data().iOpenStage = 3; // a cloud save brought the stages of another device
    menu.Data().iStageThreeMaxScore = 44;
    const std::string out = menu.Console("host hNetworkMessage GoogleSignResult 1\ntext Stage_3_BestScore\n");
    EXPECT_THAT(Lines(out), ElementsAre("delivered=1", "Stage_3_BestScore text=44"));
    EXPECT_EQ(menu.PictureOf("Stage_3"), "UI/0_main/box_challenge_bt_socore");
    EXPECT_TRUE(menu.Shown("Stage_4_Price")) << "stage 4 is now the next to buy";
    EXPECT_TRUE(menu.Reacts("Stage_4")) << "the next to buy reacts at once";
    EXPECT_FALSE(menu.Reacts("Stage_5"));
}

// The cloud text of the current state with other stages open and a newer generation.
std::string CloudCopyWithOpenStages(const hDataManager& d, int openStage) {
    std::vector<std::string> fields;
    std::istringstream in(CloudSave::Compose(d));
    for (std::string field; std::getline(in, field, '|');)
        fields.push_back(field);
    // Position 4 holds the number of open stages; the caller checks after loading that the value
    // arrived there.
    fields[4] = std::to_string(openStage);
    fields[CloudSave::kSaveCountIndex] = std::to_string(std::stoll(fields[CloudSave::kSaveCountIndex]) + 1);
    std::string text;
    for (const std::string& field : fields)
        text += (text.empty() ? "" : "|") + field;
    return text;
}

// A cloud copy arriving while the unlock view of a stage is up: the stage buttons follow it at once,
// and an unlock never charges for a stage already open nor closes the stages above it.
TEST(MenuStage, ACloudCopyInTheMenuRefreshesTheButtonsAndAnUnlockNeverGoesBack) {
    struct Case {
        const char* name;
        int openBefore;
        int viewOf;    // the stage whose unlock view is up
        int cloudOpen; // stages the cloud copy has open
        int openAfter; // after tapping Unlock
    };
    const Case cases[] = {
        {"the cloud opened this stage and the next", 2, 3, 4, 4},
        {"the cloud opened this stage", 2, 3, 3, 3},
        {"the cloud opened every stage", 2, 3, 6, 6},
        {"the cloud has fewer stages: the view's stage is bought as before", 3, 4, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stage 3 costs 10,000, so 20,000 would cover a wrong charge, which then shows in the
        // balance. The last case really buys stage 4 and gets exactly its price of 50,000.
        const int64_t coins = c.cloudOpen < c.openBefore ? 50000 : 20000;
        Menu menu(WithCoins(coins, c.openBefore));
        ASSERT_TRUE(menu.Click("Stage_" + std::to_string(c.viewOf)));
        ASSERT_TRUE(menu.Shown("UnLockPopupBg"));
        // Loaded while the unlock view is still up, so the view now belongs to a stage whose state
        // may have changed underneath it.
        menu.Data().NativeLoadData(CloudCopyWithOpenStages(menu.Data(), c.cloudOpen));
        // Stops the case here if the copy was not taken over, since the checks that follow would
        // then test nothing.
        ASSERT_EQ(menu.Data().iOpenStage, c.cloudOpen);
        menu.Data().iCoin = coins; // the copy also brought its balance
        for (int stage = 3; stage <= 6; ++stage) {
            SCOPED_TRACE(stage);
            const std::string n = std::to_string(stage);
            // No frame has run since the load, so the buttons must already be up to date. With two
            // stages open in the cloud, stage 3 reacts and 4 to 6 do not, even though the unlock
            // view of stage 4 is showing.
            EXPECT_EQ(menu.Reacts("Stage_" + n), stage <= c.cloudOpen + 1);
            if (stage <= c.cloudOpen) {
                EXPECT_TRUE(menu.Shown("Stage_" + n + "_BestScore"));
                EXPECT_EQ(menu.PictureOf("Stage_" + n), "UI/0_main/box_challenge_bt_socore");
            } else if (stage == c.cloudOpen + 1) {
                EXPECT_TRUE(menu.Shown("Stage_" + n + "_Price"));
            }
        }
        // Throws away what came before the tap, so that the check for achievements sees only the
        // unlock.
        menu.Host().TakeNewMessages();
        ASSERT_TRUE(menu.Click("UnlockBt"));
        // If the stage is already open, the higher number from the cloud stays: 4 is not lowered
        // to 3. In the last case buying the view's stage takes the number from 2 straight to 4.
        EXPECT_EQ(menu.Data().iOpenStage, c.openAfter);
        EXPECT_EQ(menu.Data().iCoin, c.cloudOpen < c.openBefore ? coins - 50000 : coins);
        EXPECT_TRUE(menu.Shown("StartPopupBg")) << "the stage is open: its start view";
        EXPECT_FALSE(menu.Shown("UnLockPopupBg"));
        EXPECT_THAT(menu.SaveFile(), HasSubstr("<OpenStage>" + std::to_string(c.openAfter) + "</OpenStage>"));
        // The cases in which the cloud had already opened the stage: the tap sends no message and
        // leaves one line in the log instead.
        if (c.cloudOpen >= c.viewOf) {
            EXPECT_TRUE(menu.Host().TakeNewMessages().empty()) << "no achievement for a stage not bought";
            EXPECT_EQ(menu.LogLinesWith("OpenChallengStage: stage " + std::to_string(c.viewOf) +
                                        " is already open"),
                      1);
        }
    }
}

} // namespace
