// The store wrapper over a fake and the desktop sandbox store; the kit's wrappers over a fake kit;
// the desktop kit's agreement screen, more-games page, reward-code request and language test.

#include "platform/engine/Engine.h"
#include "platform/kit/DesktopKit.h"
#include "platform/kit/FakeKit.h"
#include "platform/store/DesktopStore.h"
#include "platform/store/FakeStore.h"
#include "platform/store/InappManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/support/LocalWebServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Each Frame call in these tests steps by this same amount. The "@" numbers they expect count the
// calls, so they do not depend on its length.
constexpr float kFrame = 1.0f / 60.0f;

// Writes down what the store wrapper reports, with the frame it arrived in.
class RecordingListener : public dk::IInappListener {
public:
    // Keeps a reference to the engine, which therefore has to outlive any answer that still
    // reaches this listener.
    explicit RecordingListener(dk::Engine& engine) : m_engine(engine) {}
    std::vector<std::string> heard;
    void OnInitialized() override { Note("initialized"); }
    void OnInitializeFailed(const std::string& reason) override { Note("init failed: " + reason); }
    void OnPurchaseSuccess(const dk::InappProduct& product) override {
        Note("bought " + product.productId + " at " + product.price);
    }
    void OnPurchaseFailed(const dk::InappProduct& product, int errorCode) override {
        Note("failed " + product.productId + " " + std::to_string(errorCode));
    }

private:
    // Reads the frame count when the answer arrives, not when it was asked for, so "initialized
    // @2" means that the callback ran during the second Frame call. The suffix lets a single
    // ElementsAre check text, order and timing together.
    void Note(const std::string& what) {
        heard.push_back(what + " @" + std::to_string(m_engine.time().frameCount));
    }
    dk::Engine& m_engine;
};

// Puts the wrapper over a fake store that has a price for gem_small alone. The constructor uses up
// frame 1, so the first Frame call in a test body is number 2.
class StoreTest : public ::testing::Test {
protected:
    StoreTest() {
        engine.MakeCurrent();
        dk::InstallStore(engine, store);
        store->prices["gem_small"] = "$0.99";
        engine.Frame(kFrame); // frame 1
    }
    // Declared before the listener, whose initialiser takes the engine by reference: members are
    // built in this order and destroyed in reverse.
    dk::Engine engine;
    std::shared_ptr<dk::FakeStore> store = std::make_shared<dk::FakeStore>();
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>(engine);
};

TEST_F(StoreTest, AnswersReachTheListenerOnTheGameThreadInTheNextFrame) {
    dk::InappManager& manager = dk::InappManager::Instance();
    EXPECT_EQ(&manager, &dk::InappManager::Instance());
    // Asked for before Initialize, when no listener has been given yet. The failure, code 3, is
    // held until the next frame and so still reaches the listener passed on the following line.
    manager.Purchase("gem_small");
    manager.Initialize({"gem_small", "gem_large"}, listener, dk::InappManager::kStoreGooglePlay);
    // The named store constant arrives as the plain number 1, which later tests pass directly.
    EXPECT_EQ(store->lastStoreNumber, 1);
    EXPECT_THAT(store->productCodes, ElementsAre("gem_small", "gem_large"));
    EXPECT_TRUE(listener->heard.empty()) << "never inside the call";
    EXPECT_FALSE(manager.IsInitialized());
    engine.Frame(kFrame); // frame 2
    EXPECT_TRUE(manager.IsInitialized());
    manager.Purchase("gem_small");
    manager.Purchase("gem_unknown");
    EXPECT_THAT(store->purchases, ElementsAre("gem_small")) << "an unknown code never reaches the store";
    // The thread is joined before the cancellation below is sent, so the order of the two answers
    // is fixed. What is tested is that an answer from another thread is still heard inside Frame.
    std::thread storeThread(
        [&] { store->CompletePurchase("gem_small"); }); // a store answering from its thread
    storeThread.join();
    store->FailPurchase("gem_small", dk::PurchaseError::UserCancelled);
    engine.Frame(kFrame); // frame 3
    // Code 3 is a purchase before the store was ready, 2 a product that was not in the Initialize
    // list, and 1 the UserCancelled given above. Within frame 3 the answers keep the order in
    // which they were caused, the refusal of gem_unknown coming first.
    EXPECT_THAT(listener->heard,
                ElementsAre("failed gem_small 3 @2", "initialized @2", "failed gem_unknown 2 @3",
                            "bought gem_small at $0.99 @3", "failed gem_small 1 @3"));
    EXPECT_EQ(manager.GetPrice("gem_small"), "$0.99");
    // A product that was registered but has no price in the store gives an empty string.
    EXPECT_EQ(manager.GetPrice("gem_large"), "");
}

TEST_F(StoreTest, AFailedInitialisationIsReportedAndAnswersAfterTheManagerAreDropped) {
    store->initializeAtOnce = false;
    // A manager of the test's own, not the shared Instance, so that it can be destroyed halfway
    // through.
    auto manager = std::make_unique<dk::InappManager>(engine);
    manager->Initialize({"gem_small"}, listener, 1);
    store->FailInitialize("no network");
    engine.Frame(kFrame);
    EXPECT_THAT(listener->heard, ElementsAre("init failed: no network @2"));
    EXPECT_FALSE(manager->IsInitialized());
    // The success is sent while the manager still exists, but the manager goes before the frame
    // that would deliver it. This order leaves an answer pending for an owner that is gone, which
    // must be dropped.
    store->CompleteInitialize();
    manager.reset();
    engine.Frame(kFrame);
    EXPECT_EQ(listener->heard.size(), 1u) << "the manager is gone: nothing more is heard";
}

// A store whose earlier sessions may still answer after it was initialised again, as a real store
// SDK with a late purchase does.
class SessionStore : public dk::FakeStore {
public:
    void Initialize(const std::vector<std::string>& productCodes, int storeNumber, Answers answers) override {
        // Copied before the original is moved into the base call. The test can then answer through
        // either session, although the fake has since been initialised again.
        sessions.push_back(answers);
        FakeStore::Initialize(productCodes, storeNumber, std::move(answers));
    }
    std::vector<Answers> sessions;
};

// Each Initialize call ties its answers to the listener it was given. Both sessions are answered
// here, the old one first, to show that neither the events nor the ready state cross over.
TEST(StoreSessions, ASecondInitializeNeverHandsTheFirstStoresAnswersToTheSecondListener) {
    dk::Engine engine;
    engine.MakeCurrent();
    auto store = std::make_shared<SessionStore>();
    store->initializeAtOnce = false;
    dk::InstallStore(engine, store);
    engine.Frame(kFrame); // frame 1
    auto first = std::make_shared<RecordingListener>(engine);
    auto second = std::make_shared<RecordingListener>(engine);
    dk::InappManager& manager = dk::InappManager::Instance();
    manager.Initialize({"gem_small"}, first, 1);
    manager.Initialize({"gem_small", "gem_large"}, second, 1);
    ASSERT_EQ(store->sessions.size(), 2u);
    EXPECT_EQ(engine.log().Contains("InappManager: initialised again"), true);

    // The first store answers late: its readiness and its purchase belong to the first listener.
    store->sessions[0].onInitialized();
    // gem_small is in both product lists, so the code alone could not tell which listener the
    // purchase belongs to; only the session that answered can.
    store->sessions[0].onPurchased("gem_small");
    engine.Frame(kFrame); // frame 2
    // The two spaces before "@2" are right: this store has no prices, so "at " is followed by an
    // empty price and then by " @2".
    EXPECT_THAT(first->heard, ElementsAre("initialized @2", "bought gem_small at  @2"));
    EXPECT_TRUE(second->heard.empty());
    EXPECT_FALSE(manager.IsInitialized()) << "the second store has not said it is ready";

    store->sessions[1].onInitialized();
    store->sessions[1].onPurchased("gem_large");
    engine.Frame(kFrame); // frame 3
    EXPECT_TRUE(manager.IsInitialized());
    EXPECT_THAT(second->heard, ElementsAre("initialized @3", "bought gem_large at  @3"));
    EXPECT_EQ(first->heard.size(), 2u);
    // The manager makes this refusal itself, outside either session's answers, and it goes to the
    // listener of the latest Initialize.
    manager.Purchase("gem_unknown");
    engine.Frame(kFrame); // frame 4
    EXPECT_THAT(second->heard.back(), "failed gem_unknown 2 @4");
    EXPECT_EQ(first->heard.size(), 2u);
}

class DesktopStoreTest : public ::testing::Test {
protected:
    // No store is installed here, so the engine's default one is used. Frame 1 comes before
    // Initialize and frame 2 delivers its answer, hence the "initialized @2" expected below.
    DesktopStoreTest() {
        engine.MakeCurrent();
        engine.Frame(kFrame);
        dk::InappManager::Instance().Initialize({"gem_small", "gem_large", "gem_huge"}, listener, 1);
        engine.Frame(kFrame);
    }
    dk::GameObject* Find(const std::string& name) { return engine.Find(name); }
    // Gives false when no object has that name, so ASSERT_TRUE around it also checks that the
    // popup is there. An object that is found must carry a Button.
    bool Click(const std::string& name) {
        dk::GameObject* object = Find(name);
        return object && object->GetComponent<dk::Button>()->Click();
    }
    dk::Engine engine;
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>(engine);
};

TEST_F(DesktopStoreTest, TheSandboxAsksThePlayerAndSaysNoMoneyIsCharged) {
    EXPECT_NE(dynamic_cast<dk::DesktopStore*>(&dk::StoreOf(engine)), nullptr)
        << "the desktop's default store";
    EXPECT_EQ(dk::InappManager::Instance().GetPrice("gem_small"), "$0.99");
    EXPECT_EQ(dk::InappManager::Instance().GetPrice("gem_huge"), "$4.99");
    dk::InappManager::Instance().Purchase("gem_large");
    ASSERT_NE(Find("StoreSandbox"), nullptr);
    // Taken as a copy, so the checks do not depend on the popup staying open.
    const std::string text = Find("StoreSandboxText")->GetComponent<dk::Text>()->text;
    EXPECT_THAT(text, HasSubstr("gem_large"));
    EXPECT_THAT(text, HasSubstr("$2.49"));
    EXPECT_THAT(text, HasSubstr("no money is charged"));
    EXPECT_EQ(Find("StoreSandboxTitle")->GetComponent<dk::Text>()->text, "SANDBOX STORE");
    // One purchase is decided at a time. This one is refused with code 4 and leaves the popup for
    // gem_large as it was, so the Buy click below still buys gem_large.
    dk::InappManager::Instance().Purchase("gem_small"); // while the player decides
    ASSERT_TRUE(Click("StoreSandboxBuy"));
    EXPECT_EQ(Find("StoreSandbox"), nullptr) << "the popup closes";
    engine.Frame(kFrame);
    // The refusal comes before the success because it was caused first, while the popup was still
    // waiting for its click. Both are delivered in frame 3.
    EXPECT_THAT(listener->heard,
                ElementsAre("initialized @2", "failed gem_small 4 @3", "bought gem_large at $2.49 @3"));

    listener->heard.clear();
    // The next Frame call is number 4 and runs with the scene change requested. The purchase is
    // then cancelled before frame 5, which gives "@5" below.
    engine.LoadScene(0); // the popup survives scene changes; a purchase can finish anywhere
    engine.Frame(kFrame);
    dk::InappManager::Instance().Purchase("gem_huge");
    ASSERT_TRUE(Click("StoreSandboxCancel"));
    engine.Frame(kFrame);
    EXPECT_THAT(listener->heard, ElementsAre("failed gem_huge 1 @5"));
}

// --- the kit -------------------------------------------------------------------------------------

class KitTest : public ::testing::Test {
protected:
    // The fake is installed in the engine before any test body runs, so the static-looking
    // wrappers, such as AgreeManager and SupportTools, end up at the object the test holds in
    // `kit`.
    KitTest() {
        engine.MakeCurrent();
        dk::InstallServiceKit(engine, kit);
        engine.Frame(kFrame);
    }
    dk::Engine engine;
    std::shared_ptr<dk::FakeKit> kit = std::make_shared<dk::FakeKit>();
};

TEST_F(KitTest, TheAgreementCallsBackOnceWithOneOfItsTwoAnswers) {
    std::vector<std::string> answers;
    dk::AgreeManager::Instance().LoadAgreeScene([&] { answers.push_back("accept"); },
                                                [&] { answers.push_back("refuse"); }, 0, "WorldDunkAvor");
    EXPECT_EQ(kit->agreeTitle, "WorldDunkAvor");
    EXPECT_EQ(kit->agreeOption, 0);
    // A kit that answers twice and both ways: only the first answer counts.
    auto accept = kit->onAccept;
    // Both callbacks are held as copies, so they can be called again and again no matter what
    // becomes of the kit's own fields.
    auto refuse = kit->onRefuse;
    accept();
    refuse();
    accept();
    EXPECT_TRUE(answers.empty()) << "never inside the kit's call";
    engine.Frame(kFrame);
    EXPECT_THAT(answers, ElementsAre("accept"));
}

TEST_F(KitTest, MoreGamesAndTheRewardCodeCallBackOnce) {
    int closed = 0;
    std::vector<std::string> results;
    kit->moreViewOk = true;
    dk::MoreManager::Instance().Init("com.quenzal.dunkavor");
    EXPECT_THAT(kit->initPackages, ElementsAre("com.quenzal.dunkavor"));
    EXPECT_TRUE(dk::MoreManager::Instance().IsMoreViewOk());
    dk::MoreManager::Instance().LoadMoreGameScene([&] { ++closed; });
    auto close = kit->onMoreClosed;
    close();
    // The second close and the later "66" stand for a kit that repeats itself. One frame then
    // delivers everything, and the counts must show one close and the first result, "55".
    close();
    dk::RewardCodeManager::Instance().ShowRewardCode(nullptr, "0001", "abc",
                                                     [&](const std::string& r) { results.push_back(r); });
    auto answer = kit->onRewardResult;
    answer("55");
    answer("66");
    engine.Frame(kFrame);
    EXPECT_EQ(closed, 1);
    EXPECT_THAT(results, ElementsAre("55"));
    kit->korean = true;
    EXPECT_TRUE(dk::SupportTools::IsKorLan());
}

class DesktopKitTest : public ::testing::Test {
protected:
    // May be called several times in one test: each call builds a new kit from its settings, puts
    // it in place of the last one and runs a frame. The engine stays the same, so its frame count
    // and opened addresses carry on.
    void Install(dk::DesktopKitSettings settings) {
        engine.MakeCurrent();
        kit = std::make_shared<dk::DesktopKit>(engine, std::move(settings));
        dk::InstallServiceKit(engine, kit);
        engine.Frame(kFrame);
    }
    // Asks for a reward and runs frames until the answer is heard. A time-out returns "<no
    // answer>", which cannot be mistaken for the "-1" that the kit itself gives for a failure.
    std::string AskReward(const std::string& code, int maxFrames = 600) {
        std::vector<std::string> results;
        dk::RewardCodeManager::Instance().ShowRewardCode(nullptr, "0042", code,
                                                         [&](const std::string& r) { results.push_back(r); });
        for (int f = 0; f < maxFrames && results.empty(); ++f) {
            engine.Frame(kFrame);
            // The web request takes real time, while frames here would otherwise pass almost at
            // once. The default 600 frames therefore wait at least 1.2 seconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Zero answers pass here on purpose; the caller's comparison with "<no answer>" reports
        // that case.
        EXPECT_LE(results.size(), 1u);
        return results.empty() ? "<no answer>" : results[0];
    }
    dk::Engine engine;
    std::shared_ptr<dk::DesktopKit> kit;
};

TEST_F(DesktopKitTest, TheAgreementIsASceneOfItsOwnWithAcceptAndRefuse) {
    Install({});
    for (bool accept : {true, false}) {
        std::vector<std::string> answers;
        dk::AgreeManager::Instance().LoadAgreeScene([&] { answers.push_back("accept"); },
                                                    [&] { answers.push_back("refuse"); }, 0, "WorldDunkAvor");
        engine.Frame(kFrame);
        EXPECT_EQ(engine.ActiveScene(), dk::DesktopKit::kAgreeSceneIndex);
        EXPECT_EQ(engine.Find("AgreeTitle")->GetComponent<dk::Text>()->text, "WorldDunkAvor");
        ASSERT_TRUE(engine.Find(accept ? "AgreeAccept" : "AgreeRefuse")->GetComponent<dk::Button>()->Click());
        // Clicks the opposite button before the next frame, while the scene is still up. The click
        // itself succeeds, but only the first choice may be called back.
        ASSERT_TRUE(engine.Find(accept ? "AgreeRefuse" : "AgreeAccept")->GetComponent<dk::Button>()->Click());
        engine.Frame(kFrame);
        EXPECT_THAT(answers, ElementsAre(accept ? "accept" : "refuse"));
    }
}

TEST_F(DesktopKitTest, MoreGamesAreOfferedOnlyWithAPage) {
    Install({});
    EXPECT_FALSE(dk::MoreManager::Instance().IsMoreViewOk());
    int closed = 0;
    // Without a page address the callback must still come, or a caller that waits for the close
    // would wait for ever.
    dk::MoreManager::Instance().LoadMoreGameScene([&] { ++closed; });
    engine.Frame(kFrame);
    EXPECT_EQ(closed, 1) << "nothing to show: left at once";

    dk::DesktopKitSettings settings;
    settings.moreGamesUrl = "https://games.example/more";
    Install(settings);
    EXPECT_TRUE(dk::MoreManager::Instance().IsMoreViewOk());
    closed = 0;
    dk::MoreManager::Instance().LoadMoreGameScene([&] { ++closed; });
    engine.Frame(kFrame);
    EXPECT_EQ(engine.ActiveScene(), dk::DesktopKit::kMoreGamesSceneIndex);
    EXPECT_EQ(dk::MoreGamesPageUrl(engine), "https://games.example/more");
    ASSERT_TRUE(engine.Find("MoreGamesOpen")->GetComponent<dk::Button>()->Click());
    EXPECT_THAT(engine.app().OpenedUrls(), ElementsAre("https://games.example/more"));
    // Opening the page in the browser does not close the scene; the callback belongs to leaving
    // it.
    EXPECT_EQ(closed, 0);
    ASSERT_TRUE(engine.Find("MoreGamesClose")->GetComponent<dk::Button>()->Click());
    // Leaves a second time, after the Close button and before the frame, and the close must still
    // be counted once.
    dk::LeaveMoreGamesPage(engine);
    engine.Frame(kFrame);
    EXPECT_EQ(closed, 1);
}

TEST_F(DesktopKitTest, TheRewardCodeIsAFormPostAnsweringMinusOneOnAnyFailure) {
    webtest::LocalWebServer server;
    server.On("/reward", 200, "120");
    // Has the same body as the working address, so the expected "-1" can only come from the status
    // 500.
    server.On("/broken", 500, "120");
    server.On("/nothing", 200, "-1");

    struct Case {
        std::string url;
        const char* result;
    };
    // The failures differ in kind: no address set, a "-1" sent by the server itself, an error
    // status, a refused connection and an address that is not a web one. The caller sees "-1" for
    // each of them.
    const Case cases[] = {
        {"", "-1"},
        {server.Url("/reward"), "120"},
        {server.Url("/nothing"), "-1"},
        {server.Url("/broken"), "-1"},
        {webtest::RefusingUrl("/reward"), "-1"},
        {"file:///etc/passwd", "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        dk::DesktopKitSettings settings;
        settings.rewardCodeUrl = c.url;
        Install(settings);
        EXPECT_EQ(AskReward("5f3a9c"), c.result);
    }
    // The checks below sit inside a loop and a condition, so they would pass without a word if no
    // request had arrived. This flag turns that into a failure.
    bool sawForm = false;
    for (const webtest::ReceivedRequest& request : server.Received())
        if (request.path == "/reward") {
            EXPECT_EQ(request.method, "POST");
            // "0042" is the number AskReward passes, with its leading zeros kept, and "5f3a9c" is
            // the code from the loop above.
            EXPECT_EQ(request.body, "appNo=0042&userCode=5f3a9c");
            EXPECT_THAT(request.contentType, HasSubstr("application/x-www-form-urlencoded"));
            sawForm = true;
        }
    EXPECT_TRUE(sawForm);
}

TEST_F(DesktopKitTest, KoreanComesFromTheLocale) {
    struct Case {
        const char* locale;
        bool korean;
    };
    // The language part is compared as a whole, without regard to case, and ends at "_", "-" or
    // the end of the text. "kok_IN" is there because a plain test for a leading "ko" would wrongly
    // accept it.
    for (const Case c :
         {Case{"ko_KR.UTF-8", true}, Case{"ko", true}, Case{"KO_kr", true}, Case{"ko-KR", true},
          Case{"kok_IN", false}, Case{"en_US.UTF-8", false}, Case{"", false}, Case{"C", false}}) {
        dk::DesktopKitSettings settings;
        settings.locale = c.locale;
        Install(settings);
        EXPECT_EQ(dk::SupportTools::IsKorLan(), c.korean) << c.locale;
    }
}

} // namespace
