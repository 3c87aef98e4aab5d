// An exception out of a behaviour's hook stops at the hook call: it is logged with the behaviour and
// the hook, that behaviour is disabled, and the frame goes on for everyone else (the engine never
// believes it is still inside a frame).

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

enum class Hook {
    Created,
    Enabled,
    FirstFrame,
    EveryFrame,
    PhysicsStep,
    Sequence,
    ContactBegan,
    TriggerEntered,
    Disabled,
    Destroyed
};

// Throws from one chosen hook; counts the frames it has seen.
class Thrower : public dk::Behaviour {
public:
    explicit Thrower(Hook hook) : m_hook(hook) {}
    int everyFrames = 0;

    void Created() override { ThrowIn(Hook::Created); }
    void Enabled() override { ThrowIn(Hook::Enabled); }
    void FirstFrame() override {
        if (m_hook == Hook::Sequence)
            StartSequence("Fumble", Fumble());
        ThrowIn(Hook::FirstFrame);
    }
    void PhysicsStep() override { ThrowIn(Hook::PhysicsStep); }
    void EveryFrame() override {
        ++everyFrames;
        ThrowIn(Hook::EveryFrame);
    }
    void ContactBegan(dk::Collider&) override { ThrowIn(Hook::ContactBegan); }
    void TriggerEntered(dk::Collider&) override { ThrowIn(Hook::TriggerEntered); }
    void Disabled() override { ThrowIn(Hook::Disabled); }
    void Destroyed() override { ThrowIn(Hook::Destroyed); }

private:
    void ThrowIn(Hook hook) const {
        if (hook == m_hook)
            throw std::runtime_error("boom");
    }
    dk::Sequence Fumble() {
        co_await dk::WaitFrames{2};
        ThrowIn(Hook::Sequence);
    }
    Hook m_hook;
};

// Made after the thrower: runs later in every frame, so it sees whether the frame went on.
class Bystander : public dk::Behaviour {
public:
    int everyFrames = 0;
    void EveryFrame() override { ++everyFrames; }
};

struct HookCase {
    const char* name;
    Hook hook;
    const char* logged; // the hook as the log line names it
    // What makes the hook run, after a few frames of play (nothing: the play itself).
    void (*provoke)(dk::Engine&, dk::GameObject& thrower);
};

void Nothing(dk::Engine&, dk::GameObject&) {}
void SwitchOff(dk::Engine&, dk::GameObject& object) {
    object.SetActive(false);
}
void DestroyIt(dk::Engine& engine, dk::GameObject& object) {
    engine.Destroy(&object);
}

const HookCase kHookCases[] = {
    {"Created", Hook::Created, "Created", Nothing},
    {"Enabled", Hook::Enabled, "Enabled", Nothing},
    {"FirstFrame", Hook::FirstFrame, "FirstFrame", Nothing},
    {"EveryFrame", Hook::EveryFrame, "EveryFrame", Nothing},
    {"PhysicsStep", Hook::PhysicsStep, "PhysicsStep", Nothing},
    {"Sequence", Hook::Sequence, "sequence Fumble", Nothing},
    {"ContactBegan", Hook::ContactBegan, "ContactBegan", Nothing},
    {"TriggerEntered", Hook::TriggerEntered, "TriggerEntered", Nothing},
    {"Disabled", Hook::Disabled, "Disabled", SwitchOff},
    {"Destroyed", Hook::Destroyed, "Destroyed", DestroyIt},
};

class HookException : public ::testing::TestWithParam<HookCase> {};

TEST_P(HookException, IsCaughtLoggedAndDisablesOnlyThatBehaviour) {
    const HookCase& c = GetParam();
    dk::Engine engine;
    engine.SetPhysicsFactory(dk::PhysicsWorld::Factory());
    dk::PhysicsWorld::Of(engine)->SetGravity({0.0f, -20.0f, 0.0f});

    // A floor (a trigger for the trigger case) and a ball dropping onto it carrying the thrower.
    dk::GameObject* floor = engine.CreateObject("Floor");
    auto* box = floor->AddComponent<dk::BoxCollider>();
    box->size = {10.0f, 1.0f, 10.0f};
    box->isTrigger = c.hook == Hook::TriggerEntered;
    dk::GameObject* ball = engine.CreateObject("Thrower");
    ball->transform().localPosition = {0.0f, 1.2f, 0.0f};
    ball->AddComponent<dk::Rigidbody>();
    ball->AddComponent<dk::SphereCollider>()->radius = 0.5f;
    auto* thrower = ball->AddComponent<Thrower>(c.hook);
    auto* bystander = engine.CreateObject("Bystander")->AddComponent<Bystander>();

    constexpr float kFrame = 1.0f / 60.0f;
    for (int i = 0; i < 30; ++i)
        engine.Frame(kFrame);
    c.provoke(engine, *ball);
    for (int i = 0; i < 30; ++i)
        engine.Frame(kFrame);
    if (c.hook == Hook::Disabled)
        ball->SetActive(true); // a disabled behaviour stays off when its object comes back

    const std::string line = std::string("exception in (anonymous namespace)::Thrower.") + c.logged +
                             " on object 'Thrower': boom; the behaviour is disabled";
    EXPECT_TRUE(engine.log().Contains(line)) << c.name << ": expected the log line\n  " << line;
    EXPECT_FALSE(engine.log().Contains("inside a frame")) << c.name;
    EXPECT_EQ(bystander->everyFrames, 60) << c.name << ": every frame went on to its end";
    if (c.hook != Hook::Destroyed) {
        EXPECT_FALSE(thrower->IsEnabled()) << c.name;
        const int seen = thrower->everyFrames;
        engine.Frame(kFrame);
        EXPECT_EQ(thrower->everyFrames, seen) << c.name << ": no more hooks for the failed behaviour";
    }
    engine.Frame(kFrame);
    EXPECT_EQ(bystander->everyFrames, c.hook == Hook::Destroyed ? 61 : 62) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Hooks, HookException, ::testing::ValuesIn(kHookCases),
                         [](const ::testing::TestParamInfo<HookCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
