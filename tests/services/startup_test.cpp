// The start-up from the intro to the main menu: console scenarios through the terms agreement,
// consent and the more-games page, the order of the gates, advertising only after consent, and the
// real binary's headless run on a fresh data folder.

#include "platform/ads/FakeAdSdk.h"
#include "platform/consent/FakeConsentSdk.h"
#include "platform/kit/DesktopKit.h"
#include "platform/kit/FakeKit.h"
#include "platform/store/FakeStore.h"
#include "services/IntroScene.h"
#include "services/KessaManager.h"
#include "services/SCENENUM.h"
#include "tests/services/startup_world.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Lines = std::vector<std::string>;
using startuptest::World;

// The desktop kit with a more-games page, so the page gate is open unless the terms were asked.
std::shared_ptr<dk::DesktopKit> KitWithPage(dk::Engine& engine) {
    // The page address is the one setting changed here; the rest of the kit keeps its defaults.
    dk::DesktopKitSettings settings;
    settings.moreGamesUrl = "https://games.example/more";
    return std::make_shared<dk::DesktopKit>(engine, settings);
}

class StartupConsole : public ::testing::Test {
protected:
    // withPage: the kit offers its more-games page.
    World MakeWorld(bool withPage) {
        // The function outlives this call and runs again at every Restart, so withPage is captured
        // by value. Capturing this lets it store the new engine's fake in ads.
        return World([this, withPage](dk::Engine& e) {
            ads = std::make_shared<dk::FakeAdSdk>();
            dk::InstallAdSdk(e, ads);
            if (withPage)
                dk::InstallServiceKit(e, KitWithPage(e));
        });
    }
    // Replaced whenever an engine is made, so initializeCalls counts for the current engine and
    // starts at zero after a Restart.
    std::shared_ptr<dk::FakeAdSdk> ads;
};

TEST_F(StartupConsole, LanguageOneAgreesAfterTheIntroPauseThenConsentAndMenuWithoutMoreGames) {
    World world = MakeWorld(true);
    // The language is set while the intro is still waiting, because the terms gate reads it when
    // the pause ends. At 1.4 s the intro is still the active scene.
    EXPECT_EQ(world.Console("scene 0\nset iLanguageCode 1\nseconds 1.4\nscene"), Lines{"scene=0"});
    // Together with the 1.4 s before, this makes 1.6 s, which is past the pause, so the terms
    // scene is up with its accept button.
    EXPECT_EQ(world.Console("seconds 0.2\nscene\nactive AgreeAccept"),
              (Lines{"scene=1", "AgreeAccept active=true"}));
    EXPECT_EQ(ads->initializeCalls, 0);

    // The more-games scene is skipped although the kit has a page, because the terms were asked in
    // this start.
    EXPECT_EQ(world.Console("click AgreeAccept\nframes 6\nscene\nget bIsAgree"),
              (Lines{"scene=3", "bIsAgree=True"}));
    EXPECT_EQ(ads->initializeCalls, 1);
    EXPECT_EQ(world.Scenes(), (std::vector<int>{Scene_Intro, Scene_Agree, Scene_MainMenu}));

    // Saved: the next start with the same language skips the terms and opens the more-games page.
    world.Restart();
    // With acceptance loaded from the save file the terms are not asked, and that is what opens
    // the page gate this time.
    EXPECT_EQ(world.Console("scene 0\nset iLanguageCode 1\nseconds 2\nscene\nget bIsAgree"),
              (Lines{"scene=2", "bIsAgree=True"}));
}

TEST_F(StartupConsole, RefusingTheTermsQuitsWithoutSavingOrAdvertising) {
    World world = MakeWorld(true);
    world.Console("scene 0\nset iLanguageCode 1\nseconds 1.6");
    // The app closes: the script ends at the refusal, and what follows it does not run.
    EXPECT_EQ(world.Console("scene\nclick AgreeRefuse\nframes 3\nget bIsAgree"),
              (Lines{"scene=1", "quit_requested=true"}));
    // Read from the game data directly, since the script ended before its own get command could
    // run.
    EXPECT_FALSE(world.Data().bIsAgree);
    EXPECT_TRUE(world.engine->app().QuitRequested());
    EXPECT_EQ(ads->initializeCalls, 0);
    EXPECT_EQ(world.Scenes(), (std::vector<int>{Scene_Intro, Scene_Agree}));

    world.Restart(); // asked again on the next start
    EXPECT_EQ(world.Console("scene 0\nset iLanguageCode 1\nseconds 1.6\nscene"), Lines{"scene=1"});
}

TEST_F(StartupConsole, OtherLanguagesNeverSeeTheTermsAndGetTheMoreGamesPageAfterConsent) {
    World world = MakeWorld(true);
    // Nothing sets a language here, so the fresh data folder gives code 0 and an unaccepted
    // agreement, and the terms are still not asked.
    EXPECT_EQ(world.Console("scene 0\nget bIsAgree\nget iLanguageCode\nseconds 2\nscene"),
              (Lines{"bIsAgree=False", "iLanguageCode=0", "scene=2"}));
    EXPECT_EQ(ads->initializeCalls, 0); // the page comes before advertising
    // Closing the page is what lets the start-up go on; advertising and the menu follow within
    // three frames.
    EXPECT_EQ(world.Console("click MoreGamesClose\nframes 3\nscene"), Lines{"scene=3"});
    EXPECT_EQ(ads->initializeCalls, 1);
    EXPECT_EQ(world.Scenes(), (std::vector<int>{Scene_Intro, Scene_MoreGames, Scene_MainMenu}));
}

TEST_F(StartupConsole, WithoutAMoreGamesPageConsentLeadsStraightToAdvertisingAndTheMenu) {
    World world = MakeWorld(false); // the build's desktop kit offers no page
    // No step here waits for an answer, so the same 1.6 s that elsewhere reaches the terms or the
    // page is enough to reach the menu.
    EXPECT_EQ(world.Console("scene 0\nseconds 1.6\nscene"), Lines{"scene=3"});
    EXPECT_EQ(ads->initializeCalls, 1);
    EXPECT_EQ(world.Scenes(), (std::vector<int>{Scene_Intro, Scene_MainMenu}));
    // Exactly one line: the advertising start-up must neither be skipped nor run twice.
    EXPECT_EQ(world.LogLinesWith("PelvarManager, initPelvar"), 1);
}

// The gates with fakes: what the intro initialises, and that advertising waits for the consent step's
// continuation whatever its outcome, which continues the start-up exactly once.
class StartupGates : public ::testing::Test {
protected:
    // Each engine gets four new fakes, so after a Restart their counters are zero and their
    // request lists empty. Tests must go through the members, as a pointer copied before a Restart
    // would still refer to the previous engine's fake.
    StartupGates()
        : world([this](dk::Engine& e) {
              ads = std::make_shared<dk::FakeAdSdk>();
              consent = std::make_shared<dk::FakeConsentSdk>();
              kit = std::make_shared<dk::FakeKit>();
              store = std::make_shared<dk::FakeStore>();
              dk::InstallAdSdk(e, ads);
              dk::InstallConsentSdk(e, consent);
              dk::InstallServiceKit(e, kit);
              dk::InstallStore(e, store);
          }) {}

    void StartIntro() {
        world.engine->LoadScene(Scene_Intro);
        world.Frames(2); // the load, then the intro's first frame
    }

    // Set by every new engine's set-up, so declared before the world that makes them.
    std::shared_ptr<dk::FakeAdSdk> ads;
    std::shared_ptr<dk::FakeConsentSdk> consent;
    std::shared_ptr<dk::FakeKit> kit;
    std::shared_ptr<dk::FakeStore> store;
    World world;
};

TEST_F(StartupGates, TheIntroInitialisesStoreAndMoreGamesAtOnceAndAsksConsentAfterThePause) {
    StartIntro();
    // Checked after the intro's first frame, well before the pause ends, so the store does not
    // wait for terms or consent.
    EXPECT_EQ(store->initializeCalls, 1);
    EXPECT_EQ(store->lastStoreNumber, 1);
    EXPECT_EQ(store->productCodes, world.Data().sInappCodeList);
    EXPECT_EQ(kit->initPackages, Lines{"com.quenzal.dunkavor"});
    // The waits of 1.45 s and 0.1 s bracket the end of the pause: no request before it, one after
    // it. Changing the intro's pause means changing both.
    world.Seconds(1.45f);
    EXPECT_TRUE(consent->updateRequests.empty());
    world.Seconds(0.1f);
    ASSERT_EQ(consent->updateRequests.size(), 1u);
    EXPECT_FALSE(consent->updateRequests[0].tagForUnderAgeOfConsent);
    // The language is still the default 0, so the intro goes straight to consent without the
    // terms.
    EXPECT_EQ(kit->agreementsShown, 0);
}

TEST_F(StartupGates, AdvertisingWaitsForTheConsentContinuationWhateverItsOutcome) {
    const struct {
        const char* name;
        // Plays the consent service's part once the intro is waiting. It receives the fake as an
        // argument because each case runs with a new one.
        std::function<void(dk::FakeConsentSdk&)> answer;
        bool needsForm;
        // Passed to DismissForm; empty means the form closed without an error. Cases that need no
        // form leave it unused.
        std::optional<dk::ConsentError> formError;
    } cases[] = {
        {"not required", [](dk::FakeConsentSdk& c) { c.CompleteUpdate(); }, false, {}},
        {"failed update",
         [](dk::FakeConsentSdk& c) {
             c.FailUpdate({3, "offline"});
         },
         false,
         {}},
        {"undetermined",
         [](dk::FakeConsentSdk& c) {
             // The status must be set before CompleteUpdate, which is the step that lets the
             // start-up act on it.
             c.statusAfterUpdate = dk::ConsentStatus::Unknown;
             c.CompleteUpdate();
         },
         false,
         {}},
        {"required, form closed",
         [](dk::FakeConsentSdk& c) {
             c.statusAfterUpdate = dk::ConsentStatus::Required;
             c.CompleteUpdate();
         },
         true,
         {}},
        {"required, form failed",
         [](dk::FakeConsentSdk& c) {
             c.statusAfterUpdate = dk::ConsentStatus::Required;
             c.CompleteUpdate();
         },
         true, dk::ConsentError{5, "no form"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs its own engine: the counters and the list of visited scenes are
        // compared with exact values that an earlier case would have raised.
        world.Restart();
        StartIntro();
        // Far longer than the intro's pause, so what holds the start-up here is the unanswered
        // consent request and not the timer.
        world.Seconds(5.0f); // the consent service keeps the start-up waiting
        EXPECT_EQ(world.engine->ActiveScene(), Scene_Intro);
        EXPECT_EQ(consent->PendingUpdates(), 1u);
        c.answer(*consent);
        world.Frames(3);
        if (c.needsForm) {
            EXPECT_EQ(consent->loadAndShowCalls, 1);
            // An open form holds the start-up just as the pending request did; neither advertising
            // nor the menu may begin until it is dismissed.
            world.Seconds(2.0f);
            EXPECT_EQ(ads->initializeCalls, 0);
            EXPECT_EQ(world.engine->ActiveScene(), Scene_Intro);
            consent->DismissForm(c.formError);
            world.Frames(3);
        }
        EXPECT_EQ(ads->initializeCalls, 1);
        // These extra frames would expose a second continuation, which would raise the advertising
        // count checked again below.
        world.Frames(30);
        EXPECT_EQ(world.Scenes(), (std::vector<int>{Scene_Intro, Scene_MainMenu}));
        EXPECT_EQ(ads->initializeCalls, 1);
    }
}

TEST_F(StartupGates, TermsGateComesFirstAndOnlyForLanguageOneUntilAccepted) {
    const struct {
        int language;
        bool agreed;
        // Whether the kit reports its page as available. Language 2 has it false, so that case
        // goes from consent to advertising without a page.
        bool moreGamesOk;
        bool asksTerms;
        // In the first case this is false although the page is available, since terms asked in the
        // same start suppress the page.
        bool showsMoreGames;
    } cases[] = {
        {1, false, true, true, false},   {1, true, true, false, true},   {0, false, true, false, true},
        {2, false, false, false, false}, {15, false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.language << " agreed " << c.agreed);
        world.Restart();
        // Set after the Restart, because the Restart has just replaced the kit.
        kit->moreViewOk = c.moreGamesOk;
        StartIntro();
        // Both values are written in every case because the data folder survives the Restart, so
        // an acceptance saved by an earlier case would be loaded again. They are set after the
        // intro's first frame but before the pause ends, when the gate reads them.
        world.Data().iLanguageCode = c.language;
        world.Data().bIsAgree = c.agreed;
        world.Seconds(1.6f);
        EXPECT_EQ(kit->agreementsShown, c.asksTerms ? 1 : 0);
        EXPECT_EQ(consent->updateRequests.size(), c.asksTerms ? 0u : 1u); // the terms come before consent
        if (c.asksTerms) {
            EXPECT_EQ(kit->agreeOption, 0);
            EXPECT_EQ(kit->agreeTitle, "WorldDunkAvor");
            kit->Accept();
            world.Frames(2);
            EXPECT_TRUE(world.Data().bIsAgree);
        }
        // In the case that asks the terms, the consent request exists only after Accept and the
        // two frames that follow it, so the update cannot be completed earlier.
        consent->CompleteUpdate();
        world.Frames(3);
        EXPECT_EQ(kit->moreGamesShown, c.showsMoreGames ? 1 : 0);
        // While the page is open advertising has not started; without a page it follows the
        // consent answer directly.
        EXPECT_EQ(ads->initializeCalls, c.showsMoreGames ? 0 : 1);
        if (c.showsMoreGames) {
            kit->CloseMoreGames();
            world.Frames(2);
            EXPECT_EQ(ads->initializeCalls, 1);
        }
        world.Frames(2);
        EXPECT_EQ(world.engine->ActiveScene(), Scene_MainMenu);
    }
}

TEST(StartupBinary, AFreshHeadlessRunPassesTheGatesToTheMainMenu) {
    enginetest::TempFolder folder;
    // Data and cache both lie in the new temporary folder, so no saved state can influence the
    // run. Standard error is merged into the output, so it shows up in the failure messages.
    const std::string command = std::string(DUNKAVOR_BINARY) + " --headless --data-dir " + folder.Path() +
                                "/data --cache-dir " + folder.Path() + "/cache 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 512> buffer{};
    // fread returns 0 at the end of the output, which ends the loop. A read may fill only part of
    // the buffer, so exactly n bytes are appended.
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), n);
    // pclose waits for the process and returns its wait status, which is 0 only for a normal exit
    // with code 0.
    const int status = ::pclose(pipe);
    EXPECT_EQ(status, 0) << output;
    // The newline in the searched text makes the number match in full, so scene=1 would not be
    // found inside a two-digit scene number.
    const size_t intro = output.find("scene=0\n");
    const size_t menu = output.find("scene=3\n");
    ASSERT_NE(intro, std::string::npos) << output;
    ASSERT_NE(menu, std::string::npos) << output;
    EXPECT_LT(intro, menu);
    EXPECT_EQ(output.find("scene=1\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("quit=requested"), std::string::npos) << output;
}

} // namespace
