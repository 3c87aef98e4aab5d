// The engine contract: hook order, frame order, physics steps, timed sequences, scene loads and
// singletons, checked with a recording behaviour.

#include "tests/engine/EngineTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

using enginetest::FakePhysics;
using enginetest::Journal;
using enginetest::Recorder;
using Lines = std::vector<std::string>;

namespace {

constexpr float kShortFrame = 0.01f; // shorter than a physics step, so lifecycle cases see none

// Drives one engine for one test. Recorder hooks and frame markers go into the same journal, so a
// single list of lines shows what ran and in which frame.
struct Fixture {
    Journal journal; // outlives the engine, whose destruction still runs hooks
    dk::Engine engine;

    // An object carrying a recorder named like the object.
    dk::GameObject* Make(const std::string& name, dk::GameObject* parent = nullptr) {
        // Outside a BuildScope the object is live from the start, so AddComponent runs Created and
        // Enabled before Make returns. A callback wired on the recorder afterwards is too late for
        // Created; cases that need onCreated hold a BuildScope open while they wire it.
        dk::GameObject* object = engine.CreateObject(name, parent);
        object->AddComponent<Recorder>(journal, name);
        return object;
    }
    // The component pointer is dereferenced unchecked, so the object must come from Make. Plain
    // CreateObject objects such as "parent" and "holder" carry no recorder.
    Recorder& RecorderOf(dk::GameObject* object) { return *object->GetComponent<Recorder>(); }
    void Frames(int count, float dt = kShortFrame) {
        for (int i = 0; i < count; ++i) {
            // The marker goes in before the frame, while frameCount still holds the previous
            // number: the first call writes "|1", and hooks then see frameCount == 1. Lines after
            // "|1" therefore cover frame 1, its end-of-frame work and whatever the case does
            // before frame 2.
            journal.Add("|" + std::to_string(engine.time().frameCount + 1));
            engine.Frame(dt);
        }
    }
};

// One script and the exact journal it must leave. The comparison is for equality, so an extra,
// missing or repeated hook fails as surely as a wrong order.
struct LifecycleCase {
    const char* name;
    std::function<void(Fixture&)> run;
    Lines expected;
};

const LifecycleCase kLifecycleCases[] = {
    {"BuiltActive",
     [](Fixture& f) {
         {
             // An open scope holds back Created and Enabled for what is built inside it. That is
             // why "scope closes" comes ahead of "a.Created", although the recorder was added
             // first.
             dk::Engine::BuildScope scope(f.engine);
             f.Make("a");
             f.journal.Add("scope closes");
         }
         f.Frames(2);
     },
     {"scope closes", "a.Created", "a.Enabled", "|1", "a.FirstFrame", "a.EveryFrame", "|2", "a.EveryFrame"}},
    {"BuiltInactiveThenActivated",
     [](Fixture& f) {
         dk::GameObject* a;
         {
             dk::Engine::BuildScope scope(f.engine);
             a = f.Make("a");
             // Switched off before the scope closes, the object gets no hook at closing. Created
             // waits for the first activation and then runs at once, before the "|2" marker, with
             // FirstFrame following in frame 2.
             a->SetActive(false);
         }
         f.Frames(1);
         a->SetActive(true);
         f.Frames(1);
     },
     {"|1", "a.Created", "a.Enabled", "|2", "a.FirstFrame", "a.EveryFrame"}},
    {"ChildActivatedThroughItsParent",
     [](Fixture& f) {
         dk::GameObject* parent = f.engine.CreateObject("parent");
         // The child is active itself but sits under an inactive parent, and that alone delays its
         // Created. Activating the parent runs the child's Created and Enabled immediately.
         parent->SetActive(false);
         f.Make("child", parent);
         f.Frames(1);
         parent->SetActive(true);
         f.Frames(1);
     },
     {"|1", "child.Created", "child.Enabled", "|2", "child.FirstFrame", "child.EveryFrame"}},
    {"DeactivatedAndReactivated",
     [](Fixture& f) {
         dk::GameObject* a = f.Make("a");
         f.Frames(1);
         a->SetActive(false);
         f.Frames(1);
         // Coming back repeats Enabled but neither Created nor FirstFrame, which belong to the
         // behaviour's whole life. Frame 3 therefore shows a.EveryFrame alone.
         a->SetActive(true);
         f.Frames(1);
     },
     {"a.Created", "a.Enabled", "|1", "a.FirstFrame", "a.EveryFrame", "a.Disabled", "|2", "a.Enabled", "|3",
      "a.EveryFrame"}},
    {"ParentDeactivatedDisablesTheSubtree",
     [](Fixture& f) {
         dk::GameObject* a = f.Make("a");
         f.Make("b", a);
         // Disabled reaches the subtree from the top down, a before b, and inside the SetActive
         // call, as both lines stand before "|1".
         a->SetActive(false);
         f.Frames(1);
     },
     {"a.Created", "a.Enabled", "b.Created", "b.Enabled", "a.Disabled", "b.Disabled", "|1"}},
    {"BehaviourDisabledAndReenabled",
     [](Fixture& f) {
         dk::GameObject* a = f.Make("a");
         // Disabling before the first frame costs a its FirstFrame in frame 1 but does not lose
         // it: the hook is still owed and runs in frame 2, after the second Enabled.
         f.RecorderOf(a).SetEnabled(false);
         f.Frames(1);
         f.RecorderOf(a).SetEnabled(true);
         f.Frames(1);
     },
     {"a.Created", "a.Enabled", "a.Disabled", "|1", "a.Enabled", "|2", "a.FirstFrame", "a.EveryFrame"}},
    {"CreatedDuringEveryFrameStartsNextFrame",
     [](Fixture& f) {
         dk::GameObject* a = f.Make("a");
         f.RecorderOf(a).onEveryFrame = [&f](Recorder& r) {
             // The frame test keeps it to a single b. Its Created and Enabled run inside a's
             // EveryFrame, but it gets no EveryFrame in frame 1. In frame 2 b.FirstFrame precedes
             // a.EveryFrame, because pending FirstFrame hooks run before the EveryFrame pass.
             if (r.engine().time().frameCount == 1)
                 f.Make("b");
         };
         f.Frames(2);
     },
     {"a.Created", "a.Enabled", "|1", "a.FirstFrame", "a.EveryFrame", "b.Created", "b.Enabled", "|2",
      "b.FirstFrame", "a.EveryFrame", "b.EveryFrame"}},
    {"CreatedDeactivatesItsOwnObject",
     [](Fixture& f) {
         dk::GameObject* a;
         {
             dk::Engine::BuildScope scope(f.engine); // the builder wires the hook before Created runs
             a = f.Make("a");
             // Turning itself off inside Created cancels the Enabled that would follow. Disabled
             // is not owed either, since the behaviour had not been enabled. The later activation
             // runs Enabled without a second Created.
             f.RecorderOf(a).onCreated = [](Recorder& self) { self.gameObject().SetActive(false); };
         }
         f.Frames(1);
         a->SetActive(true);
         f.Frames(1);
     },
     {"a.Created", "|1", "a.Enabled", "|2", "a.FirstFrame", "a.EveryFrame"}},
    {"DestroyedBySceneLoad",
     [](Fixture& f) {
         f.engine.RegisterScene(0, [&f](dk::Engine&) { f.Make("a"); });
         f.engine.RegisterScene(1, [&f](dk::Engine&) { f.Make("b"); });
         // LoadScene just records a request; the builder runs at the end of the next frame, so
         // a.Created stands after "|1".
         f.engine.LoadScene(0);
         f.Frames(1);
         // The old scene still gets its full frame 2, and then the load takes a down completely
         // before it builds b. Reversing those two steps would put b.Created ahead of a.Disabled.
         f.engine.LoadScene(1);
         f.Frames(2);
     },
     {"|1", "a.Created", "a.Enabled", "|2", "a.FirstFrame", "a.EveryFrame", "a.Disabled", "a.Destroyed",
      "b.Created", "b.Enabled", "|3", "b.FirstFrame", "b.EveryFrame"}},
    {"EnabledDuringEveryFrameHasItsFirstFrameNext", // not this frame, although it comes later in order
     [](Fixture& f) {
         dk::GameObject* a = f.Make("a");
         dk::GameObject* b = f.Make("b");
         f.RecorderOf(b).SetEnabled(false);
         // b comes after a in the EveryFrame pass, so it is already enabled when its turn would
         // come in frame 1. It is skipped because it has not had its FirstFrame, and that pass is
         // over for this frame.
         f.RecorderOf(a).onEveryFrame = [b](Recorder& r) {
             if (r.engine().time().frameCount == 1)
                 b->GetComponent<Recorder>()->SetEnabled(true);
         };
         f.Frames(2);
     },
     {"a.Created", "a.Enabled", "b.Created", "b.Enabled", "b.Disabled", "|1", "a.FirstFrame", "a.EveryFrame",
      "b.Enabled", "|2", "b.FirstFrame", "a.EveryFrame", "b.EveryFrame"}},
    {"DestroysItselfInCreated",
     [](Fixture& f) {
         {
             dk::Engine::BuildScope scope(f.engine);
             f.RecorderOf(f.Make("a")).onCreated = [](Recorder& self) {
                 // Destroy during Created suppresses Enabled, and with it Disabled. Destroyed
                 // still runs, at the end of frame 1, because Created did run.
                 self.engine().Destroy(&self.gameObject());
             };
         }
         f.Frames(2);
     },
     {"a.Created", "|1", "a.Destroyed", "|2"}},
    {"CreatedReparentsItsOwnObject", // the move re-checks the object's activity while Created runs
     [](Fixture& f) {
         dk::GameObject* holder = f.engine.CreateObject("holder");
         {
             dk::Engine::BuildScope scope(f.engine);
             f.RecorderOf(f.Make("a")).onCreated = [holder](Recorder& self) {
                 // If the activity check made by the move also ran Enabled, the hook could appear
                 // twice, or ahead of the end of Created. The journal must hold exactly one
                 // a.Enabled. The holder has no recorder and so leaves no lines.
                 self.gameObject().SetParent(holder);
             };
         }
         f.Frames(1);
     },
     {"a.Created", "a.Enabled", "|1", "a.FirstFrame", "a.EveryFrame"}},
    {"MadeWhileTheOldSceneIsTornDown", // belongs to the old scene unless marked to survive
     [](Fixture& f) {
         f.engine.RegisterScene(0, [&f](dk::Engine& e) {
             // This hook fires in the middle of the teardown caused by loading scene 1. Both
             // objects made here come alive at once; teardown then has to pick up the leftover
             // too, before b is built. The kept one was created before b, so it precedes b in both
             // passes of frame 3.
             f.RecorderOf(f.Make("a")).onDestroyed = [&f, &e](Recorder&) {
                 f.Make("leftover");
                 e.DontDestroyOnLoad(f.Make("kept"));
             };
         });
         f.engine.RegisterScene(1, [&f](dk::Engine&) { f.Make("b"); });
         f.engine.LoadScene(0);
         f.Frames(1);
         f.engine.LoadScene(1);
         f.Frames(2);
     },
     {"|1",
      "a.Created",
      "a.Enabled",
      "|2",
      "a.FirstFrame",
      "a.EveryFrame",
      "a.Disabled",
      "a.Destroyed",
      "leftover.Created",
      "leftover.Enabled",
      "kept.Created",
      "kept.Enabled",
      "leftover.Disabled",
      "leftover.Destroyed",
      "b.Created",
      "b.Enabled",
      "|3",
      "kept.FirstFrame",
      "b.FirstFrame",
      "kept.EveryFrame",
      "b.EveryFrame"}},
    {"DestroyedDuringEveryFrameByAnEarlierBehaviour",
     [](Fixture& f) {
         dk::GameObject* a = f.Make("a");
         dk::GameObject* b = f.Make("b");
         // b has had its FirstFrame when a destroys it, as that whole pass ran first. Its
         // EveryFrame is dropped, and Disabled and Destroyed follow at the end of the same frame.
         f.RecorderOf(a).onEveryFrame = [b](Recorder& r) {
             if (r.engine().time().frameCount == 1)
                 r.engine().Destroy(b);
         };
         f.Frames(2);
     },
     {"a.Created", "a.Enabled", "b.Created", "b.Enabled", "|1", "a.FirstFrame", "b.FirstFrame",
      "a.EveryFrame", "b.Disabled", "b.Destroyed", "|2", "a.EveryFrame"}},
    {"DestroysItselfDuringEveryFrame",
     [](Fixture& f) {
         dk::GameObject* a = f.Make("a");
         // The hook needs no frame test: the object is removed at the end of frame 1, so there is
         // no second EveryFrame to call Destroy again.
         f.RecorderOf(a).onEveryFrame = [](Recorder& r) { r.engine().Destroy(&r.gameObject()); };
         f.Frames(2);
     },
     {"a.Created", "a.Enabled", "|1", "a.FirstFrame", "a.EveryFrame", "a.Disabled", "a.Destroyed", "|2"}},
    {"DestroyedHookDestroysAnEarlierObject",
     [](Fixture& f) {
         dk::GameObject* a = f.Make("a");
         dk::GameObject* b = f.Make("b");
         // Here b's removal queues a, which was created earlier. Removal has to go on until
         // nothing is waiting: a single forward walk would already be past a and leave it for
         // frame 2. The expected lines put a.Destroyed before "|2".
         f.RecorderOf(b).onDestroyed = [a](Recorder& r) { r.engine().Destroy(a); };
         // Being inactive at once does not mean Disabled runs at once: b.Disabled appears after
         // a.EveryFrame, together with the removal.
         f.engine.Destroy(b); // between frames: inactive at once, removed at the end of the next frame
         f.Frames(2);
     },
     {"a.Created", "a.Enabled", "b.Created", "b.Enabled", "|1", "a.FirstFrame", "a.EveryFrame", "b.Disabled",
      "b.Destroyed", "a.Disabled", "a.Destroyed", "|2"}},
    {"NeverActiveThenDestroyed",
     [](Fixture& f) {
         dk::GameObject* a;
         {
             dk::Engine::BuildScope scope(f.engine);
             a = f.Make("a");
             a->SetActive(false);
         }
         // Without a Created there is nothing to undo, so neither Disabled nor Destroyed runs.
         // Compare DestroysItselfInCreated, where Created ran and Destroyed is therefore owed.
         f.engine.Destroy(a);
         f.Frames(1);
     },
     {"|1"}},
};

class EngineLifecycle : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(EngineLifecycle, HooksRunInContractOrder) {
    Fixture f;
    GetParam().run(f);
    // The comparison comes while the fixture is still alive, so hooks run by the engine's own
    // destruction are not part of the expected lines.
    EXPECT_EQ(f.journal.lines, GetParam().expected);
}

// The generator turns the case name into part of the test name. GoogleTest accepts only unique
// names made of letters, digits and underscores there, so a new case must keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, EngineLifecycle, ::testing::ValuesIn(kLifecycleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- attaching to an object already destroyed ---------------------------------------------------

struct LateAttachCase {
    const char* name;
    std::function<void(Fixture&, dk::GameObject& doomed)> attach; // makes something named "late"
    bool lateWasLive; // "late" had its Created before it went with the doomed object
};

// The first three cases attach between Destroy and the removal; the last attaches during the
// removal itself. In the third, Make brings "late" to life as a root before the move, so it alone
// has had its Created.
const LateAttachCase kLateAttachCases[] = {
    {"ComponentAdded", [](Fixture& f, dk::GameObject& d) { d.AddComponent<Recorder>(f.journal, "late"); },
     false},
    {"ChildCreated", [](Fixture& f, dk::GameObject& d) { f.Make("late", &d); }, false},
    {"LiveObjectMovedUnderIt", [](Fixture& f, dk::GameObject& d) { f.Make("late")->SetParent(&d); }, true},
    {"ChildMadeInItsDestroyedHook",
     [](Fixture& f, dk::GameObject& d) {
         // Runs while doomed is being removed. The new child joins a parent already on its way
         // out, so it must go in the same removal without having had its Created.
         f.RecorderOf(&d).onDestroyed = [&f](Recorder& self) { f.Make("late", &self.gameObject()); };
     },
     false},
};

class EngineLateAttach : public ::testing::TestWithParam<LateAttachCase> {};

// Whatever joins a destroyed object goes with it: nothing is left pointing at the removed object.
TEST_P(EngineLateAttach, GoesWithTheDestroyedObject) {
    const LateAttachCase& c = GetParam();
    Fixture f;
    dk::GameObject* doomed = f.Make("doomed");
    // One full frame makes doomed an ordinary running object. After Destroy, the first of the two
    // later frames removes it, and the second would expose a hook or pointer that outlived it.
    f.Frames(1);
    f.engine.Destroy(doomed);
    c.attach(f, *doomed);
    f.Frames(2);
    // The search has to include inactive objects: a leftover under a destroyed parent would be
    // inactive, and plain Find would miss it.
    EXPECT_EQ(f.engine.FindIncludingInactive("late"), nullptr);
    EXPECT_TRUE(f.engine.RootObjects().empty());
    EXPECT_TRUE(f.engine.AllBehaviours().empty());
    const auto count = [&f](const std::string& line) {
        return std::count(f.journal.lines.begin(), f.journal.lines.end(), line);
    };
    // Destroyed must match Created one for one: both once for the object that was live, neither
    // for the others.
    EXPECT_EQ(count("late.Created"), c.lateWasLive ? 1 : 0);
    EXPECT_EQ(count("late.Destroyed"), c.lateWasLive ? 1 : 0);
    // Zero even for the object that was live, because moving it under the destroyed parent makes
    // it inactive before the next EveryFrame pass.
    EXPECT_EQ(count("late.EveryFrame"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineLateAttach, ::testing::ValuesIn(kLateAttachCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- physics steps ----------------------------------------------------------------------------

TEST(EnginePhysics, StepsRunBeforeFirstFrameAndEveryFrame) {
    Fixture f;
    f.engine.SetPhysicsFactory([&f](dk::Engine&) { return std::make_unique<FakePhysics>(&f.journal); });
    f.engine.CreateObject("a")->AddComponent<Recorder>(f.journal, "a", true);
    // With a 0.02 s step, 0.05 s holds two steps and leaves 0.01 s over. Each step is a full
    // round: the behaviours' PhysicsStep, then the world's step, then its events. Both rounds
    // finish before FirstFrame.
    f.Frames(1, 0.05f);
    const Lines expected = {"a.Created",     "a.Enabled",    "|1",
                            "a.PhysicsStep", "physics.Step", "physics.Events",
                            "a.PhysicsStep", "physics.Step", "physics.Events",
                            "a.FirstFrame",  "a.EveryFrame"};
    EXPECT_EQ(f.journal.lines, expected);
}

// The two lists run in parallel: the entry at index i in stepsPerFrame belongs to the frame time
// at index i.
struct StepCase {
    const char* name;
    float timeScale;
    std::vector<float> frames;      // real frame times, seconds
    std::vector<int> stepsPerFrame; // physics steps expected in each
};

// Scaled time adds up, and each full 0.02 s is one step, with the rest carried over. At 0.05 s:
// 0.05 gives 2 and leaves 0.01, then 0.06 gives 3 and leaves nothing. At 60 Hz the first 0.0167 s
// is too short; the next total, 0.0333, gives 1. Half speed adds 0.025 per frame, double speed
// 0.1. The long frame is cut to 0.333 s: 16 steps use 0.32.
const StepCase kStepCases[] = {
    {"TimeScaleZero", 0.0f, {0.05f, 0.05f, 0.3f}, {0, 0, 0}},
    {"FiftyMillisecondFrames", 1.0f, {0.05f, 0.05f, 0.05f, 0.05f}, {2, 3, 2, 3}},
    {"SixtyHertzFrames",
     1.0f,
     {1 / 60.0f, 1 / 60.0f, 1 / 60.0f, 1 / 60.0f, 1 / 60.0f, 1 / 60.0f},
     {0, 1, 1, 1, 1, 1}},
    {"HalfSpeed", 0.5f, {0.05f, 0.05f}, {1, 1}},
    {"DoubleSpeed", 2.0f, {0.05f}, {5}},
    {"LongFrameIsCapped", 1.0f, {1.0f}, {16}},
};

class EnginePhysicsSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(EnginePhysicsSteps, CountFollowsScaledTime) {
    const StepCase& c = GetParam();
    dk::Engine engine;
    // The engine owns the world; this is a borrowed view for reading its counters. The factory
    // runs inside SetPhysicsFactory, so the pointer is set before the first frame. A scene load
    // makes a new world, and this test must not load one while it holds the pointer.
    FakePhysics* physics = nullptr;
    engine.SetPhysicsFactory([&physics](dk::Engine&) {
        auto made = std::make_unique<FakePhysics>(nullptr);
        physics = made.get();
        return made;
    });
    engine.time().timeScale = c.timeScale;
    std::vector<int> steps;
    for (float dt : c.frames) {
        // The fake counts steps over its whole life, so the difference around Frame gives the
        // steps of this frame.
        const int before = physics->steps;
        engine.Frame(dt);
        steps.push_back(physics->steps - before);
    }
    EXPECT_EQ(steps, c.stepsPerFrame);
    // With time scale zero no step has run, and lastDt has nothing to say. Otherwise the step
    // length stays 0.02 s at every time scale: scaling changes how many steps run, not how long
    // they are.
    if (physics->steps > 0) {
        EXPECT_FLOAT_EQ(physics->lastDt, 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EnginePhysicsSteps, ::testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EngineTime, DeltaTimeIsCappedAndScaled) {
    dk::Engine engine;
    engine.time().timeScale = 0.5f;
    // One second is cut to 0.333 before scaling, so deltaTime is half of that, 0.1665. Capping
    // after scaling would give 0.333 instead.
    engine.Frame(1.0f);
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, 0.333f);
    EXPECT_FLOAT_EQ(engine.time().deltaTime, 0.1665f);
    engine.Frame(-1.0f); // a clock that went backwards is no frame time at all
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, 0.0f);
    engine.time().timeScale = 0.0f;
    engine.Frame(0.1f);
    // Scaled time has stood still since the first frame, while unscaled time is 0.333 + 0 + 0.1.
    // The backwards frame adds no time but still counts as a frame, hence 3.
    EXPECT_NEAR(engine.time().time, 0.1665, 1e-6);
    EXPECT_NEAR(engine.time().unscaledTime, 0.433, 1e-6);
    EXPECT_EQ(engine.time().frameCount, 3);
}

// --- timed sequences ----------------------------------------------------------------------------

dk::Sequence Steps(Journal& journal) {
    journal.Add("s.start");
    co_await dk::WaitFrames{1};
    journal.Add("s.resumed");
    co_await dk::WaitFrames{2};
    journal.Add("s.done");
}

TEST(EngineSequences, ResumeAfterEveryFrameAndNeverInTheFrameTheyWaited) {
    Fixture f;
    dk::GameObject* a = f.Make("a");
    // Started in frame 1, the body runs to its first wait before a.EveryFrame. One frame later it
    // resumes in frame 2, and the two-frame wait from there ends in frame 4, after that frame's
    // EveryFrame.
    f.RecorderOf(a).onFirstFrame = [&f](Recorder& r) { r.StartSequence("s", Steps(f.journal)); };
    f.Frames(4);
    const Lines expected = {"a.Created",    "a.Enabled", "|1",           "a.FirstFrame", "s.start",
                            "a.EveryFrame", "|2",        "a.EveryFrame", "s.resumed",    "|3",
                            "a.EveryFrame", "|4",        "a.EveryFrame", "s.done"};
    EXPECT_EQ(f.journal.lines, expected);
    EXPECT_FALSE(f.RecorderOf(a).IsSequenceRunning("s"));
}

// A wait and the frame it should end in. The body hands back a fresh sequence per call and writes
// the frame number through resumedAt, which the test starts at -1.
struct WaitCase {
    const char* name;
    float timeScale;
    std::function<dk::Sequence(long long& resumedAt, dk::Engine& engine, const bool& flag)> body;
    long long expectedFrame; // frame in which the sequence resumed; -1: not within 60 frames
};

// The wait comes in by value so that it lives in the coroutine's own frame. A reference would
// dangle, because the callers pass temporaries that are gone long before the sequence resumes. The
// other two stay references and must outlive it.
template <class Wait> dk::Sequence Waiting(Wait wait, long long& resumedAt, dk::Engine& engine) {
    co_await std::move(wait);
    resumedAt = engine.time().frameCount;
}

// Frames last 1/60 s, and the sequence starts before frame 1, so 0.1 s takes 6 frames at full
// speed and 12 at half speed. A wait that is already over still costs one frame. The condition
// case resumes in frame 4 itself, because sequences are looked at after the EveryFrame that sets
// the flag.
const WaitCase kWaitCases[] = {
    {"ScaledSeconds", 1.0f,
     [](long long& at, dk::Engine& e, const bool&) { return Waiting(dk::WaitSeconds{0.1f}, at, e); }, 6},
    {"ScaledSecondsAtHalfSpeed", 0.5f,
     [](long long& at, dk::Engine& e, const bool&) { return Waiting(dk::WaitSeconds{0.1f}, at, e); }, 12},
    {"ScaledSecondsStandStillAtTimeScaleZero", 0.0f,
     [](long long& at, dk::Engine& e, const bool&) { return Waiting(dk::WaitSeconds{0.1f}, at, e); }, -1},
    {"UnscaledSecondsRunAtTimeScaleZero", 0.0f,
     [](long long& at, dk::Engine& e, const bool&) { return Waiting(dk::WaitUnscaledSeconds{0.1f}, at, e); },
     6},
    {"FramesCountAtTimeScaleZero", 0.0f,
     [](long long& at, dk::Engine& e, const bool&) { return Waiting(dk::WaitFrames{3}, at, e); }, 3},
    {"ZeroSecondsStillWaitForTheNextFrame", 1.0f,
     [](long long& at, dk::Engine& e, const bool&) { return Waiting(dk::WaitSeconds{0.0f}, at, e); }, 1},
    {"UntilAConditionSetInEveryFrame", 1.0f,
     [](long long& at, dk::Engine& e, const bool& flag) {
         return Waiting(dk::WaitUntil{[&flag] { return flag; }}, at, e);
     },
     4},
};

class EngineSequenceWaits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(EngineSequenceWaits, ResumeInTheExpectedFrame) {
    const WaitCase& c = GetParam();
    Fixture f;
    dk::GameObject* a = f.Make("a");
    bool flag = false;
    f.RecorderOf(a).onEveryFrame = [&flag](Recorder& r) { flag = r.engine().time().frameCount >= 4; };
    f.engine.time().timeScale = c.timeScale;
    long long resumedAt = -1;
    f.RecorderOf(a).StartSequence("wait", c.body(resumedAt, f.engine, flag));
    // Stops at the first resume, or after 60 frames for a wait that does not end, which leaves
    // resumedAt at -1 as that case expects.
    for (int i = 0; i < 60 && resumedAt < 0; ++i)
        f.engine.Frame(1 / 60.0f);
    EXPECT_EQ(resumedAt, c.expectedFrame);
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineSequenceWaits, ::testing::ValuesIn(kWaitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Has no end of its own, so a count that stands still means something stopped the sequence. The
// counter is held by reference and must outlive it.
dk::Sequence EveryFrameCounter(int& count) {
    for (;;) {
        co_await dk::WaitFrames{1};
        ++count;
    }
}

// One way to interfere with a running sequence, and whether it should survive. Cases that switch
// something off also switch it on again, so a sequence that was merely paused would show up as
// still counting.
struct StopCase {
    const char* name;
    std::function<void(dk::GameObject& parent, dk::GameObject& object, Recorder& owner)> stop;
    bool keepsRunning;
};

const StopCase kStopCases[] = {
    {"NothingStopsIt", [](dk::GameObject&, dk::GameObject&, Recorder&) {}, true},
    {"StoppedByName", [](dk::GameObject&, dk::GameObject&, Recorder& r) { r.StopSequence("count"); }, false},
    {"OtherNameLeavesIt", [](dk::GameObject&, dk::GameObject&, Recorder& r) { r.StopSequence("other"); },
     true},
    {"StopAll", [](dk::GameObject&, dk::GameObject&, Recorder& r) { r.StopAllSequences(); }, false},
    {"ObjectDeactivated",
     [](dk::GameObject&, dk::GameObject& o, Recorder&) {
         o.SetActive(false);
         o.SetActive(true); // coming back does not bring the sequence back
     },
     false},
    {"ParentDeactivated",
     [](dk::GameObject& p, dk::GameObject&, Recorder&) {
         p.SetActive(false);
         p.SetActive(true);
     },
     false},
    {"BehaviourDisabled",
     [](dk::GameObject&, dk::GameObject&, Recorder& r) {
         r.SetEnabled(false);
         r.SetEnabled(true);
     },
     false},
    {"ObjectDestroyed", [](dk::GameObject&, dk::GameObject& o, Recorder&) { o.engine().Destroy(&o); }, false},
};

class EngineSequenceStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(EngineSequenceStop, StopsAsTheContractSays) {
    const StopCase& c = GetParam();
    Fixture f;
    dk::GameObject* parent = f.engine.CreateObject("parent");
    dk::GameObject* object = f.Make("a", parent);
    // Valid only until the object is removed. In the ObjectDestroyed case that happens during the
    // frames below, so the reference may not be used afterwards without the lookup at the end.
    Recorder& owner = f.RecorderOf(object);
    int count = 0;
    owner.StartSequence("count", EveryFrameCounter(count));
    f.Frames(2);
    // Proves the sequence was running before the stop; otherwise a count left at 2 would prove
    // nothing. Three further frames then make 5 if it goes on, or stay at 2.
    ASSERT_EQ(count, 2);
    c.stop(*parent, *object, owner);
    f.Frames(3);
    EXPECT_EQ(count, c.keepsRunning ? 5 : 2);
    if (f.engine.FindIncludingInactive("a")) { // a destroyed owner is gone, and so are its sequences
        EXPECT_EQ(owner.IsSequenceRunning("count"), c.keepsRunning);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineSequenceStop, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

dk::Sequence DestroyOwnObject(Recorder& self, Journal& journal) {
    co_await dk::WaitFrames{1};
    self.engine().Destroy(&self.gameObject());
    // Destroy leaves the object in place until the end of the frame, so the body may keep using
    // self until its next wait. That wait does not come back: the removal ends the sequence before
    // the following frame.
    journal.Add(self.gameObject().Name() + " still readable after Destroy");
    co_await dk::WaitFrames{1};
    journal.Add("resumed after destruction");
}

TEST(EngineSequences, BodyThatDestroysItsOwnObjectFinishesItsStepSafely) {
    Fixture f;
    dk::GameObject* a = f.Make("a");
    f.RecorderOf(a).StartSequence("d", DestroyOwnObject(f.RecorderOf(a), f.journal));
    // The first frame brings the resume, the Destroy and the removal. The other two give the
    // second wait ample time to end, so a sequence that survived its owner would write its line.
    f.Frames(3);
    EXPECT_NE(std::find(f.journal.lines.begin(), f.journal.lines.end(), "a still readable after Destroy"),
              f.journal.lines.end());
    EXPECT_EQ(std::find(f.journal.lines.begin(), f.journal.lines.end(), "resumed after destruction"),
              f.journal.lines.end());
    EXPECT_EQ(f.engine.FindIncludingInactive("a"), nullptr);
}

TEST(EngineSequences, InactiveBehaviourCannotStartOne) {
    Fixture f;
    dk::GameObject* a = f.Make("a");
    a->SetActive(false);
    int count = 0;
    f.RecorderOf(a).StartSequence("count", EveryFrameCounter(count));
    // A refused start is not queued: activating the object afterwards leaves the count at 0, and
    // the log line is the sole trace of the attempt.
    a->SetActive(true);
    f.Frames(2);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(f.engine.log().Contains("sequence count not started"));
}

// --- scene loads ------------------------------------------------------------------------------

TEST(EngineScenes, LoadHappensAtTheEndOfTheFrameAndKeepsSurvivors) {
    Fixture f;
    int worldsMade = 0;
    f.engine.SetPhysicsFactory([&worldsMade](dk::Engine&) {
        // Counts calls of the factory: one when it is installed and one for each of the two scene
        // loads, so survivors pass from one world to the next.
        ++worldsMade;
        return std::make_unique<FakePhysics>(nullptr);
    });
    f.engine.RegisterScene(0, [&f](dk::Engine& e) {
        dk::GameObject* keeper = f.Make("keeper");
        e.DontDestroyOnLoad(keeper);
        // Not marked itself: it survives because it hangs under a marked object.
        f.Make("keeperChild", keeper);
        dk::GameObject* local = f.Make("local");
        f.RecorderOf(local).onEveryFrame = [&f](Recorder& r) {
            // Scene 0 is built at the end of frame 1, so frame 2 is its first full frame. Asking
            // there shows that ActiveScene still answers 0 after LoadScene(1) has been accepted.
            if (r.engine().time().frameCount == 2) {
                r.engine().LoadScene(1);
                f.journal.Add("scene during frame " + std::to_string(r.engine().ActiveScene()));
            }
        };
        f.Make("later"); // after the one asking for the load: still has its EveryFrame in that frame
    });
    f.engine.RegisterScene(1, [&f](dk::Engine&) { f.Make("other"); });
    f.engine.LoadScene(0);
    f.Frames(1);
    EXPECT_EQ(f.engine.ActiveScene(), 0);
    // Drops the lines of frame 1 and the building of scene 0, so the expected list starts at "|2".
    f.journal.lines.clear();
    f.Frames(2);

    // The survivors keep their place ahead of the new objects but have no second FirstFrame, so in
    // frame 3 that pass holds just other.FirstFrame.
    const Lines expected = {"|2",
                            "keeper.FirstFrame",
                            "keeperChild.FirstFrame",
                            "local.FirstFrame",
                            "later.FirstFrame",
                            "keeper.EveryFrame",
                            "keeperChild.EveryFrame",
                            "local.EveryFrame",
                            "scene during frame 0",
                            "later.EveryFrame",
                            "local.Disabled",
                            "local.Destroyed",
                            "later.Disabled",
                            "later.Destroyed",
                            "other.Created",
                            "other.Enabled",
                            "|3",
                            "other.FirstFrame",
                            "keeper.EveryFrame",
                            "keeperChild.EveryFrame",
                            "other.EveryFrame"};
    EXPECT_EQ(f.journal.lines, expected);
    EXPECT_EQ(f.engine.ActiveScene(), 1);
    EXPECT_EQ(f.engine.SceneLoadCount(), 2);
    EXPECT_EQ(f.engine.Find("local"), nullptr);
    // An assertion that ends the test here, since the next line dereferences the result.
    ASSERT_NE(f.engine.Find("keeper"), nullptr);
    EXPECT_NE(f.engine.Find("keeper")->FindChild("keeperChild"), nullptr);
    EXPECT_EQ(worldsMade, 3); // one at installation, one per scene load
}

TEST(EngineScenes, UnknownBuildIndexIsRefusedAndLogged) {
    Fixture f;
    f.engine.RegisterScene(0, [&f](dk::Engine&) { f.Make("a"); });
    f.engine.LoadScene(0);
    f.engine.Frame(kShortFrame);
    f.engine.LoadScene(7);
    // The index is checked when the load is asked for, not when it would be carried out. No
    // request is left pending, and scene 0 runs on with its objects.
    EXPECT_FALSE(f.engine.SceneLoadPending());
    f.engine.Frame(kShortFrame);
    EXPECT_EQ(f.engine.ActiveScene(), 0);
    EXPECT_NE(f.engine.Find("a"), nullptr);
    EXPECT_TRUE(f.engine.log().Contains("no scene with build index 7"));
}

// --- finding and templates ---------------------------------------------------------------------

TEST(EngineFind, ActiveObjectsOnlyInCreationOrder) {
    Fixture f;
    dk::GameObject* first = f.Make("twin");
    dk::GameObject* second = f.Make("twin");
    f.Make("solo");
    EXPECT_EQ(f.engine.Find("twin"), first);
    EXPECT_EQ(f.engine.FindObjectOfType<Recorder>(), &f.RecorderOf(first));
    first->SetActive(false);
    EXPECT_EQ(f.engine.Find("twin"), second);
    // Shows that switching the first twin off did not change its place: with inactive objects
    // included, creation order puts it ahead again.
    EXPECT_EQ(f.engine.FindIncludingInactive("twin"), first);
    EXPECT_EQ(f.engine.FindObjectOfType<Recorder>(), &f.RecorderOf(second));
    f.engine.Destroy(second); // gone from every search at once, although removed only later
    EXPECT_EQ(f.engine.Find("twin"), nullptr);
    // Three recorders were made; the first twin is inactive and the second destroyed, which leaves
    // solo's.
    EXPECT_EQ(f.engine.FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(f.engine.Find("nobody"), nullptr);
}

// A question asked by many behaviours in a frame is worked out once per frame (and again after a
// scene load), each question apart.
TEST(EngineFind, AnAnswerOncePerFrameIsWorkedOutOnceAFrame) {
    Fixture f;
    // The address is the key, not the value, so two constants that both hold 0 are still separate
    // questions.
    static const int questionA = 0;
    static const int questionB = 0;
    int workedOut = 0;
    bool truth = true;
    auto ask = [&](const void* key) {
        return f.engine.AnswerOncePerFrame(key, [&] {
            ++workedOut;
            return truth;
        });
    };
    f.engine.RegisterScene(0, [](dk::Engine&) {});
    f.engine.Frame(0.016f);
    EXPECT_TRUE(ask(&questionA));
    truth = false;
    EXPECT_TRUE(ask(&questionA)) << "kept to the end of the frame";
    EXPECT_FALSE(ask(&questionB));
    // Two, not three: A was worked out once and its repeat came from the stored answer, although
    // truth had changed by then; B was worked out for itself.
    EXPECT_EQ(workedOut, 2);
    f.engine.Frame(0.016f);
    EXPECT_FALSE(ask(&questionA));
    EXPECT_EQ(workedOut, 3);
    f.engine.LoadScene(0);
    f.engine.Frame(0.016f); // the load ends this frame: asked after it, the answer is new
    truth = true;
    EXPECT_TRUE(ask(&questionB));
    EXPECT_EQ(workedOut, 4);
}

TEST(EngineFind, ChildPathsAndDescendants) {
    Fixture f;
    dk::GameObject* canvas = f.engine.CreateObject("Canvas");
    dk::GameObject* panel = f.engine.CreateObject("Panel", canvas);
    dk::GameObject* label = f.engine.CreateObject("Label", panel);
    panel->SetActive(false);
    // A path is followed from direct children, one name per part, and goes through inactive
    // objects. A bare "Label" fails here because it is a grandchild; FindDescendant finds it at
    // that depth.
    EXPECT_EQ(canvas->FindChild("Panel/Label"), label);
    EXPECT_EQ(canvas->FindChild("Label"), nullptr);
    EXPECT_EQ(canvas->FindDescendant("Label"), label);
    EXPECT_EQ(canvas->FindChild(""), nullptr);
    EXPECT_FALSE(label->ActiveInHierarchy());
    // Leaving the inactive panel is enough to make the label active in the hierarchy: its own flag
    // had not been touched.
    label->SetParent(canvas);
    EXPECT_TRUE(label->ActiveInHierarchy());
    // The label is now a child of canvas, so this move is refused and canvas stays a root.
    canvas->SetParent(label); // would make a loop
    EXPECT_EQ(canvas->Parent(), nullptr);
}

TEST(EngineTemplates, InstantiateByPathOrLogMissing) {
    Fixture f;
    f.engine.resources().RegisterTemplate("Prefabs/thing", [&f](dk::Engine& e, dk::GameObject* parent) {
        dk::GameObject* root = e.CreateObject("thing", parent);
        root->AddComponent<Recorder>(f.journal, "thing");
        // Marks the end of building. It precedes thing.Created, so Instantiate holds the hooks
        // back until the template has returned, as an open BuildScope does, and a template can
        // finish wiring its object first.
        f.journal.Add("built");
        return root;
    });
    dk::GameObject* parent = f.engine.CreateObject("holder");
    dk::GameObject* made = f.engine.Instantiate("Prefabs/thing", parent);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Parent(), parent);
    EXPECT_EQ(f.journal.lines, (Lines{"built", "thing.Created", "thing.Enabled"}));
    EXPECT_EQ(f.engine.Instantiate("Prefabs/none"), nullptr);
    EXPECT_TRUE(f.engine.log().Contains("missing template: Prefabs/none"));
}

// --- singletons ---------------------------------------------------------------------------------

class Manager : public dk::Behaviour {
public:
    // Looks the manager up through the current engine instead of a static pointer, so nothing
    // carries over from one engine to the next. Current() is dereferenced unchecked: an engine
    // must be alive. The last argument makes the object survive scene loads.
    static Manager* Instance() { return dk::Engine::Current()->Singleton<Manager>("Manager", true); }
    void Created() override {
        ++createdCount;
        // Asking for the instance while it is being created must give this very object. Otherwise
        // the call would make a second manager, whose Created would ask again.
        selfFromAccessor = Instance();
    }
    int createdCount = 0;
    Manager* selfFromAccessor = nullptr;
};

class SceneLocal : public dk::Behaviour {
public:
    static SceneLocal* Instance() {
        return dk::Engine::Current()->Singleton<SceneLocal>("SceneLocal", false);
    }
};

TEST(EngineSingletons, CreatedOnceReadyAtOnceAndSurvivingLoads) {
    dk::Engine engine;
    engine.RegisterScene(0, [](dk::Engine&) {});
    Manager* made = nullptr;
    {
        dk::Engine::BuildScope scope(engine); // a scene builder asking for the singleton
        made = Manager::Instance();
        // Other objects wait for the scope to close, but a singleton has its Created before the
        // accessor returns, so a builder can use it straight away. The count staying at 1 later
        // shows that closing the scope does not run it again.
        EXPECT_EQ(made->createdCount, 1);
    }
    EXPECT_EQ(made->selfFromAccessor, made);
    EXPECT_EQ(Manager::Instance(), made);
    EXPECT_EQ(engine.Find("Manager"), &made->gameObject());
    ASSERT_NE(SceneLocal::Instance(), nullptr);
    EXPECT_NE(engine.Find("SceneLocal"), nullptr);
    engine.LoadScene(0);
    engine.Frame(kShortFrame);
    EXPECT_EQ(Manager::Instance(), made);
    EXPECT_EQ(made->createdCount, 1);
    EXPECT_EQ(engine.Find("SceneLocal"), nullptr); // not marked to survive: gone with the old scene
    EXPECT_NE(SceneLocal::Instance(), nullptr);
    // The accessor made a replacement for the one lost with the old scene, and the search finds no
    // remnant beside it.
    EXPECT_EQ(engine.FindObjectsOfType<SceneLocal>().size(), 1u);
}

TEST(EngineSingletons, FoundInTheSceneBeforeAnyIsMade) {
    dk::Engine engine;
    // The object has another name on purpose: the lookup goes by component type, and the name
    // passed to Singleton is used when an object has to be made.
    Manager* placed = engine.CreateObject("Placed")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), placed);
    EXPECT_EQ(engine.Find("Manager"), nullptr);
}

TEST(EngineSingletons, ResetWithANewEngine) {
    auto first = std::make_unique<dk::Engine>();
    Manager* old = Manager::Instance();
    EXPECT_EQ(&old->engine(), first.get());
    {
        // A newly built engine becomes the current one while the first is still alive, so the
        // accessor makes a fresh manager here and leaves the old one untouched.
        dk::Engine second;
        EXPECT_EQ(dk::Engine::Current(), &second);
        Manager* fresh = Manager::Instance();
        EXPECT_EQ(&fresh->engine(), &second);
        EXPECT_EQ(fresh->createdCount, 1);
    }
    EXPECT_EQ(dk::Engine::Current(), first.get()); // the engine left alive is current again
    EXPECT_EQ(Manager::Instance(), old);
    // Takes the first manager with it, so old must not be dereferenced from here on.
    first.reset();
    EXPECT_EQ(dk::Engine::Current(), nullptr);
    dk::Engine third;
    EXPECT_EQ(&Manager::Instance()->engine(), &third);
}

// --- mailbox in the frame -----------------------------------------------------------------------

TEST(EngineMailbox, DrainedFirstInTheFrame) {
    Fixture f;
    f.Make("a");
    // Posted before the frame but not run on the spot: the line lands after "|1" and ahead of
    // a.FirstFrame, so mail can change state that the hooks of the same frame then see.
    f.engine.mailbox().Post([&f] { f.journal.Add("mail"); });
    f.Frames(1);
    EXPECT_EQ(f.journal.lines,
              (Lines{"a.Created", "a.Enabled", "|1", "mail", "a.FirstFrame", "a.EveryFrame"}));
}

TEST(EngineFrame, ReentrantFrameIsIgnored) {
    Fixture f;
    dk::GameObject* a = f.Make("a");
    // Were the inner call carried out, it would reach this hook again and recurse without end. It
    // is dropped and logged, and frameCount stays at 1.
    f.RecorderOf(a).onEveryFrame = [](Recorder& r) { r.engine().Frame(0.1f); };
    f.engine.Frame(kShortFrame);
    EXPECT_EQ(f.engine.time().frameCount, 1);
    EXPECT_TRUE(f.engine.log().Contains("Frame called from inside a frame"));
}

} // namespace
