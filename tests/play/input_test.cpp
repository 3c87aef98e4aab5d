// The input object: touch events to every subscriber, once per frame and once per physics step.

#include "platform/physics/PhysicsWorld.h"
#include "play/InputManager.h"
#include "tests/play/PlayFixture.h"

#include <gtest/gtest.h>

namespace {

struct Event {
    std::string subscriber;
    InputType type;
    int phase;
    glm::vec3 pos;
    int id;
};

// A game engine with an empty scene (index 99) holding only the input object, and two recording
// subscribers.
class InputDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        app::GameOptions options;
        options.dataDir = folder.Path() + "/data";
        options.cacheDir = folder.Path() + "/cache";
        engine = app::CreateGameEngine(options);
        engine->MakeCurrent();
        engine->RegisterScene(99, [](dk::Engine&) {});
        engine->LoadScene(99);
        engine->Frame(playtest::kFrame);
        input = InputManager::Instance();
        for (const char* name : {"first", "second"})
            input->AddTouchEvent(name, [this, name](InputType type, int phase, glm::vec3 pos, int id) {
                events.push_back({name, type, phase, pos, id});
            });
        engine->Frame(playtest::kFrame);
    }
    // Runs one frame with the touch and returns how many physics steps it had.
    int FrameWith(dk::TouchPhase phase, glm::vec2 at) {
        engine->input().SetTouch(phase, at);
        const long long stepsBefore = Steps();
        engine->Frame(playtest::kFrame);
        return static_cast<int>(Steps() - stepsBefore);
    }
    long long Steps() const { return dk::PhysicsWorld::Of(*engine)->profile().steps; }
    size_t EventsOf(const std::string& who) const {
        return static_cast<size_t>(
            std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.subscriber == who; }));
    }

    enginetest::TempFolder folder;
    std::unique_ptr<dk::Engine> engine;
    InputManager* input = nullptr;
    std::vector<Event> events;
};

TEST_F(InputDispatch, SetsTheGravityOfTheBallsWhenCreated) {
    EXPECT_EQ(dk::PhysicsWorld::Of(*engine)->Gravity(), glm::vec3(0.0f, -60.0f, 0.0f));
}

TEST_F(InputDispatch, ReportsTheFirstTouchToEverySubscriberInOrderOncePerFrameAndPerStep) {
    const int steps = FrameWith(dk::TouchPhase::Began, {120.0f, 340.0f});
    ASSERT_EQ(events.size(), static_cast<size_t>(2 * (steps + 1)));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].subscriber, i % 2 == 0 ? "first" : "second");
        EXPECT_EQ(events[i].type, InputType::FINGER);
        EXPECT_EQ(events[i].phase, 0);
        EXPECT_EQ(events[i].pos, glm::vec3(120.0f, 340.0f, 1.0f));
        EXPECT_EQ(events[i].id, 0);
    }
}

TEST_F(InputDispatch, AHeldTouchIsStationaryEveryFrameAndEveryStep) {
    FrameWith(dk::TouchPhase::Began, {100.0f, 100.0f});
    events.clear();
    int deliveries = 0;
    for (int frame = 0; frame < 6; ++frame) {
        engine->input().SetFingerDown({100.0f, 100.0f});
        const long long before = Steps();
        engine->Frame(playtest::kFrame);
        deliveries += 1 + static_cast<int>(Steps() - before);
    }
    EXPECT_EQ(deliveries, 11) << "six frames of 1/60 s hold five steps of 0.02 s";
    EXPECT_EQ(EventsOf("first"), static_cast<size_t>(deliveries));
    for (const Event& e : events)
        EXPECT_EQ(e.phase, 2);
}

TEST_F(InputDispatch, AnEndedTouchIsDeliveredByTheStepAndAgainByTheFrame) {
    FrameWith(dk::TouchPhase::Began, {100.0f, 100.0f});
    // Find a frame with a physics step for the release.
    events.clear();
    int steps = FrameWith(dk::TouchPhase::Ended, {100.0f, 150.0f});
    if (steps == 0) {
        FrameWith(dk::TouchPhase::Began, {100.0f, 100.0f});
        events.clear();
        steps = FrameWith(dk::TouchPhase::Ended, {100.0f, 150.0f});
    }
    ASSERT_EQ(steps, 1);
    EXPECT_EQ(EventsOf("first"), 2u);
    for (const Event& e : events)
        EXPECT_EQ(e.phase, 3);
    events.clear();
    engine->Frame(playtest::kFrame);
    EXPECT_TRUE(events.empty()) << "the lifted finger is gone";
}

TEST_F(InputDispatch, ACancelledTouchIsNotReported) {
    FrameWith(dk::TouchPhase::Began, {100.0f, 100.0f});
    events.clear();
    FrameWith(dk::TouchPhase::Canceled, {100.0f, 100.0f});
    EXPECT_TRUE(events.empty());
}

TEST_F(InputDispatch, ARemovedSubscriberHearsNothingMore) {
    input->RemoveTouchEvent("first");
    FrameWith(dk::TouchPhase::Began, {100.0f, 100.0f});
    EXPECT_EQ(EventsOf("first"), 0u);
    EXPECT_GT(EventsOf("second"), 0u);
}

// Callbacks that change the subscriber list while a dispatch walks it. Subscribers "first" and
// "second" are in place; "late" stands for one added during the walk.
struct ChangeDuringWalkCase {
    const char* name;
    const char* changer; // the subscriber whose callback makes the change, on its first call
    std::vector<const char*> removes;
    bool addsLate = false;
    // Who hears the dispatch that makes the change, in order.
    std::vector<std::string> firstDispatch;
    std::vector<std::string> later; // every dispatch after that one
};

class InputDispatchChanges : public InputDispatch,
                             public ::testing::WithParamInterface<ChangeDuringWalkCase> {};

TEST_P(InputDispatchChanges, AddedOnesWaitForTheNextDispatchRemovedOnesAreNotCalledAgain) {
    const ChangeDuringWalkCase& c = GetParam();
    // Subscribers are told apart by address: one fixed string per name.
    static const std::string kNames[] = {"first", "second", "late"};
    auto key = [](std::string_view name) -> const char* {
        for (const std::string& n : kNames)
            if (n == name)
                return n.c_str();
        return nullptr;
    };
    bool changed = false;
    auto record = [this](const char* name) {
        return [this, name](InputType type, int phase, glm::vec3 pos, int id) {
            events.push_back({name, type, phase, pos, id});
        };
    };
    input->touchEvent.clear(); // the fixture's recorders, replaced by ones that make the change
    for (const char* name : {key("first"), key("second")})
        input->AddTouchEvent(name, [&, name](InputType type, int phase, glm::vec3 pos, int id) {
            events.push_back({name, type, phase, pos, id});
            if (changed || std::string(name) != c.changer)
                return;
            changed = true;
            if (c.addsLate)
                input->AddTouchEvent(key("late"), record("late"));
            for (const char* gone : c.removes)
                input->RemoveTouchEvent(key(gone));
        });

    // The first dispatch of a frame with a touch makes the change; the frame's remaining dispatches
    // (one per physics step, then the frame's own) and those of the next frame see the list as it is
    // afterwards.
    auto repeated = [](std::vector<std::string> head, const std::vector<std::string>& dispatch, int times) {
        for (int i = 0; i < times; ++i)
            head.insert(head.end(), dispatch.begin(), dispatch.end());
        return head;
    };
    auto heard = [this] {
        std::vector<std::string> names;
        for (const Event& e : events)
            names.push_back(e.subscriber);
        events.clear();
        return names;
    };
    const int firstSteps = FrameWith(dk::TouchPhase::Began, {100.0f, 100.0f});
    ASSERT_TRUE(changed);
    EXPECT_EQ(heard(), repeated(c.firstDispatch, c.later, firstSteps)) << "the frame of the change";
    const int laterSteps = FrameWith(dk::TouchPhase::Stationary, {100.0f, 100.0f});
    EXPECT_EQ(heard(), repeated({}, c.later, laterSteps + 1)) << "the next frame";
    EXPECT_EQ(input->touchEvent.size(), c.later.size());
}

INSTANTIATE_TEST_SUITE_P(
    InputDispatch, InputDispatchChanges,
    ::testing::Values(
        ChangeDuringWalkCase{"removes_itself", "first", {"first"}, false, {"first", "second"}, {"second"}},
        ChangeDuringWalkCase{"removes_one_not_yet_called", "first", {"second"}, false, {"first"}, {"first"}},
        ChangeDuringWalkCase{
            "removes_one_already_called", "second", {"first"}, false, {"first", "second"}, {"second"}},
        ChangeDuringWalkCase{"removes_everyone", "first", {"first", "second"}, false, {"first"}, {}},
        ChangeDuringWalkCase{"adds_one", "first", {}, true, {"first", "second"}, {"first", "second", "late"}},
        ChangeDuringWalkCase{"adds_one_and_removes_it_again",
                             "second",
                             {"late"},
                             true,
                             {"first", "second"},
                             {"first", "second"}},
        ChangeDuringWalkCase{"adds_one_and_removes_itself",
                             "first",
                             {"first"},
                             true,
                             {"first", "second"},
                             {"second", "late"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputDispatch, TheInstanceBelongsToItsScene) {
    EXPECT_EQ(InputManager::Instance(), input);
    EXPECT_EQ(input->gameObject().Name(), "InputManager");
    engine->LoadScene(99);
    engine->Frame(playtest::kFrame);
    InputManager* next = InputManager::Instance();
    EXPECT_NE(next, nullptr);
    EXPECT_TRUE(next->touchEvent.empty()) << "a fresh input object for the new scene";
}

} // namespace
