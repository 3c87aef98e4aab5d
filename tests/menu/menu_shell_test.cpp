// The menu shell: the reports of every menu start, the front tab, the review prompt, the back key,
// the side menus, the host-bound buttons, more games, sound, and the small displays.

#include "menu/SideSlide.h"
#include "platform/ui/RectTransform.h"
#include "tests/menu/MenuFixture.h"
#include "text/Messages.h"

#include <gmock/gmock.h>

namespace {

using menutest::Lines;
using menutest::Menu;
using menutest::MenuOptions;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// The messages of a menu start, as the host receives them.
std::vector<std::string> StartReports(const std::function<void(hDataManager&)>& setUp) {
    // The Menu constructor already goes through one menu start, so its traffic is cleared and the
    // second start from Load is the one returned. Setting iMaxCoin equal to iCoin keeps the coin
    // balance from counting as a new best. setUp runs after that, so a caller could still override
    // it.
    MenuOptions options;
    options.setUp = [&](hDataManager& d) {
        d.iMaxCoin = d.iCoin;
        setUp(d);
    };
    Menu menu(options);
    menu.Host().Clear();
    menu.Load();
    return menu.Host().Messages();
}

// The cases sit on the edges of the thresholds. 305|5 appears from 100 clean shots and gives way
// to 305|6 at 1000. 305|8 needs one win, 305|9 more than 50 (absent at 50, present at 51) and
// 305|10 more than 100. 305|7 and 305|11 are sent in each case and carry the running clean shot
// and win counts instead of 0.
TEST(MenuShell, EveryMenuStartReportsScoresAndAchievements) {
    struct Case {
        int cleanShots, wins;
        std::vector<std::string> achievements; // after the three leaderboards
    };
    const Case cases[] = {
        {0, 0, {"305|7|0", "305|11|0"}},
        {99, 50, {"305|7|99", "305|8|0", "305|11|50"}},
        {100, 51, {"305|5|0", "305|7|100", "305|8|0", "305|9|0", "305|11|51"}},
        {999, 100, {"305|5|0", "305|7|999", "305|8|0", "305|9|0", "305|11|100"}},
        {1000, 101, {"305|6|0", "305|7|1000", "305|8|0", "305|9|0", "305|10|0", "305|11|101"}},
        {1500, 1, {"305|6|0", "305|7|1500", "305|8|0", "305|11|1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cleanShots << " clean shots, " << c.wins << " wins");
        // The 66 is the sum of the two stage bests set in the callback below, 60 + 6. The clean
        // shot and win totals follow in their own messages.
        std::vector<std::string> expected = {"304|66|0", "303|" + std::to_string(c.cleanShots) + "|0",
                                             "302|" + std::to_string(c.wins) + "|0"};
        expected.insert(expected.end(), c.achievements.begin(), c.achievements.end());
        // ElementsAreArray compares order as well as content, so reordering the reports of the
        // menu start fails here even when the same messages are sent.
        EXPECT_THAT(StartReports([&](hDataManager& d) {
                        d.iToTalCleanShot = c.cleanShots;
                        d.iMultiPlayWinCount = c.wins;
                        d.iStageOneMaxScore = 60;
                        d.iStageSixMaxScore = 6;
                    }),
                    ElementsAreArray(expected));
    }
}

TEST(MenuShell, AHigherCoinBalanceGoesToTheCoinLeaderboardOnce) {
    MenuOptions options;
    options.setUp = [](hDataManager& d) {
        // This is more than 32 bits can hold: narrowed to an unsigned 32-bit value it would become
        // 705032704. The checks on the report, the field and the save file therefore cover the
        // full width on each path.
        d.iCoin = 5'000'000'000;
        d.iMaxCoin = 300;
    };
    Menu menu(options);
    // This reads the whole call history, which the test does not clear. A repeated report would
    // therefore show as a second element in the later check.
    auto leaderboard = [&] {
        std::vector<std::string> totals;
        for (const dk::HostCall& call : menu.Host().Calls())
            if (call.method == dk::host_method::kGetGoldLeaderboard)
                totals.push_back(call.text);
        return totals;
    };
    EXPECT_THAT(leaderboard(), ElementsAre("5000000000"));
    EXPECT_EQ(menu.Data().iMaxCoin, 5'000'000'000);
    EXPECT_THAT(menu.SaveFile(), HasSubstr("<maxCoin>5000000000</maxCoin>"));

    // 4000000000 is still far above the initial best of 300, so staying silent here depends on the
    // first start having raised iMaxCoin to 5000000000.
    menu.Data().iCoin = 4'000'000'000; // spent some: below the best
    // Taken after the balance was lowered in memory, so a save during the next load that wrote the
    // new balance would make the two texts differ.
    const std::string saved = menu.SaveFile();
    menu.Load();
    EXPECT_THAT(leaderboard(), ElementsAre("5000000000")) << "no second report";
    EXPECT_EQ(menu.SaveFile(), saved) << "and no save";
}

// iReviewCount is both the play counter and the record of the answers. The first prompt comes at 3
// and refusing it moves the count to 50. The second comes at 53, three plays later, and refusing
// that moves it to 200, where no prompt appears. Accepting goes straight to 200 from either stage.
TEST(MenuShell, TheReviewPromptComesAtMostTwice) {
    Menu menu; // the first visit of this run
    hDataManager& d = menu.Data();
    struct Visit {
        int32_t plays;
        bool prompt;
    };
    // Set after construction because the first visit does not prompt; the Load below is the second
    // visit, the earliest one that can.
    d.iReviewCount = 3;
    menu.Load();
    EXPECT_TRUE(menu.Shown("ReviewPanel")) << "second visit, 3 plays";
    menu.Frames(1);
    EXPECT_EQ(menu.TextOf("ReviewPanelText"),
              "Are you enjoying so far?\nWe ask for your valuable evaluation. ");
    menu.Audio().ClearRecords();
    ASSERT_TRUE(menu.Click("ReviewPanelNoBt"));
    EXPECT_EQ(d.iReviewCount, 50);
    EXPECT_THAT(menu.SaveFile(), HasSubstr("<ReviewCount>50</ReviewCount>"));
    EXPECT_TRUE(menu.Audio().Plays().empty()) << "refusing plays no sound";
    // 50 is the value the refusal left behind. 53 has to come last, since the click after the loop
    // needs the prompt it opens.
    for (const Visit v : {Visit{50, false}, Visit{52, false}, Visit{53, true}}) {
        d.iReviewCount = v.plays;
        menu.Load();
        EXPECT_EQ(menu.Shown("ReviewPanel"), v.prompt) << v.plays;
    }
    ASSERT_TRUE(menu.Click("ReviewPanelNoBt"));
    EXPECT_EQ(d.iReviewCount, 200);
    menu.Load();
    EXPECT_FALSE(menu.Shown("ReviewPanel"));

    // Putting the count back to 20 reopens the first stage, so this shows that accepting skips the
    // second prompt: the count goes from 20 to 200 and not to 50.
    d.iReviewCount = 20;
    menu.Load();
    // The load has just sent its score and achievement reports. They are drained so that the check
    // below sees only what the Yes button sends.
    menu.Host().TakeNewMessages();
    ASSERT_TRUE(menu.Click("ReviewPanelYesBt"));
    EXPECT_EQ(d.iReviewCount, 200);
    EXPECT_FALSE(menu.Shown("ReviewPanel"));
    EXPECT_THAT(menu.Host().TakeNewMessages(), ElementsAre("106|0|0"));
}

TEST(MenuShell, TheFirstVisitOfARunNeverPrompts) {
    // 3, 20 and 53 do prompt on a later visit in the test above, so what holds the prompt back
    // here is the visit and not the count.
    for (int32_t plays : {3, 20, 49, 53, 99}) {
        MenuOptions options;
        options.setUp = [=](hDataManager& d) { d.iReviewCount = plays; };
        Menu menu(options);
        EXPECT_FALSE(menu.Shown("ReviewPanel")) << plays;
        EXPECT_TRUE(menu.Data().bIsFirstStart);
    }
}

TEST(MenuShell, TheFrontTabIsTheStageTabUntilTheThirdStartThenEitherOne) {
    for (int taps : {2, 3}) {
        // With three taps the front tab depends on the seed, so one start proves nothing. Across
        // twelve fixed seeds both tabs must turn up at least once, while with two taps the versus
        // tab must not turn up at all. Fixed seeds keep the result repeatable.
        int versusFront = 0;
        constexpr int kVisits = 12;
        for (uint32_t seed = 1; seed <= kVisits; ++seed) {
            SCOPED_TRACE(testing::Message() << taps << " taps, seed " << seed);
            MenuOptions options;
            options.seed = seed;
            options.setUp = [=](hDataManager& d) {
                d.iMainMenuTapCount = taps;
                d.iEventEnd_hour = menutest::kNoon.hour; // an event runs ten more minutes, as the load found
                d.iEventEnd_Year = menutest::kNoon.year;
                d.iEventEnd_Month = menutest::kNoon.month;
                d.iEventEnd_Day = menutest::kNoon.day;
                d.iEventEnd_min = 10;
                d.bIsEventTime = true;
            };
            Menu menu(options);
            const bool stage = menu.Shown("ChallengeTap");
            // Comparing the two flags for inequality rejects both tabs showing as well as neither
            // showing.
            EXPECT_NE(stage, menu.Shown("MultiPlayTap")) << "exactly one tab in front";
            EXPECT_TRUE(menu.Shown("EventTimeImgs")) << "the event sign shows on either tab";
            EXPECT_EQ(menu.Controller().CurrentSelectChallenge, 0);
            versusFront += stage ? 0 : 1;
        }
        if (taps < 3)
            EXPECT_EQ(versusFront, 0) << taps;
        else
            EXPECT_TRUE(versusFront > 0 && versusFront < kVisits) << taps << ": " << versusFront;
    }
}

TEST(MenuShell, BackClosesEverythingOpenAtOnceOrAsksToQuit) {
    Menu menu;
    ASSERT_TRUE(menu.Click("SideLeftBt"));
    menu.Frames(30);
    // The shop slides the side menu out; a back press during the slide closes the shop and finds the
    // side menu still open (its slide out goes on).
    menu.Controller().ShopOpen(1);
    ASSERT_TRUE(menu.Shown("ShopBlackPanel"));
    // The slide out needs frames to run and none has passed since ShopOpen, so the side menu's
    // panel is still active when back is pressed.
    ASSERT_TRUE(menu.Shown("GoogleSlidePanel"));
    menu.Audio().ClearRecords();
    menu.PressBack();
    EXPECT_FALSE(menu.Shown("ShopBlackPanel"));
    EXPECT_FALSE(menu.Shown("QuitPopupPanel")) << "something was open: no quit popup";
    EXPECT_EQ(menu.Audio().PlayCount("Audio/1"), 2) << "the shop's and the side menu's handlers";
    menu.Frames(30);
    EXPECT_FALSE(menu.Shown("GoogleSlidePanel"));

    // Several panels of the list close on one press, each with its own handler.
    ASSERT_TRUE(menu.Click("SideRightBt"));
    menu.Frames(30);
    menu.Controller().ShowRewardPanel();
    for (const char* panel : {"ShopBlackPanel", "ChallengePopupPanel", "GoShopPanel", "ReviewPanel"})
        menu.Object(panel)->SetActive(true);
    // Any value other than 50 would do: the later check for 50 must be caused by the back press
    // going through the refusal path of the review popup.
    menu.Data().iReviewCount = 5;
    menu.PressBack();
    for (const char* panel :
         {"RewardPanel", "ShopBlackPanel", "ChallengePopupPanel", "GoShopPanel", "ReviewPanel"})
        EXPECT_FALSE(menu.Shown(panel)) << panel;
    EXPECT_EQ(menu.Data().iReviewCount, 50) << "the review popup closes as refused";
    // The popups are gone right after the press, but the options menu has to slide out before its
    // panel is hidden, hence the frames before the next check.
    menu.Frames(30);
    EXPECT_FALSE(menu.Shown("OptionSlidePanel"));
    EXPECT_FALSE(menu.Shown("QuitPopupPanel"));

    menu.Audio().ClearRecords();
    menu.PressBack();
    EXPECT_TRUE(menu.Shown("QuitPopupPanel")) << "nothing open: the quit popup";
    EXPECT_EQ(menu.Audio().PlayCount("Audio/10"), 1);
    menu.Frames(1);
    EXPECT_EQ(menu.TextOf("QuitPopupPanelText"), "Are you sure you want to close the game?");
    menu.PressBack();
    EXPECT_FALSE(menu.Shown("QuitPopupPanel")) << "back closes it again";
    // The previous press closed the quit popup, so this one opens it again to give the Yes button
    // something to be clicked on.
    menu.PressBack();
    ASSERT_TRUE(menu.Click("QuitPopupPanelYesBt"));
    EXPECT_TRUE(menu.engine->app().QuitRequested());
}

TEST(MenuShell, BackDoesNotAskToQuitOverTheRewardPopup) {
    Menu menu;
    // This is a different panel from RewardPanel, which back does close in the test above. Here
    // the press has to be swallowed: the popup stays and the quit question does not come up over
    // it.
    menu.Object("RewardGiftPanel")->SetActive(true);
    menu.PressBack();
    EXPECT_FALSE(menu.Shown("QuitPopupPanel"));
    EXPECT_TRUE(menu.Shown("RewardGiftPanel")) << "collected only with its button";
}

// Gives the x offset from the object's anchor, not a screen position. The object must exist and
// have a RectTransform, because both results are used without a check.
float X(Menu& menu, const std::string& name) {
    return menu.Object(name)->GetComponent<dk::RectTransform>()->AnchoredPosition().x;
}

// In both slides state is the direction of travel along x: 1 while x grows, -1 while it shrinks, 0
// at rest. The two menus sit on opposite sides, so opening is 1 for the left one and -1 for the
// right one.
TEST(MenuShell, SideMenusSlideToFixedEndsAndIgnoreSecondPresses) {
    Menu menu;
    // Left: in from -0.34 x 720 px to half its width + 50, out to -0.34 x 720.
    ASSERT_TRUE(menu.Click("SideLeftBt"));
    menu.Frames(1);
    GoogleSlide& left = *menu.engine->FindObjectOfType<GoogleSlide>();
    EXPECT_EQ(left.winSizeX, 720.0f);
    EXPECT_TRUE(left.isMove);
    EXPECT_EQ(left.state, 1);
    const float start = X(menu, "GoogleSlide");
    // One frame at 60 per second moves 1800 / 60 = 30 px, so the first position is 200 - 244.8 +
    // 30 = -14.8.
    EXPECT_NEAR(start, 200.0f - 0.34f * 720.0f + 1800.0f / 60.0f, 1e-3);
    // This press also starts the right menu's own slide in. The check further down that
    // OptionSlide rests at -150 relies on it, as nothing else opens that menu before then.
    ASSERT_TRUE(menu.Click("SideRightBt")); // a press on the other menu does not stop this slide
    menu.Controller().GoogleSlideAppear();  // mid-slide: the slide out is ignored, so is the slide in
    menu.Frames(30);
    // Compared exactly because the slide must stop on its end value. From -14.8 in steps of 30 it
    // would otherwise pass 200 and reach 225.2.
    EXPECT_EQ(X(menu, "GoogleSlide"), 200.0f);
    EXPECT_EQ(left.state, 0);
    EXPECT_FALSE(left.isMove);
    EXPECT_TRUE(menu.Shown("SlideGoogleCloseBt"));

    ASSERT_TRUE(menu.Click("SideLeftBt")); // while in: closes first, so it slides out
    EXPECT_EQ(left.state, -1);
    EXPECT_FALSE(menu.Shown("SlideGoogleCloseBt"));
    menu.Frames(30);
    EXPECT_NEAR(X(menu, "GoogleSlide"), -0.34f * 720.0f, 1e-3);
    EXPECT_FALSE(menu.Shown("GoogleSlidePanel"));

    // Right: width scale 720 / 720 px x 720; rests at minus half its picture's width.
    OptionSlide& right = *menu.engine->FindObjectOfType<OptionSlide>();
    EXPECT_EQ(right.winSizeX, 720.0f);
    EXPECT_EQ(X(menu, "OptionSlide"), -150.0f);
    ASSERT_TRUE(menu.Click("SlideOptionCloseBt"));
    EXPECT_EQ(right.state, 1);
    menu.Frames(30);
    EXPECT_EQ(X(menu, "OptionSlide"), 150.0f);
    EXPECT_FALSE(menu.Shown("OptionSlidePanel"));
    ASSERT_TRUE(menu.Click("SideRightBt"));
    // The second press must not turn the slide round or start a close: state stays -1 and the menu
    // still comes to rest at -150 with its panel shown.
    ASSERT_TRUE(menu.Click("SideRightBt")); // twice within one slide
    EXPECT_EQ(right.state, -1);
    menu.Frames(30);
    EXPECT_EQ(X(menu, "OptionSlide"), -150.0f);
    EXPECT_TRUE(menu.Shown("OptionSlidePanel"));
}

TEST(MenuShell, TheVersusShortcutIsOnlyLiveOnTheStageTab) {
    Menu menu;
    ASSERT_TRUE(menu.Click("SideLeftBt"));
    EXPECT_EQ(menu.Object("SlideMultiBt")->GetComponent<dk::Image>()->color, glm::vec4(1.0f));
    EXPECT_TRUE(menu.Reacts("SlideMultiBt"));
    menu.Object("ChallengeTap")->SetActive(false); // the versus tab in front
    ASSERT_TRUE(menu.Click("SideLeftBt"));
    menu.Frames(30);
    // The shortcut is judged after another opening call, made once the frames have let any slide
    // end, since a call during a slide is ignored.
    menu.Controller().GoogleSlideAppear();
    EXPECT_EQ(menu.Object("SlideMultiBt")->GetComponent<dk::Image>()->color,
              glm::vec4(0.4f, 0.4f, 0.4f, 1.0f));
    // The grey tint is only the look; this checks separately that the button no longer answers a
    // press.
    EXPECT_FALSE(menu.Reacts("SlideMultiBt"));
}

TEST(MenuShell, TheOptionsMenuShowsOneSocialButtonAndTheVersion) {
    for (bool youtube : {true, false}) {
        MenuOptions options;
        options.setUp = [=](hDataManager& d) { d.bIsYoutube = !youtube; }; // the menu start flips it
        Menu menu(options);
        EXPECT_EQ(menu.Data().bIsYoutube, youtube);
        ASSERT_TRUE(menu.Click("SideRightBt"));
        EXPECT_EQ(menu.Shown("SlideYoutubeBt"), youtube);
        EXPECT_EQ(menu.Shown("SlideFacebookBt"), !youtube);
        EXPECT_FALSE(menu.Shown("SlideGdprBt")) << "no consent region before a consent update";
        // The two names differ only in the case of the first letter, and both captions have to
        // show the version.
        EXPECT_EQ(menu.TextOf("versionText"), "v 1.0.0");
        EXPECT_EQ(menu.TextOf("VersionText"), "v 1.0.0");
    }
}

TEST(MenuShell, HostButtonsSendTheirMessages) {
    struct Case {
        const char* button;
        const char* message;
        bool korean;
    };
    // The middle field carries an argument for some buttons. Facebook sends the language code, 12
    // as set below, and help sends 1 when the kit reports Korean and 0 otherwise.
    const Case cases[] = {
        {"SlideYoutubeBt", "102|0|0", false},     {"SlideFacebookBt", "101|12|0", false},
        {"GooSignBt", "104|0|0", false},          {"SlideAchieveBt", "107|0|0", false},
        {"SlideLeaderBoardBt", "108|0|0", false}, {"SlideShareBt", "112|0|0", false},
        {"SlideReviewBt", "106|0|0", false},      {"SlideHelpBt", "111|0|0", false},
        {"SlideHelpBt", "111|1|0", true},         {"SlideMoreBt", "115|0|0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        MenuOptions options;
        options.setUp = [](hDataManager& d) { d.iLanguageCode = 12; };
        Menu menu(options);
        // Set after the menu has started, so the help button has to read the flag when it is
        // pressed and not at the start.
        menu.kit->korean = c.korean;
        menu.Object(c.button)->SetActive(true); // the social buttons take turns; show the one asked for
        // Some of the buttons live in the left menu and some in the right one. Activating both
        // panels directly makes each button clickable without waiting for a slide.
        menu.Object("GoogleSlidePanel")->SetActive(true);
        menu.Object("OptionSlidePanel")->SetActive(true);
        menu.Audio().ClearRecords();
        ASSERT_TRUE(menu.Click(c.button));
        EXPECT_THAT(menu.Host().TakeNewMessages(), ElementsAre(c.message));
        EXPECT_EQ(menu.Audio().PlayCount("Audio/1"), 1);
    }
}

TEST(MenuShell, MoreGamesOpensTheKitsPageAndComesBackToTheMenu) {
    Menu menu;
    // With this set the kit shows its own page and the host hears nothing. The SlideMoreBt case
    // above leaves it alone and expects 115|0|0 instead.
    menu.kit->moreViewOk = true;
    menu.Controller().MoreGameCall();
    EXPECT_EQ(menu.kit->moreGamesShown, 1);
    EXPECT_TRUE(menu.Host().TakeNewMessages().empty());
    // Counted before the page closes, so the check asks for exactly one further scene load however
    // many the fixture needed to start.
    const long long loads = menu.engine->SceneLoadCount();
    menu.kit->CloseMoreGames();
    menu.Frames(2);
    EXPECT_EQ(menu.engine->SceneLoadCount(), loads + 1);
    EXPECT_EQ(menu.engine->ActiveScene(), 3);
}

TEST(MenuShell, TheSoundSwitchTogglesSavesAndRestartsTheMusic) {
    Menu menu;
    EXPECT_TRUE(menu.Audio().IsClipPlaying("Audio/menu")) << "the menu music starts with the menu";
    EXPECT_EQ(menu.PictureOf("SoundOnOffBt"), "UI/4_sidemenu/side_bt_soundon");
    ASSERT_TRUE(menu.Click("SideRightBt"));
    // Dropping the sounds of opening the side menu makes the empty list below speak for the switch
    // alone.
    menu.Audio().ClearRecords();
    ASSERT_TRUE(menu.Click("SoundOnOffBt"));
    EXPECT_FALSE(menu.Data().bIsSound);
    EXPECT_EQ(menu.PictureOf("SoundOnOffBt"), "UI/4_sidemenu/side_bt_soundoff");
    EXPECT_THAT(menu.SaveFile(), HasSubstr("<isSound>False</isSound>"));
    EXPECT_TRUE(menu.Audio().Plays().empty()) << "no click sound";
    // Share plays Audio/1 in the host button test, so its silence here comes from the sound
    // setting and not from the button.
    ASSERT_TRUE(menu.Click("SlideShareBt"));
    EXPECT_EQ(menu.Audio().PlayCount("Audio/1"), 0) << "clicks are silent while sound is off";
    ASSERT_TRUE(menu.Click("SoundOnOffBt"));
    EXPECT_TRUE(menu.Data().bIsSound);
    EXPECT_EQ(menu.PictureOf("SoundOnOffBt"), "UI/4_sidemenu/side_bt_soundon");
    EXPECT_THAT(menu.SaveFile(), HasSubstr("<isSound>True</isSound>"));
    EXPECT_TRUE(menu.Audio().IsClipPlaying("Audio/menu"));

    // A separate menu covers starting with sound already off, where the music must not begin and
    // the icon must be right without a press.
    MenuOptions quiet;
    quiet.setUp = [](hDataManager& d) { d.bIsSound = false; };
    Menu silent(quiet);
    EXPECT_FALSE(silent.Audio().IsClipPlaying("Audio/menu"));
    EXPECT_EQ(silent.PictureOf("SoundOnOffBt"), "UI/4_sidemenu/side_bt_soundoff");
}

TEST(MenuShell, WinRateAndSignInShowTheState) {
    struct Case {
        int32_t wins, total;
        const char* shown;
    };
    // The rate is shown in whole percent: 1 of 7 is 14.28 and reads 14%. A total of zero or below
    // cannot be divided by sensibly and shows 100%, while 0 wins out of 5 is a real 0%.
    for (const Case c : {Case{0, 0, "100%"}, Case{1, 3, "33%"}, Case{2, 2, "100%"}, Case{1, 7, "14%"},
                         Case{0, 5, "0%"}, Case{3, -1, "100%"}}) {
        MenuOptions options;
        options.setUp = [=](hDataManager& d) {
            d.iMultiPlayWinCount = c.wins;
            d.iMultiTotalCount = c.total;
        };
        Menu menu(options);
        ASSERT_TRUE(menu.Click("SideLeftBt"));
        menu.Frames(1);
        EXPECT_EQ(menu.TextOf("MainWinRate"), c.shown) << c.wins << " of " << c.total;
    }
    Menu menu;
    ASSERT_TRUE(menu.Click("SideLeftBt"));
    menu.Frames(1);
    EXPECT_TRUE(menu.Shown("GooSignInImg"));
    EXPECT_FALSE(menu.Shown("GooSignOutImg"));
    // The sign-in result arrives as a message from the host after the menu is already open, so the
    // pictures have to change in place.
    menu.Console("host hNetworkMessage GoogleSignResult 1\n");
    menu.Frames(1);
    EXPECT_FALSE(menu.Shown("GooSignInImg"));
    EXPECT_TRUE(menu.Shown("GooSignOutImg"));
    // The button's target graphic has to follow the swap, otherwise its press and disable tints
    // would go to the hidden picture.
    EXPECT_EQ(menu.Object("GooSignBt")->GetComponent<dk::Button>()->targetGraphic,
              menu.Object("GooSignOutImg")->GetComponent<dk::Graphic>());
}

// The menu's questions, captions and video button in a language outside the table keep what the scene
// gives them, which is English; a language of the table still writes its own.
TEST(MenuShell, ALanguageOutsideTheTableLeavesTheScenesEnglishInPlace) {
    struct Shown {
        const char* text;
        std::string english;
        std::string spanish;
    };
    // The Spanish column is read from the language tables at index 4, so rewording a translation
    // does not break the test. The English column is spelled out because it comes from the scene,
    // down to the trailing space of the review text.
    const std::vector<Shown> texts = {
        {"QuitPopupPanelText", "Are you sure you want to close the game?", std::string(lang::kQuitText[4])},
        {"ReviewPanelText", "Are you enjoying so far?\nWe ask for your valuable evaluation. ",
         std::string(lang::kReviewText[4])},
        {"GoShopText", "Not enough Coin.\nWould you like to go and purchase Coin?",
         std::string(lang::kLackGoldText[4])},
        {"BallsUpText", "Increases number of balls", std::string(lang::kBallUpText[4])},
        {"SizeupUpText", "Increases rim size", std::string(lang::kSizeUpText[4])},
        {"BonusUpText", "Increases rewards", std::string(lang::kBonusText[4])},
    };
    // 16 and -1 fall outside the table on either side and must not be used as an index. 4 is the
    // control that shows the texts do get replaced when the language is known.
    for (int language : {16, -1, 4}) {
        SCOPED_TRACE(language);
        MenuOptions options;
        options.setUp = [=](hDataManager& d) { d.iLanguageCode = language; };
        Menu menu(options);
        // The three upgrade captions are in the shop, so it has to be open before their texts are
        // compared.
        ASSERT_TRUE(menu.Click("ShopBt")); // the upgrade tab
        for (const char* panel : {"QuitPopupPanel", "ReviewPanel", "GoShopPanel"})
            menu.Object(panel)->SetActive(true);
        // The panels were switched on directly, so a frame has to run before their captions are
        // read.
        menu.Frames(1);
        for (const Shown& t : texts)
            EXPECT_EQ(menu.TextOf(t.text), language == 4 ? t.spanish : t.english) << t.text;
        EXPECT_EQ(menu.PictureOf("RewardADBt_Main"),
                  std::string("UI/2_result/RewardAD/ad_reward_result_") + (language == 4 ? "es" : "en"));
    }
}

} // namespace
