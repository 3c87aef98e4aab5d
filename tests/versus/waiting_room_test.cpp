// The versus tab and the waiting room through the console: the stake check, the computer fallback's
// timing, cancelling, the prize label, the opponent reveal and the restart after a finished match.

#include "tests/versus/VersusFixture.h"
#include "versus/matchingOpp.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using versustest::Game;
using versustest::LinesWith;

// Opens the versus tab and enters a stage, as a finger would.
std::string EnterStage(int stage) {
    // Returns console text and runs nothing itself. Both commands end in a newline, so callers can
    // append further commands directly. The menu must be loaded first, since the script begins by
    // clicking its versus tab.
    return "click MultiWindowSwapBt\nclick Multi_" + std::to_string(stage) + "_Stage\n";
}

// One flag decides every expectation: with opensPanel the waiting panel opens, the stage is stored
// and a search starts; without it the shop is offered and neither of the other two happens.
struct StakeCase {
    const char* name;
    int64_t coins;
    bool opensPanel;
};

// Holds no state of its own; the test body builds a new Game for each parameter.
class StakeCheck : public ::testing::TestWithParam<StakeCase> {};

// The stake of stage 1 is 500, so 500 coins are just enough and 499 are one too few.
TEST_P(StakeCheck, StageOneNeedsExactlyItsStake) {
    const StakeCase& c = GetParam();
    Game game;
    // Starts from a stage number no button sets, so a 1 afterwards proves that the stage was
    // entered and a 0 that the refusal left it alone.
    game.Data().iStageKind = 0;
    game.LoadMenu();
    const std::string out = game.Console("set iCoin " + std::to_string(c.coins) + "\n" + EnterStage(1) +
                                         "frames 2\n"
                                         "active MultiWaitingPanel\n"
                                         "active GoShopPanel\n"
                                         "get iCoin\n"
                                         "get iStageKind\n");
    // at(0) throws when the console printed no such line, so missing output fails the test instead
    // of being read out of bounds.
    EXPECT_EQ(LinesWith(out, "MultiWaitingPanel active=").at(0),
              std::string("MultiWaitingPanel active=") + (c.opensPanel ? "true" : "false"));
    EXPECT_EQ(LinesWith(out, "GoShopPanel active=").at(0),
              std::string("GoShopPanel active=") + (c.opensPanel ? "false" : "true"));
    EXPECT_EQ(LinesWith(out, "iCoin=").at(0), "iCoin=" + std::to_string(c.coins))
        << "the stake waits for the start";
    EXPECT_EQ(LinesWith(out, "iStageKind=").at(0), c.opensPanel ? "iStageKind=1" : "iStageKind=0");
    EXPECT_EQ(game.opponent->searches, c.opensPanel ? 1 : 0) << "MSG_MULTIGAME starts the search";
    // Entering and being refused have different sounds. Only a lower bound is checked, so further
    // plays of the same sound do no harm.
    EXPECT_EQ(game.Audio().PlayCount(c.opensPanel ? "Audio/1" : "Audio/10") >= 1, true);
}

INSTANTIATE_TEST_SUITE_P(Coins, StakeCheck,
                         ::testing::Values(StakeCase{"Exactly500", 500, true},
                                           StakeCase{"Only499", 499, false}),
                         [](const ::testing::TestParamInfo<StakeCase>& info) {
                             // The name becomes part of the test's name, where GoogleTest accepts
                             // only letters, digits and underscores, and it must be unique within
                             // the suite.
                             return std::string(info.param.name);
                         });

// With no host answer: the computer opponent at 8 s, the match 1 s later with the stake taken, and
// the versus scene about a second after that.
TEST(WaitingRoom, ComputerFallbackTimeline) {
    Game game;
    game.LoadMenu();
    // The waits add up, and the comments give the running total since the stage was entered. The
    // probes bracket each event: 7.9 and 8.05 s around the computer opponent, 8.95 and 9.1 s
    // around the stake, 9.9 and 10.15 s around the scene change. Changing one wait shifts all the
    // later probes.
    const std::string out = game.Console("set iCoin 500\n" + EnterStage(1) +
                                         "seconds 7.9\n"
                                         "active OppName\n"
                                         "active SearchImg\n"
                                         "active MultiCancelBt\n"
                                         "seconds 0.15\n" // 8.05 s
                                         "active OppName\n"
                                         "active SearchImg\n"
                                         "active MultiCancelBt\n"
                                         "get bIsAI\n"
                                         "get iCoin\n"
                                         "seconds 0.9\n" // 8.95 s
                                         "get iCoin\n"
                                         "seconds 0.15\n" // 9.1 s
                                         "get iCoin\n"
                                         "scene\n"
                                         "seconds 0.8\n" // 9.9 s
                                         "scene\n"
                                         "seconds 0.25\n" // 10.15 s
                                         "scene\n");
    // LinesWith keeps the order of the output, so the first entry is the probe at 7.9 s and the
    // second the one at 8.05 s.
    EXPECT_EQ(LinesWith(out, "OppName active="),
              (std::vector<std::string>{"OppName active=false", "OppName active=true"}));
    EXPECT_EQ(LinesWith(out, "SearchImg active="),
              (std::vector<std::string>{"SearchImg active=true", "SearchImg active=false"}));
    EXPECT_EQ(LinesWith(out, "MultiCancelBt active="),
              (std::vector<std::string>{"MultiCancelBt active=true", "MultiCancelBt active=false"}));
    EXPECT_EQ(LinesWith(out, "bIsAI="), std::vector<std::string>{"bIsAI=True"});
    // Read at 8.05, 8.95 and 9.1 s: showing the opponent costs nothing yet, and the 500 coins go
    // only when the match is confirmed.
    EXPECT_EQ(LinesWith(out, "iCoin="), (std::vector<std::string>{"iCoin=500", "iCoin=500", "iCoin=0"}));
    // Read at 9.1, 9.9 and 10.15 s; 3 is the main menu and 5 the versus scene. The menu is still
    // there after the stake has been taken.
    EXPECT_EQ(LinesWith(out, "scene="), (std::vector<std::string>{"scene=3", "scene=3", "scene=5"}));
    EXPECT_EQ(game.Saved()->iCoin, 0) << "the stake is saved when taken";
    // The fallback takes over without calling the search off at the host.
    EXPECT_EQ(game.opponent->cancels, 0);
}

TEST(WaitingRoom, CancelAtSevenSecondsCallsTheSearchOff) {
    Game game;
    game.LoadMenu();
    // The cancel comes one second before the fallback is due. The 4 seconds after it reach 11 s,
    // past the opponent at 8 s, the stake at 9 s and the scene change at about 10 s, so any timer
    // left running would show in the values read.
    const std::string out = game.Console("set iCoin 500\n" + EnterStage(1) +
                                         "seconds 7\n"
                                         "click MultiCancelBt\n"
                                         "seconds 4\n"
                                         "active MultiWaitingPanel\n"
                                         "active OppName\n"
                                         "get bIsAI\n"
                                         "get sOppName\n"
                                         "get iCoin\n"
                                         "scene\n"
                                         "sent\n");
    // Exactly one cancel message goes to the host for the one click.
    EXPECT_EQ(LinesWith(out, "sent=503|0|0").size(), 1u);
    EXPECT_EQ(LinesWith(out, "MultiWaitingPanel active=").at(0), "MultiWaitingPanel active=false");
    EXPECT_EQ(LinesWith(out, "OppName active=").at(0), "OppName active=false");
    EXPECT_EQ(LinesWith(out, "bIsAI=").at(0), "bIsAI=False");
    // The line ends right after the equals sign because the name is still empty: no opponent was
    // made up.
    EXPECT_EQ(LinesWith(out, "sOppName=").at(0), "sOppName=");
    EXPECT_EQ(LinesWith(out, "iCoin=").at(0), "iCoin=500");
    EXPECT_EQ(LinesWith(out, "scene=").at(0), "scene=3");
}

// The back key cancels the search like the button; after the match is confirmed it no longer can,
// since the stake is already taken.
TEST(WaitingRoom, BackKeyCancelsOnlyBeforeTheMatchIsConfirmed) {
    Game game;
    game.LoadMenu();
    game.Console("set iCoin 500\n" + EnterStage(1) + "seconds 2\nkey back\nframes 2\n");
    EXPECT_FALSE(game.Shown("MultiWaitingPanel"));
    EXPECT_EQ(game.opponent->cancels, 1);

    // The second entry starts the waiting time afresh. 9.3 s lies between the confirmation at 9 s
    // and the scene change at about 10 s, the only stretch in which the panel is still open with
    // the stake already taken.
    game.Console(EnterStage(1) + "seconds 9.3\nkey back\nframes 2\n"); // the computer match is confirmed
    EXPECT_TRUE(game.Shown("MultiWaitingPanel"));
    // Still the one cancel from the first visit; the second back key sent none.
    EXPECT_EQ(game.opponent->cancels, 1);
    EXPECT_EQ(game.Data().iCoin, 0);
    // About 0.7 s of the wait remain, so 90 frames, 1.5 s, are ample. The match goes ahead despite
    // the back key.
    ASSERT_TRUE(game.FramesUntil([&] { return game.Scene() == 5; }, 90));
}

struct PrizeCase {
    int stage;
    bool event;
    const char* label;
};

// An event doubles the prize: stage 3 goes from 10,000 to 20,000. The label also needs its
// thousands separators, which the larger stages test with two commas.
TEST(WaitingRoom, PrizeLabelOfEveryStage) {
    const PrizeCase cases[] = {
        {1, false, "1,000"},   {2, false, "2,000"},     {3, false, "10,000"},
        {4, false, "100,000"}, {5, false, "1,000,000"}, {6, false, "10,000,000"},
        {1, true, "2,000"},    {3, true, "20,000"},     {6, true, "20,000,000"},
    };
    // All cases share one Game, so each must leave the waiting room before the next one enters;
    // the cancel at the end of the loop does that.
    Game game;
    game.LoadMenu();
    for (const PrizeCase& c : cases) {
        // Set before the stage is entered, because the label is read right after the entry.
        game.Data().bIsEventTime = c.event;
        game.Console("call StageSelectManager Multi_" + std::to_string(c.stage) + "_Stage\nframes 1\n");
        EXPECT_EQ(game.TextOf("MultiRewardText"), c.label) << "stage " << c.stage << " event " << c.event;
        game.Console("call StageSelectManager MultiCancelBt\nframes 1\n");
    }
}

// The opponent reveal from the host: picture file, flag, the name cut at 6 characters.
struct NameCase {
    const char* name;
    const char* shown;
};

// The waiting room cuts at 6 characters. "Sixsix" just fits, "Seven77" loses its last character,
// and the Korean name, 7 characters in 21 bytes, keeps 6 whole characters, which a cut by bytes
// would not.
TEST(WaitingRoom, RemoteOpponentRevealCutsTheNameAtSix) {
    const NameCase cases[] = {
        {"Sixsix", "Sixsix"}, {"Seven77", "Seven7..."}, {"김철수영희민준", "김철수영희민..."}};
    for (const NameCase& c : cases) {
        Game game;
        game.opponent->answersSearch = true;
        game.opponent->profile.name = c.name;
        game.LoadMenu();
        // 2.2 s is well before the 8-second fallback, so the opponent shown can only be the
        // host's.
        game.Console(EnterStage(2) + "seconds 2.2\n");
        EXPECT_EQ(game.TextOf("OppName"), c.shown);
        EXPECT_TRUE(game.Shown("OppName"));
        EXPECT_EQ(game.PictureOf("OppNation"), "UI/etc/middle/jp");
        EXPECT_TRUE(game.Shown("OppIcon"));
        EXPECT_EQ(game.PictureOf("OppIcon"), game.DataFile("/oppIcon.png")) << "decoded from the host's file";
        EXPECT_FALSE(game.Data().bOppIconLoad) << "the reveal takes the picture";
        // Once an opponent is revealed the search can no longer be cancelled from the panel.
        EXPECT_FALSE(game.Shown("MultiCancelBt"));
        EXPECT_FALSE(game.Data().bIsAI);
    }
}

TEST(WaitingRoom, ComputerOpponentGetsAStockPictureAndACountryFlag) {
    // The picture and the flag are drawn at random, so several seeds are tried; each draw must
    // stay within the permitted set.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        Game game({seed, versustest::SeasonedPlayer});
        game.LoadMenu();
        // Just after the fallback at 8 s and before the confirmation at 9 s, while the panel still
        // shows the opponent.
        game.Console(EnterStage(1) + "seconds 8.1\n");
        const std::string picture = game.PictureOf("OppIcon");
        const std::string prefix = "UI/etc/GoogleIcon/multi_matching_profile";
        // This has to be an ASSERT: substr below throws when the picture's name is shorter than
        // the prefix.
        ASSERT_EQ(picture.rfind(prefix, 0), 0u) << picture;
        const std::string digit = picture.substr(prefix.size());
        // Exactly one digit from 1 to 9 may follow the prefix, so a 0, a 10 or a missing number
        // fails.
        EXPECT_TRUE(digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9') << picture;
        const std::string flag = game.PictureOf("OppNation");
        EXPECT_TRUE(flag == "UI/etc/middle/us" || flag == "UI/etc/middle/gb" || flag == "UI/etc/middle/au" ||
                    flag == "UI/etc/middle/ca" || flag == "UI/etc/middle/none")
            << flag;
        EXPECT_EQ(game.TextOf("OppName"), game.Data().sOppName) << "every stock name fits in 6 characters";
    }
}

// The presence of the file alone decides whether the picture object is shown. Contents that cannot
// be decoded leave the object visible with the picture it has in the scene.
struct PictureFileCase {
    const char* name;
    const char* bytes; // nullptr: no file
    bool shown;
    bool decoded;
};

TEST(WaitingRoom, PlayerPictureFromTheDataFolder) {
    const PictureFileCase cases[] = {
        {"Missing", nullptr, false, false},
        {"Broken", "\x89PNG not really a picture", true, false},
    };
    for (const PictureFileCase& c : cases) {
        Game game;
        // The file must be in the data folder before the menu loads and the panel opens. A null
        // pointer stands for no file at all, which differs from an empty one.
        if (c.bytes)
            std::ofstream(game.DataFile("/myIconTxt.png"), std::ios::binary) << c.bytes;
        game.LoadMenu();
        game.Console(EnterStage(1) + "frames 2\n");
        EXPECT_EQ(game.Shown("MyIcon"), c.shown) << c.name;
        EXPECT_EQ(game.PictureOf("MyIcon"), "UI/etc/GoogleIcon/my_profile")
            << c.name << ": the scene's picture stays";
    }
    // The readable file needs its own Game with a new data folder, since copy_file throws when the
    // target already exists. One of the game's own pictures serves as the player's.
    Game game;
    std::filesystem::copy_file(game.engine->paths().assetsPath +
                                   "/UI/etc/GoogleIcon/multi_matching_profile5.png",
                               game.DataFile("/myIconTxt.png"));
    game.LoadMenu();
    game.Console(EnterStage(1) + "frames 2\n");
    EXPECT_TRUE(game.Shown("MyIcon"));
    EXPECT_EQ(game.PictureOf("MyIcon"), game.DataFile("/myIconTxt.png"));
    const dk::Image* image = game.Object("MyIcon")->GetComponent<dk::Image>();
    // Without a width above zero, an empty sprite would pass the size check below as 0 == 0.
    EXPECT_GT(image->sprite->width, 0);
    // Four bytes for each pixel, with no padding between rows.
    EXPECT_EQ(image->sprite->rgba.size(),
              static_cast<size_t>(image->sprite->width * image->sprite->height * 4));
}

// "zz" has the form of a country code but no flag. "../middle/kr" put after the flag folder would
// lead back to the existing kr picture, so getting none shows that the text itself is turned down,
// not merely that a file is missing.
TEST(WaitingRoom, PlayerFlagFallsBackToNone) {
    const std::pair<const char*, const char*> cases[] = {{"kr", "UI/etc/middle/kr"},
                                                         {"zz", "UI/etc/middle/none"},
                                                         {"", "UI/etc/middle/none"},
                                                         {"../middle/kr", "UI/etc/middle/none"},
                                                         {"/etc/passwd", "UI/etc/middle/none"}};
    for (const auto& [nation, picture] : cases) {
        Game game;
        game.Data().sNation = nation;
        game.LoadMenu();
        game.Console(EnterStage(1) + "frames 2\n");
        EXPECT_EQ(game.PictureOf("MyNationFlag"), picture) << nation;
    }
}

// The new-opponent button of a finished match: the menu searches the same stage again, or offers the
// shop when the coins no longer cover the stake.
TEST(WaitingRoom, RestartAfterAFinishedMatch) {
    // The stake of stage 3 is 5,000, so the two values lie on either side of the limit.
    for (const int64_t coins : {int64_t{5000}, int64_t{4999}}) {
        Game game;
        // The state a finished match leaves behind when a new opponent is wanted. Loading the menu
        // must act on it by itself; nothing is clicked here.
        game.Data().bMultiReStart = true;
        game.Data().iStageKind = 3;
        game.Data().iCoin = coins;
        game.LoadMenu();
        // The request is used up in both cases, even when the shop opens, so a later visit to the
        // menu does not start another search.
        EXPECT_FALSE(game.Data().bMultiReStart);
        EXPECT_EQ(game.Shown("MultiWaitingPanel"), coins >= 5000) << coins;
        EXPECT_EQ(game.Shown("GoShopPanel"), coins < 5000) << coins;
        if (coins >= 5000) {
            EXPECT_EQ(game.TextOf("MultiRewardText"), "10,000");
            // The restart also sets up the next match: 45 seconds on the clock and the rim's speed
            // at 0.5.
            EXPECT_FLOAT_EQ(game.Data().fLeftTime, 45.0f);
            EXPECT_FLOAT_EQ(game.Data().fRimSpeed, 0.5f);
        }
    }
}

// Showing the panel again after a cancel does not start a second search.
TEST(WaitingRoom, SecondVisitOfThePanelSetsNothingUpAgain) {
    Game game;
    game.LoadMenu();
    // The first visit ends well before the fallback. The second is read after one second, so
    // neither a computer opponent nor a confirmation can interfere.
    game.Console(EnterStage(1) + "seconds 1\nclick MultiCancelBt\n" + "click Multi_1_Stage\nseconds 1\n");
    EXPECT_TRUE(game.Shown("MultiWaitingPanel"));
    EXPECT_EQ(game.opponent->searches, 1);
    // The cancel hid the whole panel; on the second visit its button must be usable again, or the
    // player could not leave.
    EXPECT_TRUE(game.Shown("MultiCancelBt"));
}

} // namespace
