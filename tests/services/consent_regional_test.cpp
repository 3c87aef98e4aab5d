// The regional consent path: the country list, the three stored settings, checkGdprOn, the IP check
// against a real HTTP server on 127.0.0.1 with its 3-second time-out, the choices table, the detail
// page, and the consent scene with its spinner, popup and close button.

#include "platform/ads/FakeAdSdk.h"
#include "platform/host/RecordingHost.h"
#include "platform/kit/FakeKit.h"
#include "services/GdprManager.h"
#include "services/GdprScene.h"
#include "services/SCENENUM.h"
#include "tests/services/startup_world.h"
#include "tests/support/LocalWebServer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace {

using startuptest::World;
using Lines = std::vector<std::string>;

constexpr const char* kServer = "https://consent.example";

class RegionalTest : public ::testing::Test {
protected:
    // The set-up callback runs again for the engine that Restart builds, so a restart gives new
    // fakes whose counters begin at zero. Pointers to the old fakes' contents must not be kept
    // across it.
    RegionalTest()
        : world([this](dk::Engine& e) {
              ads = std::make_shared<dk::FakeAdSdk>();
              kit = std::make_shared<dk::FakeKit>();
              dk::InstallAdSdk(e, ads);
              dk::InstallServiceKit(e, kit);
              // The country is read through the captured fixture at set-up time, so a text put
              // into the member before Restart is what the next start reports.
              dk::RecordingHostOf(e)->answers[dk::host_method::kGetNetworkCountryIso] = country;
          }) {}

    // A new start whose device reports this network country, with none of the three settings stored.
    void StartWithCountry(const std::string& text) {
        country = text;
        // The settings outlive a restart, so without these deletions a value stored by an earlier
        // table case would decide the next one.
        for (const char* key : {"GDPR_COUNTRY", "GDPR_AGREE", "GDPR_CHECK_ON"})
            world.engine->settings().DeleteKey(key);
        // The deletions go to the file before the restart, since the next engine reads its
        // settings from there.
        world.engine->settings().Save();
        world.Restart();
    }
    GdprManager& Manager() {
        // Instance takes no engine argument, so this world's engine is made the current one first.
        world.engine->MakeCurrent();
        GdprManager* manager = GdprManager::Instance();
        // The address is set on each call because a restart brings a new manager. A test that
        // empties it must therefore keep its reference and not call Manager() again before using
        // it.
        manager->consentServer = kServer;
        return *manager;
    }
    // The stored settings as the file holds them (every write is flushed).
    struct Stored {
        std::string country, agree, checkOn;
        bool operator==(const Stored&) const = default;
        // GoogleTest prints values through this operator, so a failed comparison shows the three
        // settings instead of raw bytes.
        friend std::ostream& operator<<(std::ostream& os, const Stored& s) {
            return os << "{" << s.country << ", " << s.agree << ", " << s.checkOn << "}";
        }
    };
    Stored StoredSettings() const {
        // A second Settings object reads the file itself, so a value that the running engine holds
        // only in memory would not satisfy a test.
        dk::Settings file;
        file.Open(world.engine->paths().persistentDataPath + "/settings.txt");
        return {file.GetString("GDPR_COUNTRY", "<none>"), file.GetString("GDPR_AGREE", "<none>"),
                file.GetString("GDPR_CHECK_ON", "<none>")};
    }
    // Puts both values in place as if an earlier session had left them; the stored country is not
    // touched. A test that wants them read at Init must restart afterwards.
    void Store(int agree, int checkOn) {
        world.engine->settings().SetInt("GDPR_AGREE", agree);
        world.engine->settings().SetInt("GDPR_CHECK_ON", checkOn);
        world.engine->settings().Save();
    }

    // The default lies outside the region, so tests that never call StartWithCountry get a player
    // whom only the IP check can put inside it.
    std::string country = "us";
    std::shared_ptr<dk::FakeAdSdk> ads;
    std::shared_ptr<dk::FakeKit> kit;
    // The set-up callback reads the country and assigns both fakes, so world must stay declared
    // after them: members are constructed in the order of declaration.
    World world;
};

// Each text goes through a full start and then checkGdprOn. Letter case does not matter ("DE",
// "No"), and a longer code still matches, as "deu" does, while the single letter "d" does not. An
// empty text and the word "null" both count as no country, which is handled as outside the region.
TEST_F(RegionalTest, TheNetworkCountryDecidesWhetherToAsk) {
    const struct {
        const char* country;
        bool isEu;
        bool noCountry;
    } cases[] = {
        {"de", true, false},   {"DE", true, false},  {"gb", true, false}, {"IS", true, false},
        {"li", true, false},   {"No", true, false},  {"at", true, false}, {"deu", true, false},
        {"us", false, false},  {"ch", false, false}, {"d", false, false}, {"", false, true},
        {"null", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.country);
        StartWithCountry(c.country);
        GdprManager& manager = Manager();
        EXPECT_EQ(manager.isEu, c.isEu);
        EXPECT_EQ(manager.isNoCountryCode, c.noCountry);
        // Init works out the region but does not ask yet; the popup flag waits for checkGdprOn
        // below.
        EXPECT_FALSE(manager.isGdprPopOn);
        // The country is stored just as the device reported it, so "No" keeps its capital and an
        // empty report is stored as an empty string, not left out.
        EXPECT_EQ(StoredSettings(), (Stored{c.country, "<none>", "<none>"}));

        EXPECT_EQ(manager.checkGdprOn(), c.isEu);
        EXPECT_EQ(manager.isGdprPopOn, c.isEu);
        EXPECT_EQ(manager.isGDPROptionBtnOn, c.isEu);
        // Outside the region the check is settled for good; inside it waits for the player.
        const Stored expected = c.isEu ? Stored{c.country, "<none>", "<none>"} : Stored{c.country, "0", "0"};
        EXPECT_EQ(StoredSettings(), expected);
    }
}

TEST_F(RegionalTest, StoredSettingsAreReadAtInitAndASettledCheckAsksNoMore) {
    StartWithCountry("fr");
    // France is in the EU, so the refusal to ask further down comes from the stored 0 and not from
    // the country.
    Store(1, 0);
    world.Restart();
    GdprManager& manager = Manager();
    EXPECT_TRUE(manager.isGDPROptionBtnOn); // "GDPR_AGREE" 1
    EXPECT_FALSE(manager.checkGdprOn());    // "GDPR_CHECK_ON" 0
    EXPECT_FALSE(manager.isGdprPopOn);
    EXPECT_EQ(StoredSettings(), (Stored{"fr", "1", "0"}));
}

TEST_F(RegionalTest, InitAndCheckAreReachableByName) {
    StartWithCountry("de");
    GdprManager& manager = Manager();
    dk::OperationRegistry& operations = world.engine->operations();
    ASSERT_TRUE(operations.CallOnType(*world.engine, "GdprManager", "checkGdprOn", ""));
    EXPECT_TRUE(manager.isGdprPopOn);

    // The device now reports another country: Init reads and stores it afresh.
    dk::RecordingHostOf(*world.engine)->answers[dk::host_method::kGetNetworkCountryIso] = "us";
    // There is no restart here: Init runs a second time on the living manager and must also clear
    // the popup flag that the German check raised.
    ASSERT_TRUE(operations.CallOnType(*world.engine, "GdprManager", "Init", ""));
    EXPECT_FALSE(manager.isEu);
    EXPECT_FALSE(manager.isGdprPopOn);
    ASSERT_TRUE(operations.CallOnType(*world.engine, "GdprManager", "checkGdprOn", ""));
    EXPECT_EQ(StoredSettings(), (Stored{"us", "0", "0"})) << "outside the region the check is settled";
}

TEST_F(RegionalTest, ASecondManagerRemovesItselfAndTheFirstSurvivesSceneLoads) {
    GdprManager* first = &Manager();
    dk::GameObject* extra = world.engine->CreateObject("AnotherGdprManager");
    extra->AddComponent<GdprManager>();
    // The extra manager's object is gone after one frame, so the search comes after it. Searching
    // inactive objects too means that merely switching the object off would not pass.
    world.Frames(1);
    EXPECT_EQ(world.engine->FindIncludingInactive("AnotherGdprManager"), nullptr);
    world.engine->RegisterScene(startuptest::kEmptyScene, [](dk::Engine& e) { e.CreateObject("Empty"); });
    world.engine->LoadScene(startuptest::kEmptyScene);
    world.Frames(2);
    // Comparing addresses shows that the first object itself lived through the load, not that an
    // equal one was made in its place.
    EXPECT_EQ(GdprManager::Instance(), first);
    EXPECT_EQ(first->gameObject().Name(), "GdprManager");
}

TEST_F(RegionalTest, TheChoicesStoreTheirValuesAndActAsTheTableSays) {
    // Nothing means that the scene stays as it is; Proceeds means that advertising starts and the
    // main menu opens.
    enum class Then { Nothing, PopupCloses, Quits, Proceeds };
    // Agreeing stores 1 and settles the check with 0, while refusing stores 0 and leaves the check
    // at 1. The three ways to refuse differ in one point: the manager's and the popup's clear the
    // option button flag, the scene's leaves it set. The scene's button is clicked after the popup
    // has turned to its second page.
    const struct {
        const char* name;
        const char* command; // a console line in the consent scene
        Stored stored;
        bool optionButton;
        Then then;
    } cases[] = {
        {"GdprManager.setAgree", "call GdprManager setAgree", {"de", "1", "0"}, true, Then::Nothing},
        {"GdprManager.setDisAgree", "call GdprManager setDisAgree", {"de", "0", "1"}, false, Then::Nothing},
        {"GdprPopup.setAgree", "call GdprPopup setAgree", {"de", "1", "0"}, true, Then::PopupCloses},
        {"GdprPopup.setDisagree", "call GdprPopup setDisagree", {"de", "0", "1"}, false, Then::Quits},
        {"GdprScene.setAgree (button)", "click GdprAgreeBt", {"de", "1", "0"}, true, Then::Proceeds},
        {"GdprScene.setDisagree (button)",
         "call GdprPopup viewSeconePage\nclick GdprDisagreeBt",
         {"de", "0", "1"},
         true,
         Then::Quits},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartWithCountry("de");
        // With 1 stored for "GDPR_CHECK_ON" the question is still open, which the next line relies
        // on.
        Store(0, 1);
        ASSERT_TRUE(Manager().checkGdprOn());
        // The flag is raised by hand so that a false at the end must come from the choice under
        // test.
        Manager().isGDPROptionBtnOn = true;
        EXPECT_EQ(world.Console("scene 6\nactive GdprPopup"), Lines{"GdprPopup active=true"});
        world.Console(c.command);
        if (c.then == Then::PopupCloses) // the scene shows it again while the player is in the region
            EXPECT_EQ(world.engine->Find("GdprPopup"), nullptr);
        // A few frames let a scene change or a repeated popup take effect before the final state
        // is read.
        world.Frames(4);
        EXPECT_EQ(StoredSettings(), c.stored);
        EXPECT_EQ(Manager().isGDPROptionBtnOn, c.optionButton);
        EXPECT_EQ(world.engine->app().QuitRequested(), c.then == Then::Quits);
        EXPECT_EQ(world.engine->ActiveScene(), c.then == Then::Proceeds ? Scene_MainMenu : Scene_Gdpr);
        // Advertising starts on the way to the menu and in no other row, not even after the
        // agreeing calls on the manager and the popup.
        EXPECT_EQ(ads->initializeCalls, c.then == Then::Proceeds ? 1 : 0);
    }
}

TEST_F(RegionalTest, TheDetailPageOpensTheAndroidPageOfTheConsentServer) {
    GdprManager& manager = Manager();
    manager.goDetailView();
    EXPECT_EQ(world.engine->app().OpenedUrls(), Lines{"https://consent.example/GdprServer/aosdesc.html"});

    // The same reference is used on purpose, because Manager() would write the address back.
    manager.consentServer.clear(); // a build without a consent server opens nothing
    manager.goDetailView();
    // The count of 1 is the page opened by the first call; the second adds a log line and no page.
    EXPECT_EQ(world.engine->app().OpenedUrls().size(), 1u);
    EXPECT_EQ(world.LogLinesWith("no consent server"), 1);
}

TEST_F(RegionalTest, TheDetailButtonsOfTheSceneAndPopupOpenThePage) {
    StartWithCountry("de");
    ASSERT_TRUE(Manager().checkGdprOn());
    // Three routes are tried in one go: the scene's own button, the popup's method called by name,
    // and the button reached after turning to the second page. Each adds one address, hence three
    // equal entries.
    world.Console("scene 6\nclick GdprDetailBt\ncall GdprPopup viewDetail\ncall GdprPopup viewSeconePage\n"
                  "click GdprDetailBt2");
    EXPECT_EQ(world.engine->app().OpenedUrls(), Lines(3, "https://consent.example/GdprServer/aosdesc.html"));
}

// --- the IP check against a real server -------------------------------------------------------------

// Holds a server answer back until the test opens it (or 5 s have passed). Shared with the server's
// handler, which may still be running when the test ends.
struct Gate {
    // The mutex guards both the answer and the open flag, since the test and the server's handler
    // use them from different threads.
    std::mutex mutex;
    std::condition_variable changed;
    std::string answer;
    bool open = false;

    // The text and the flag change under one lock, so a waiter that sees the gate open also sees
    // its text. The lock is let go before the wake-up so that the woken thread need not wait for
    // it. A further call replaces the text for later waiters only.
    void Open(const std::string& text) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            answer = text;
            open = true;
        }
        changed.notify_all();
    }
    std::string Wait() {
        std::unique_lock<std::mutex> lock(mutex);
        // The condition covers a gate opened before the wait began as well as a wake-up without
        // cause.
        changed.wait_for(lock, std::chrono::seconds(5), [this] { return open; });
        // After the five seconds the handler gets "N", so a forgotten gate delays a test but does
        // not hang it.
        return open ? answer : "N";
    }
};

class IpCheckTest : public RegionalTest {
protected:
    // As a member of the derived fixture, the server is destroyed before the world and its engine.
    webtest::LocalWebServer server;
};

TEST_F(IpCheckTest, OnlyAnAnswerBeginningWithYInTimePutsThePlayerInTheRegion) {
    server.On("/y/GdprServer/euip.aspx", 200, "Y");
    server.On("/yes/GdprServer/euip.aspx", 200, "Yes");
    server.On("/n/GdprServer/euip.aspx", 200, "N");
    server.On("/lower/GdprServer/euip.aspx", 200, "y");
    server.On("/empty/GdprServer/euip.aspx", 200, "");
    // The body would be accepted, so this path shows that an error status alone is enough to
    // reject the answer.
    server.On("/error/GdprServer/euip.aspx", 500, "Y");
    const struct {
        const char* name;
        std::string url;
        bool inRegion;
    } cases[] = {
        {"Y", server.Url("/y/GdprServer/euip.aspx"), true},
        {"Yes", server.Url("/yes/GdprServer/euip.aspx"), true},
        {"N", server.Url("/n/GdprServer/euip.aspx"), false},
        {"y", server.Url("/lower/GdprServer/euip.aspx"), false},
        {"empty", server.Url("/empty/GdprServer/euip.aspx"), false},
        {"500", server.Url("/error/GdprServer/euip.aspx"), false},
        {"refused", webtest::RefusingUrl("/GdprServer/euip.aspx"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartWithCountry("us");
        GdprManager& manager = Manager();
        manager.checkIp(c.url);
        EXPECT_TRUE(manager.isGdprIpChecking);
        // The limit of 2.5 seconds lies below the 3-second time-out, so a check that finishes here
        // was ended by its answer or by a failed connection, not by the timer.
        ASSERT_TRUE(world.RealTimeUntil([&] { return !manager.isGdprIpChecking; }, 2.5));
        EXPECT_FALSE(manager.isGdprIpCheckTimerEnd);
        EXPECT_EQ(manager.isGdprPopOn, c.inRegion);
        EXPECT_EQ(manager.isGDPROptionBtnOn, c.inRegion);
        // A "Y" leaves the choice to the player and stores nothing further. Every other result
        // settles the check with 0 and 0, just as a country outside the region does.
        const Stored expected = c.inRegion ? Stored{"us", "<none>", "<none>"} : Stored{"us", "0", "0"};
        EXPECT_EQ(StoredSettings(), expected);
        world.Seconds(3.5f); // the time-out of a finished check does nothing
        EXPECT_FALSE(manager.isGdprIpCheckTimerEnd);
        EXPECT_EQ(manager.isGdprPopOn, c.inRegion);
    }
}

TEST_F(IpCheckTest, AnAnswerAfterThreeSecondsIsIgnoredEvenIfY) {
    // Both objects are shared with the handler, which may still hold them after this function's
    // locals are gone.
    auto gate = std::make_shared<Gate>();
    auto answered = std::make_shared<std::atomic<bool>>(false);
    server.On("/GdprServer/euip.aspx", [gate, answered](const webtest::ReceivedRequest&) {
        // 3300 ms is past the 3-second limit, so even an open gate could not let the answer win.
        std::this_thread::sleep_for(std::chrono::milliseconds(3300));
        const std::string text = gate->Wait(); // and never before the game has given up
        *answered = true;
        return webtest::Answer{200, text};
    });
    GdprManager& manager = Manager();
    const auto start = std::chrono::steady_clock::now();
    manager.checkIp(server.Url("/GdprServer/euip.aspx"));
    ASSERT_TRUE(world.RealTimeUntil([&] { return manager.isGdprIpCheckTimerEnd; }, 5.0));
    // The bound sits slightly under three seconds to allow for differences between the game's
    // clock and this one.
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.9);
    // The server has not answered yet, so it was the timer that ended the check.
    EXPECT_FALSE(*answered);
    EXPECT_FALSE(manager.isGdprIpChecking);
    EXPECT_EQ(StoredSettings(), (Stored{"us", "0", "0"}));
    gate->Open("Y");
    // The time-out ends the check but leaves the request's sequence running. Waiting for it to
    // finish makes sure the late "Y" has arrived; otherwise the expectations below would hold
    // before it had a chance to do harm.
    ASSERT_TRUE(world.RealTimeUntil([&] { return !manager.IsSequenceRunning("GetGdpr"); }, 5.0));
    EXPECT_TRUE(*answered);
    EXPECT_FALSE(manager.isGdprPopOn);
    EXPECT_FALSE(manager.isGDPROptionBtnOn);
    EXPECT_TRUE(manager.isGdprIpCheckTimerEnd);
    EXPECT_EQ(StoredSettings(), (Stored{"us", "0", "0"}));
}

// --- the consent scene ------------------------------------------------------------------------------

// The IP check's answer waits until the test releases it, so the scene can be seen while it runs.
class ConsentSceneTest : public IpCheckTest {
protected:
    ConsentSceneTest() {
        // The handler takes its own share of the gate, because the fixture's member is destroyed
        // before the server that may still be running the handler.
        server.On("/GdprServer/euip.aspx", [gate = gate](const webtest::ReceivedRequest&) {
            return webtest::Answer{200, gate->Wait()};
        });
    }
    // A test that never releases the answer, such as the timed-out one, would otherwise leave the
    // handler waiting out its five seconds.
    ~ConsentSceneTest() override { gate->Open("N"); }
    void Release(const std::string& text) { gate->Open(text); }
    void StartCheckAndScene() {
        // The check starts before the scene loads, so the scene finds it already running.
        Manager().checkIp(server.Url("/GdprServer/euip.aspx"));
        world.Console("scene 6");
    }
    // Find passes over inactive objects, so false means either switched off or not there at all.
    bool Active(const std::string& name) { return world.engine->Find(name) != nullptr; }

    // This initializer runs before the constructor's body, which copies the pointer into the
    // handler.
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
};

TEST_F(ConsentSceneTest, TheSpinnerTurnsWhileTheCheckRunsThenThePopupShowsItsFirstPage) {
    StartCheckAndScene();
    EXPECT_TRUE(Active("LoadingImg"));
    EXPECT_FALSE(Active("GdprPopup"));
    EXPECT_FALSE(Active("GdprCloseBt"));
    world.Seconds(0.5f);
    const float turned = world.engine->Find("LoadingImg")->transform().LocalEulerAngles().z;
    // Half a second at -120 degrees gives -60, which Euler angles report as 300. The tolerance of
    // 2.5 degrees is about 0.02 seconds of turning, roughly one frame.
    EXPECT_NEAR(turned, 360.0f - 60.0f, 2.5f); // -120 degrees per second
    EXPECT_TRUE(Active("LoadingImg"));

    Release("Y");
    ASSERT_TRUE(world.RealTimeUntil([&] { return Active("GdprPopup"); }, 2.0));
    EXPECT_FALSE(Active("LoadingImg"));
    EXPECT_TRUE(Active("FirstPage"));
    EXPECT_FALSE(Active("SecondPage"));
    EXPECT_FALSE(Active("GdprCloseBt"));
    world.Console("call GdprPopup viewSeconePage");
    EXPECT_FALSE(Active("FirstPage"));
    EXPECT_TRUE(Active("SecondPage"));
    EXPECT_EQ(world.engine->ActiveScene(), Scene_Gdpr);
    EXPECT_EQ(ads->initializeCalls, 0);
}

TEST_F(ConsentSceneTest, OutsideTheRegionTheSceneStartsAdvertisingAndOpensTheMenu) {
    StartCheckAndScene();
    world.Seconds(1.0f);
    // While the answer is held back the scene must not start advertising, however long it has been
    // open.
    EXPECT_EQ(ads->initializeCalls, 0);
    Release("N");
    ASSERT_TRUE(world.RealTimeUntil([&] { return world.engine->ActiveScene() == Scene_MainMenu; }, 2.0));
    EXPECT_EQ(ads->initializeCalls, 1);
    EXPECT_EQ(kit->moreGamesShown, 0); // a first use never gets the more-games page
}

TEST_F(ConsentSceneTest, ATimedOutCheckProceedsToo) {
    StartCheckAndScene();
    // Nobody releases the gate here, so the 3-second timer has to end the check; the limit of 5
    // seconds leaves room for it.
    ASSERT_TRUE(world.RealTimeUntil([&] { return world.engine->ActiveScene() == Scene_MainMenu; }, 5.0));
    EXPECT_TRUE(Manager().isGdprIpCheckTimerEnd);
    EXPECT_EQ(ads->initializeCalls, 1);
}

TEST_F(ConsentSceneTest, OnALaterStartTheMoreGamesPageComesBetweenAdvertisingAndTheMenu) {
    world.Data().SaveData(); // a save file exists from now on
    world.Restart();
    ASSERT_FALSE(world.Data().isFirstUse);
    // This must follow the restart, which replaces the kit with a new fake and would lose the
    // setting.
    kit->moreViewOk = true;
    StartCheckAndScene();
    Release("N");
    ASSERT_TRUE(world.RealTimeUntil([&] { return kit->moreGamesShown == 1; }, 2.0));
    EXPECT_EQ(ads->initializeCalls, 1);
    world.Frames(3);
    // The menu waits for as long as the more-games page is open; closing it is what lets the scene
    // go on.
    EXPECT_EQ(world.engine->ActiveScene(), Scene_Gdpr);
    kit->CloseMoreGames();
    world.Frames(2);
    EXPECT_EQ(world.engine->ActiveScene(), Scene_MainMenu);
    EXPECT_EQ(ads->initializeCalls, 1);
}

TEST_F(ConsentSceneTest, TheBackKeyQuitsAndThePopupClosesOnIt) {
    StartWithCountry("de");
    ASSERT_TRUE(Manager().checkGdprOn());
    world.Console("scene 6");
    ASSERT_TRUE(Active("GdprPopup"));
    world.Console("key back\nframes 1");
    EXPECT_TRUE(world.engine->app().QuitRequested());
    EXPECT_FALSE(Active("GdprPopup"));
}

TEST_F(ConsentSceneTest, ThePopupsSceneChangeLoadsTheConsentSceneAfterAShortWait) {
    StartWithCountry("de");
    ASSERT_TRUE(Manager().checkGdprOn());
    world.Console("scene 6");
    // The consent scene is already active, so its name cannot show a reload. The load counter can,
    // measured from here because earlier steps loaded scenes too.
    const long long loads = world.engine->SceneLoadCount();
    world.Console("call GdprPopup LoadGdprScene\nseconds 0.25");
    EXPECT_EQ(world.engine->SceneLoadCount(), loads);
    // Nothing has happened after 0.25 seconds, and the load has come by 0.35 in total, so the wait
    // lies between the two.
    world.Console("seconds 0.1");
    EXPECT_EQ(world.engine->SceneLoadCount(), loads + 1);
    EXPECT_EQ(world.engine->ActiveScene(), Scene_Gdpr);
}

} // namespace
