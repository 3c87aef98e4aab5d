// The animation controller: parameter-driven and exit-time transitions, state callbacks and their
// order, Play from the start, the pause at time scale 0, and pose curves.

#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Writes "enter NAME" / "exit NAME" and, like the net's swing callback, can reset a parameter on exit.
class StateJournal : public dk::StateMachineBehaviour {
public:
    StateJournal(Lines& lines, std::string state, std::string resetOnExit = "")
        : m_lines(lines), m_state(std::move(state)), m_resetOnExit(std::move(resetOnExit)) {}
    void OnStateEnter(dk::Animator& animator) override {
        m_lines.push_back("enter " + m_state + " @" + animator.CurrentStateName());
    }
    void OnStateExit(dk::Animator& animator) override {
        m_lines.push_back("exit " + m_state + " @" + animator.CurrentStateName());
        if (!m_resetOnExit.empty())
            animator.SetInteger(m_resetOnExit, 0);
    }

private:
    Lines& m_lines;
    std::string m_state;
    std::string m_resetOnExit;
};

// A net: resting, and three half-second swings chosen by "MotionKind", each going back to rest at
// its end; a swing's exit sets "MotionKind" back to 0.
struct Net {
    dk::Engine engine;
    Lines journal;
    dk::Animator* animator = nullptr;
    static constexpr float kSwing = 0.5f;

    Net() {
        dk::Engine::BuildScope scope(engine);
        animator = engine.CreateObject("Net")->AddComponent<dk::Animator>();
        animator->AddInteger("MotionKind");
        animator->AddBool("IsDouble");
        animator->AddState("Rest", 1.0f, true)
            .behaviours.push_back(std::make_shared<StateJournal>(journal, "Rest"));
        for (int kind = 1; kind <= 3; ++kind) {
            const std::string name = "Motion" + std::to_string(kind);
            animator->AddState(name, kSwing)
                .behaviours.push_back(std::make_shared<StateJournal>(journal, name, "MotionKind"));
            animator->AddTransition({"Rest", name, {{"MotionKind", dk::AnimCondition::Mode::Equals, kind}}});
            animator->AddTransition({name, "Rest", {}, true, 1.0f});
        }
    }
    void Seconds(float seconds) { uitest::RunFrames(engine, static_cast<int>(seconds * 60.0f + 0.5f)); }
};

TEST(Animator, ParameterStartsASwingThatReturnsToRestAtItsEnd) {
    Net net;
    net.engine.Frame(uitest::kFrame);
    EXPECT_EQ(net.animator->CurrentStateName(), "Rest");
    EXPECT_EQ(net.journal, Lines{"enter Rest @Rest"});

    net.animator->SetInteger("MotionKind", 2);
    EXPECT_EQ(net.animator->CurrentStateName(), "Rest"); // transitions happen in the animator's frame
    net.engine.Frame(uitest::kFrame);
    EXPECT_EQ(net.animator->CurrentStateName(), "Motion2");
    EXPECT_FLOAT_EQ(net.animator->NormalizedTime(), 0.0f);

    net.Seconds(Net::kSwing * 0.5f);
    EXPECT_EQ(net.animator->CurrentStateName(), "Motion2");
    EXPECT_NEAR(net.animator->NormalizedTime(), 0.5f, 0.01f);
    net.Seconds(Net::kSwing * 0.5f + 0.02f);
    EXPECT_EQ(net.animator->CurrentStateName(), "Rest");
    EXPECT_EQ(net.animator->GetInteger("MotionKind"), 0);
    // Exit of the old state comes before entry of the new one; the exit still sees the old state.
    EXPECT_EQ(net.journal, (Lines{"enter Rest @Rest", "exit Rest @Rest", "enter Motion2 @Motion2",
                                  "exit Motion2 @Motion2", "enter Rest @Rest"}));
    net.Seconds(1.0f);
    EXPECT_EQ(net.animator->CurrentStateName(), "Rest"); // "MotionKind" 0 keeps it resting
}

TEST(Animator, PlayRestartsFromTheStartWithExitAndEnter) {
    Net net;
    net.animator->SetInteger("MotionKind", 1);
    net.Seconds(0.3f);
    ASSERT_EQ(net.animator->CurrentStateName(), "Motion1");
    net.journal.clear();

    // Another goal while the net swings: "IsDouble" and a swing played from its start.
    net.animator->SetBool("IsDouble", true);
    net.animator->Play("Motion3");
    EXPECT_EQ(net.animator->CurrentStateName(), "Motion3");
    EXPECT_FLOAT_EQ(net.animator->NormalizedTime(), 0.0f);
    EXPECT_EQ(net.journal, (Lines{"exit Motion1 @Motion1", "enter Motion3 @Motion3"}));
    EXPECT_EQ(net.animator->GetInteger("MotionKind"), 0); // the swing's exit callback ran

    // The full length of the new swing plays before the net rests again.
    net.Seconds(Net::kSwing - 0.05f);
    EXPECT_EQ(net.animator->CurrentStateName(), "Motion3");
    net.Seconds(0.1f);
    EXPECT_EQ(net.animator->CurrentStateName(), "Rest");

    // Playing the current state starts it over, callbacks included.
    net.animator->Play("Rest", 0.5f);
    net.journal.clear();
    net.animator->Play("Rest");
    EXPECT_FLOAT_EQ(net.animator->NormalizedTime(), 0.0f);
    EXPECT_EQ(net.journal, (Lines{"exit Rest @Rest", "enter Rest @Rest"}));
}

// On enter, adds journaling behaviours to its own state, or takes itself off the state.
class StateEditor : public dk::StateMachineBehaviour {
public:
    StateEditor(Lines& lines, dk::AnimState*& state, bool removeSelf) : m_lines(lines), m_state(state), m_removeSelf(removeSelf) {}
    void OnStateEnter(dk::Animator&) override {
        auto& list = m_state->behaviours;
        if (m_removeSelf) {
            list.erase(list.begin()); // the editor is first on its state: this frees it unless it is held
            m_lines.push_back("removed " + m_name);
            return;
        }
        for (int i = 0; i < 16; ++i) // enough to move the list
            list.push_back(std::make_shared<StateJournal>(m_lines, "added"));
        m_lines.push_back("added 16");
    }

private:
    Lines& m_lines;
    dk::AnimState*& m_state;
    bool m_removeSelf;
    std::string m_name = "editor"; // read after the erase: fails under the sanitizer if the editor died
};

TEST(Animator, StateCallbacksMayChangeTheirStatesBehaviours) {
    struct Case {
        const char* name;
        bool removeSelf;
        Lines firstEnter;
        size_t behavioursAfter;
    };
    const Case cases[] = {
        {"adding waits for the next enter", false, {"added 16", "enter Rest @Rest"}, 18},
        {"a behaviour that removes itself lives through its callback", true, {"removed editor", "enter Rest @Rest"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dk::Engine engine;
        Lines journal;
        dk::AnimState* rest = nullptr;
        dk::Animator* animator = nullptr;
        {
            dk::Engine::BuildScope scope(engine);
            animator = engine.CreateObject("Net")->AddComponent<dk::Animator>();
            rest = &animator->AddState("Rest", 1.0f, true);
            rest->behaviours.push_back(std::make_shared<StateEditor>(journal, rest, c.removeSelf));
            rest->behaviours.push_back(std::make_shared<StateJournal>(journal, "Rest"));
        }
        engine.Frame(uitest::kFrame);
        EXPECT_EQ(journal, c.firstEnter);
        EXPECT_EQ(rest->behaviours.size(), c.behavioursAfter);
        journal.clear();
        animator->Play("Rest");
        EXPECT_EQ(journal.front(), "exit Rest @Rest");
        EXPECT_EQ(journal.size(), c.removeSelf ? 2u : 2u + 2u * 16u + 1u) << "every behaviour now on the state";
    }
}

TEST(Animator, StandsStillAtTimeScaleZero) {
    Net net;
    net.animator->SetInteger("MotionKind", 3);
    net.engine.Frame(uitest::kFrame);
    ASSERT_EQ(net.animator->CurrentStateName(), "Motion3");
    net.Seconds(0.2f);
    const float before = net.animator->NormalizedTime();

    net.engine.time().timeScale = 0.0f;
    net.Seconds(2.0f);
    EXPECT_EQ(net.animator->CurrentStateName(), "Motion3");
    EXPECT_FLOAT_EQ(net.animator->NormalizedTime(), before);

    // Paused at rest, a parameter change waits for the game to go on.
    net.animator->Play("Rest");
    net.animator->SetInteger("MotionKind", 1);
    net.Seconds(1.0f);
    EXPECT_EQ(net.animator->CurrentStateName(), "Rest");
    net.engine.time().timeScale = 1.0f;
    net.engine.Frame(uitest::kFrame);
    EXPECT_EQ(net.animator->CurrentStateName(), "Motion1");
}

TEST(Animator, SpeedAndTimeScaleScaleTheStateTime) {
    Net net;
    net.animator->FindState("Motion1")->speed = 2.0f;
    net.animator->Play("Motion1");
    net.engine.time().timeScale = 0.5f;
    net.engine.Frame(0.1f); // 0.05 s of game time at double speed
    EXPECT_NEAR(net.animator->NormalizedTime(), 0.1f / Net::kSwing, 1e-4f);
}

struct ConditionCase {
    const char* name;
    dk::AnimCondition condition;
    std::function<void(dk::Animator&)> set;
    bool fires;
};

const ConditionCase kConditionCases[] = {
    {"EqualsHolds",
     {"Kind", dk::AnimCondition::Mode::Equals, 2},
     [](dk::Animator& a) { a.SetInteger("Kind", 2); },
     true},
    {"EqualsFails",
     {"Kind", dk::AnimCondition::Mode::Equals, 2},
     [](dk::Animator& a) { a.SetInteger("Kind", 3); },
     false},
    {"NotEqual",
     {"Kind", dk::AnimCondition::Mode::NotEqual, 0},
     [](dk::Animator& a) { a.SetInteger("Kind", -1); },
     true},
    {"Greater",
     {"Kind", dk::AnimCondition::Mode::Greater, 4},
     [](dk::Animator& a) { a.SetInteger("Kind", 4); },
     false},
    {"Less",
     {"Kind", dk::AnimCondition::Mode::Less, 4},
     [](dk::Animator& a) { a.SetInteger("Kind", 3); },
     true},
    {"IsTrue",
     {"Flag", dk::AnimCondition::Mode::IsTrue, 0},
     [](dk::Animator& a) { a.SetBool("Flag", true); },
     true},
    {"IsFalseWithFlagSet",
     {"Flag", dk::AnimCondition::Mode::IsFalse, 0},
     [](dk::Animator& a) { a.SetBool("Flag", true); },
     false},
    {"UnknownParameterNeverHolds", {"Nope", dk::AnimCondition::Mode::Equals, 0}, [](dk::Animator&) {}, false},
    {"BoolReadAsIntIsUnknown",
     {"Flag", dk::AnimCondition::Mode::Equals, 1},
     [](dk::Animator& a) { a.SetBool("Flag", true); },
     false},
};

class AnimatorConditions : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(AnimatorConditions, FromAnyState) {
    dk::Engine engine;
    auto* animator = engine.CreateObject("a")->AddComponent<dk::Animator>();
    animator->AddInteger("Kind", 0);
    animator->AddBool("Flag", false);
    animator->AddState("Idle", 1.0f, true);
    animator->AddState("Hit", 1.0f);
    animator->AddTransition({"", "Hit", {GetParam().condition}});
    GetParam().set(*animator);
    engine.Frame(uitest::kFrame);
    EXPECT_EQ(animator->CurrentStateName(), GetParam().fires ? "Hit" : "Idle");
    // Any-state transitions never restart the state they lead to.
    engine.Frame(uitest::kFrame);
    EXPECT_GT(animator->NormalizedTime(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Animator, AnimatorConditions, ::testing::ValuesIn(kConditionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Animator, UnknownNamesAreLoggedOnceAndChangeNothing) {
    Net net;
    net.animator->SetInteger("Missing", 4);
    net.animator->SetInteger("Missing", 5);
    EXPECT_EQ(net.animator->GetInteger("Missing"), 0);
    EXPECT_FALSE(net.animator->GetBool("MotionKind")); // an int read as a flag
    net.animator->Play("Motion9");
    EXPECT_EQ(net.animator->CurrentStateName(), "Rest");
    int lines = 0;
    for (const std::string& line : net.engine.log().Lines())
        lines += line.find("no int parameter Missing") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(net.engine.log().Contains("animator Net: no state Motion9"));
}

TEST(Animator, PoseCurveMovesTheObjectAndLeavingRestoresIt) {
    dk::Engine engine;
    dk::GameObject* net = engine.CreateObject("Net");
    net->transform().localPosition = {0, 3, 5};
    auto* animator = net->AddComponent<dk::Animator>();
    animator->AddState("Rest", 1.0f, true);
    dk::AnimState& swing = animator->AddState("Swing", 1.0f);
    swing.pose = [](float t) {
        dk::AnimPose pose;
        pose.offset = {0, -0.2f * t, 0};
        pose.scale = {1, 1 + t, 1};
        return pose;
    };
    animator->AddTransition({"Swing", "Rest", {}, true, 1.0f});
    animator->Play("Swing");
    engine.Frame(0.25f);
    engine.Frame(0.25f);
    EXPECT_NEAR(net->transform().localPosition.y, 3.0f - 0.1f, 1e-4f);
    EXPECT_NEAR(net->transform().localScale.y, 1.5f, 1e-4f);
    engine.Frame(0.3f);
    engine.Frame(0.3f); // past the end: back at rest
    EXPECT_EQ(animator->CurrentStateName(), "Rest");
    EXPECT_EQ(net->transform().localPosition, glm::vec3(0, 3, 5));
    EXPECT_EQ(net->transform().localScale, glm::vec3(1));
}

} // namespace
