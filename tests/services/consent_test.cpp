// The consent service path: KessaManager with the fake SDK (the four statuses, a failed update, a
// form with an error, the mLoad guard, showing the form again, the test variant, answers from another
// thread) and the desktop SDK with its own form.

#include "platform/consent/DesktopConsentSdk.h"
#include "platform/consent/FakeConsentSdk.h"
#include "platform/host/RecordingHost.h"
#include "platform/ui/Button.h"
#include "services/KessaManager.h"
#include "tests/services/startup_world.h"

#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace {

using startuptest::World;

class KessaTest : public ::testing::Test {
protected:
    KessaTest()
        : world([this](dk::Engine& e) {
              // Every engine gets a new fake, so its request list and counters are empty again
              // after a restart.
              sdk = std::make_shared<dk::FakeConsentSdk>();
              dk::InstallConsentSdk(e, sdk);
          }) {}

    // Starts the start-up request and records its answers.
    void Request() {
        // The callback writes into the fixture, so the answers survive a restart and must be
        // cleared by a test that restarts in a loop.
        KessaManager::Instance()->ShowPrivacyOptions([this](bool value) { replies.push_back(value); });
    }
    KessaManager& Manager() { return *KessaManager::Instance(); }

    // The set-up callback assigns this pointer, so it has to be declared before the world that
    // runs the callback.
    std::shared_ptr<dk::FakeConsentSdk> sdk; // made by the world's set-up
    World world;
    std::vector<bool> replies;
};

// Three things are checked per status: whether isEU is set, whether a form opens, and what the
// caller is told. Required is the one status that opens a form, and its reply follows
// canRequestAds once the form closes. Unknown replies false even though ads may be requested.
TEST_F(KessaTest, EachStatusSetsIsEuAndContinuesAsItShould) {
    const struct {
        dk::ConsentStatus status;
        bool canRequestAds;
        bool isEU;
        bool form;
        bool reply;
    } cases[] = {
        {dk::ConsentStatus::NotRequired, true, false, false, true},
        {dk::ConsentStatus::Obtained, true, true, false, true},
        {dk::ConsentStatus::Required, true, true, true, true},
        {dk::ConsentStatus::Required, false, true, true, false}, // closed, but ads may not be asked for
        {dk::ConsentStatus::Unknown, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << dk::ToString(c.status) << " ads " << c.canRequestAds);
        // The manager is new as well, so isEU begins as false in each case and a true cannot be
        // left over from the case before.
        world.Restart();
        replies.clear();
        Request();
        ASSERT_EQ(sdk->updateRequests.size(), 1u);
        EXPECT_FALSE(sdk->updateRequests[0].tagForUnderAgeOfConsent);
        // The ordinary request carries no debug settings; those belong to the test variant further
        // down.
        EXPECT_FALSE(sdk->updateRequests[0].debugSettings.has_value());
        EXPECT_FALSE(Manager().isEU); // before the first update
        // The status and the permission are set before the update completes, so that they are in
        // place when the manager handles the answer.
        sdk->statusAfterUpdate = c.status;
        sdk->canRequestAds = c.canRequestAds;
        sdk->CompleteUpdate();
        EXPECT_TRUE(replies.empty()); // answers are handled on the game thread, in a frame
        world.Frames(1);
        EXPECT_EQ(Manager().isEU, c.isEU);
        EXPECT_EQ(sdk->loadAndShowCalls, c.form ? 1 : 0);
        // The form counts as loading from the moment it is requested until its dismissal has been
        // handled in a frame.
        EXPECT_EQ(Manager().IsLoadingForm(), c.form);
        if (c.form) {
            EXPECT_TRUE(replies.empty());
            sdk->DismissForm();
            world.Frames(1);
            EXPECT_FALSE(Manager().IsLoadingForm());
        }
        EXPECT_EQ(replies, std::vector<bool>{c.reply});
        // The extra frames would bring out a second callback for the same request.
        world.Frames(5);
        EXPECT_EQ(replies.size(), 1u);
    }
}

TEST_F(KessaTest, AFailedUpdateContinuesWithFalseAndLeavesIsEuAsItWas) {
    // A first successful update sets isEU to true, so that a failed one which reset it would be
    // noticed.
    sdk->statusAfterUpdate = dk::ConsentStatus::Obtained;
    Request();
    sdk->CompleteUpdate();
    world.Frames(1);
    ASSERT_TRUE(Manager().isEU);
    replies.clear();

    Request();
    sdk->FailUpdate({2, "no network"});
    world.Frames(1);
    EXPECT_EQ(replies, std::vector<bool>{false});
    EXPECT_TRUE(Manager().isEU);
    EXPECT_EQ(sdk->loadAndShowCalls, 0);
    EXPECT_EQ(world.LogLinesWith("consent information update failed: code 2, no network"), 1);
}

TEST_F(KessaTest, AFormThatFailsContinuesWithFalse) {
    sdk->statusAfterUpdate = dk::ConsentStatus::Required;
    // Ads are allowed here, so the false reply can only stem from the form's error.
    sdk->canRequestAds = true;
    Request();
    sdk->CompleteUpdate();
    world.Frames(1);
    sdk->DismissForm(dk::ConsentError{7, "form unavailable"});
    world.Frames(1);
    EXPECT_EQ(replies, std::vector<bool>{false});
    EXPECT_FALSE(Manager().IsLoadingForm());
    EXPECT_TRUE(Manager().isEU);
}

TEST_F(KessaTest, WhileAFormIsUpNoSecondFormOpensAndTheRequestDoesNotCallBack) {
    sdk->statusAfterUpdate = dk::ConsentStatus::Required;
    Request();
    sdk->CompleteUpdate();
    world.Frames(1);
    ASSERT_TRUE(Manager().IsLoadingForm());

    // A second start-up request finds consent required: no form, no answer.
    Request();
    // The second request still performs its update; the guard acts later, at the point where the
    // form would open. Its caller gets no reply at all, so code that waits for one must not send a
    // request while a form is up.
    sdk->CompleteUpdate();
    world.Frames(1);
    EXPECT_EQ(sdk->loadAndShowCalls, 1);
    EXPECT_TRUE(replies.empty());
    // The menu's button is ignored too.
    Manager().Show();
    world.Frames(1);
    // Show uses the separate load call, so it has its own counter beside loadAndShowCalls.
    EXPECT_EQ(sdk->loadFormCalls, 0);

    sdk->DismissForm();
    world.Frames(1);
    EXPECT_EQ(replies, std::vector<bool>{true}); // one answer for the one form
    EXPECT_FALSE(Manager().IsLoadingForm());
    Manager().Show(); // free again
    // No frame is needed before this check, because Show asks the SDK for the form directly.
    EXPECT_EQ(sdk->loadFormCalls, 1);
}

TEST_F(KessaTest, ShowLoadsAndShowsTheFormAndCallsBackWhenItCloses) {
    int closed = 0;
    // The callbacks add 1, 100 and 10, so the total tells which of them ran. It must stay at 1:
    // the ignored tap's callback is dropped, not kept for later.
    Manager().Show([&closed] { ++closed; });
    EXPECT_EQ(sdk->loadFormCalls, 1);
    Manager().Show([&closed] { closed += 100; }); // a second tap while it loads
    EXPECT_EQ(sdk->loadFormCalls, 1);
    sdk->CompleteFormLoad();
    world.Frames(1);
    EXPECT_EQ(sdk->formShows, 1);
    Manager().Show(); // while it is on screen
    EXPECT_EQ(sdk->loadFormCalls, 1);
    sdk->DismissForm();
    world.Frames(1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Manager().IsLoadingForm());

    // A form that cannot be loaded shows nothing and leaves the button usable.
    Manager().Show([&closed] { closed += 10; });
    sdk->FailFormLoad({1, "no form"});
    world.Frames(1);
    EXPECT_EQ(sdk->formShows, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Manager().IsLoadingForm());
    EXPECT_TRUE(world.engine->operations().CallOnType(*world.engine, "KessaManager", "Show", ""));
    // Three loads are the first one, the failed one and the one called by name; the two ignored
    // taps do not count.
    EXPECT_EQ(sdk->loadFormCalls, 3);
}

TEST_F(KessaTest, TheTestVariantResetsAndAsksAsADeviceInsideTheEea) {
    world.engine->MakeCurrent();
    const std::string deviceId = dk::HostOf(*world.engine).CallApp(dk::host_method::kGetDeviceUuid);
    ASSERT_FALSE(deviceId.empty());
    const struct {
        bool reset;
        std::string given;
        // An empty device id is replaced by the host's own device id, while a given one is sent
        // unchanged.
        std::string expected;
    } cases[] = {{true, "", deviceId}, {false, "TEST-DEVICE-7", "TEST-DEVICE-7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        // The loop does not restart the world, so the totals grow from case to case and the
        // differences are compared.
        const int resetsBefore = sdk->resets;
        const size_t requestsBefore = sdk->updateRequests.size();
        Manager().ShowPrivacyOptionsTest([this](bool v) { replies.push_back(v); }, c.reset, c.given);
        EXPECT_EQ(sdk->resets - resetsBefore, c.reset ? 1 : 0);
        ASSERT_EQ(sdk->updateRequests.size(), requestsBefore + 1);
        // This reference points into the SDK's request list, so it must not be used after another
        // request is added.
        const dk::ConsentRequestParameters& sent = sdk->updateRequests.back();
        EXPECT_FALSE(sent.tagForUnderAgeOfConsent);
        ASSERT_TRUE(sent.debugSettings.has_value());
        EXPECT_EQ(sent.debugSettings->geography, dk::ConsentDebugSettings::Geography::Eea);
        EXPECT_EQ(sent.debugSettings->testDeviceHashedIds, std::vector<std::string>{c.expected});
        sdk->statusAfterUpdate = dk::ConsentStatus::Obtained;
        sdk->CompleteUpdate();
        world.Frames(1);
    }
    EXPECT_EQ(replies, (std::vector<bool>{true, true}));
}

TEST_F(KessaTest, TheTestVariantIsReachableByNameInOneText) {
    world.engine->MakeCurrent();
    Manager();
    const std::string deviceId = dk::HostOf(*world.engine).CallApp(dk::host_method::kGetDeviceUuid);
    // The text is the reset flag, then an optional bar and device id: "true|DEV-9" resets once and
    // asks as DEV-9. Without an id, with or without the bar, the host's device id is used. A flag
    // other than true or false, such as "yes" or an empty text, is refused before any request is
    // sent.
    const struct {
        const char* text;
        int resets;         // -1: a bad text, nothing is asked
        std::string device; // the one test device
    } cases[] = {{"true|DEV-9", 1, "DEV-9"},
                 {"false", 0, deviceId},
                 {"false|", 0, deviceId},
                 {"yes|DEV-9", -1, ""},
                 {"", -1, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The log is emptied so that a message found below belongs to this case.
        world.engine->log().Clear();
        const int resetsBefore = sdk->resets;
        const size_t requestsBefore = sdk->updateRequests.size();
        // True means that the method was found and called; a bad text also gives true and shows up
        // in the log alone.
        EXPECT_TRUE(world.engine->operations().CallOnType(*world.engine, "KessaManager",
                                                          "ShowPrivacyOptionsTest", c.text));
        if (c.resets < 0) {
            EXPECT_EQ(sdk->updateRequests.size(), requestsBefore);
            EXPECT_TRUE(world.engine->log().Contains("KessaManager - ShowPrivacyOptionsTest:"));
            continue;
        }
        EXPECT_EQ(sdk->resets - resetsBefore, c.resets);
        ASSERT_EQ(sdk->updateRequests.size(), requestsBefore + 1);
        ASSERT_TRUE(sdk->updateRequests.back().debugSettings.has_value());
        EXPECT_EQ(sdk->updateRequests.back().debugSettings->testDeviceHashedIds,
                  std::vector<std::string>{c.device});
        // The request is completed so that no form or pending answer is carried into the next
        // case.
        sdk->statusAfterUpdate = dk::ConsentStatus::NotRequired;
        sdk->CompleteUpdate();
        world.Frames(1);
    }
}

TEST_F(KessaTest, AnswersFromTheSdksThreadAreHandledOnTheGameThread) {
    const std::thread::id gameThread = std::this_thread::get_id();
    std::thread::id repliedOn;
    KessaManager::Instance()->ShowPrivacyOptions([&](bool) { repliedOn = std::this_thread::get_id(); });
    std::thread sdkThread([this] { sdk->CompleteUpdate(); });
    // Joining first makes sure the answer has been handed over before the frame that should
    // deliver it. If the callback never ran, the id would stay empty and the comparison would fail
    // too.
    sdkThread.join();
    world.Frames(1);
    EXPECT_EQ(repliedOn, gameThread);
}

TEST_F(KessaTest, AnAnswerAfterTheManagerIsGoneIsDropped) {
    Request();
    world.engine->Destroy(&Manager().gameObject());
    // The frame lets the destruction take effect before the answer arrives.
    world.Frames(1);
    // Required is the telling status here, because handling it would open a form.
    sdk->statusAfterUpdate = dk::ConsentStatus::Required;
    sdk->CompleteUpdate();
    world.Frames(2);
    EXPECT_TRUE(replies.empty());
    EXPECT_EQ(sdk->loadAndShowCalls, 0);
}

// The desktop SDK: the status comes from a setting; "required" shows our own form, whose answer is
// stored, so the next start finds consent obtained.
class DesktopConsentTest : public ::testing::Test {
protected:
    void Request() {
        KessaManager::Instance()->ShowPrivacyOptions([this](bool value) { replies.push_back(value); });
        // These frames give the desktop SDK time to answer and, where consent is required, to put
        // up its form.
        world.Frames(3);
    }
    // No SDK is installed by this fixture, so the world runs with its desktop one.
    World world;
    std::vector<bool> replies;
};

TEST_F(DesktopConsentTest, ByDefaultConsentIsNotRequired) {
    Request();
    EXPECT_EQ(replies, std::vector<bool>{true});
    EXPECT_FALSE(KessaManager::Instance()->isEU);
    EXPECT_EQ(world.engine->Find("ConsentForm"), nullptr);
}

TEST_F(DesktopConsentTest, RequiredShowsTheFormAndTheAnswerIsKeptForTheNextStart) {
    // The setting is written before the request, which is when its value matters.
    world.engine->settings().SetString(dk::DesktopConsentSdk::kStatusSetting, "required");
    Request();
    EXPECT_TRUE(replies.empty());
    EXPECT_TRUE(KessaManager::Instance()->isEU);
    ASSERT_NE(world.engine->Find("ConsentForm"), nullptr);
    // The console returns the line printed by the "active" command; the click and the frames add
    // no output.
    EXPECT_EQ(world.Console("active ConsentFormAgree\nclick ConsentFormDecline\nframes 2"),
              std::vector<std::string>{"ConsentFormAgree active=true"});
    EXPECT_EQ(replies, std::vector<bool>{true}); // declining still lets ads without personal data run
    EXPECT_EQ(world.engine->Find("ConsentForm"), nullptr);

    // The status setting still says "required" after the restart. The stored answer outweighs it,
    // so the second request replies true without a form.
    world.Restart();
    Request();
    EXPECT_EQ(replies, (std::vector<bool>{true, true}));
    EXPECT_TRUE(KessaManager::Instance()->isEU); // obtained
    EXPECT_EQ(world.engine->Find("ConsentForm"), nullptr);
    // Declining is stored as "0", and that counts as an answer given: the next start does not ask
    // again.
    EXPECT_EQ(world.engine->settings().GetString(dk::DesktopConsentSdk::kAnswerSetting), "0");
}

TEST_F(DesktopConsentTest, TheFormSurvivesASceneChangeAndTheMenuButtonReopensIt) {
    // With consent obtained the request itself opens no form, so the form seen below comes from
    // Show.
    world.engine->settings().SetString(dk::DesktopConsentSdk::kStatusSetting, "obtained");
    Request();
    EXPECT_EQ(replies, std::vector<bool>{true});
    KessaManager::Instance()->Show();
    world.Frames(2);
    ASSERT_NE(world.engine->Find("ConsentForm"), nullptr);
    world.engine->RegisterScene(startuptest::kEmptyScene, [](dk::Engine& e) { e.CreateObject("Empty"); });
    world.engine->LoadScene(startuptest::kEmptyScene);
    world.Frames(2);
    ASSERT_NE(world.engine->Find("ConsentForm"), nullptr);
    KessaManager::Instance()->Show(); // ignored while it is up: still one form
    world.Frames(2);
    int forms = 0;
    // Find gives back one object and could hide a duplicate, so the root objects are counted by
    // name.
    for (dk::GameObject* root : world.engine->RootObjects())
        forms += root->Name() == "ConsentForm" ? 1 : 0;
    EXPECT_EQ(forms, 1);
    world.Console("click ConsentFormAgree\nframes 2");
    EXPECT_EQ(world.engine->Find("ConsentForm"), nullptr);
    // Closing the form must also release the guard, or the menu's button would stay ignored.
    EXPECT_FALSE(KessaManager::Instance()->IsLoadingForm());
}

TEST_F(DesktopConsentTest, AnUnreadableStatusSettingMeansNotRequired) {
    // A value that is not recognised is logged once and then treated like the default, so the
    // caller still gets true.
    world.engine->settings().SetString(dk::DesktopConsentSdk::kStatusSetting, "maybe");
    Request();
    EXPECT_EQ(replies, std::vector<bool>{true});
    EXPECT_EQ(world.LogLinesWith("unknown status setting \"maybe\""), 1);
}

} // namespace
