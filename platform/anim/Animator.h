#pragma once

#include "platform/engine/Behaviour.h"

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dk {

class Animator;

// Callbacks attached to animator states (scene data attaches them). Not a scene behaviour: it lives
// with the state and receives the animator that entered or left the state.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/) {}
    virtual void OnStateExit(Animator& /*animator*/) {}
};

// A local pose offset that a state shows at a point of its time.
struct AnimPose {
    glm::vec3 offset{0.0f};       // added to the base local position
    glm::vec3 scale{1.0f};        // multiplies the base local scale
    glm::vec3 eulerDegrees{0.0f}; // applied after the base local rotation
};

// One condition of a transition on a parameter. Int parameters compare with threshold; bool
// parameters use IsTrue / IsFalse.
struct AnimCondition {
    enum class Mode { Equals, NotEqual, Greater, Less, IsTrue, IsFalse };
    std::string parameter;
    Mode mode = Mode::Equals;
    int threshold = 0;
};

struct AnimState {
    std::string name;
    float length = 1.0f; // seconds of scaled game time for one run through the state (> 0)
    bool loop = false;
    float speed = 1.0f; // multiplies the game time
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
    // Pose at a normalised time 0..1 (wrapped for looping states, held at 1 otherwise); none = no motion.
    std::function<AnimPose(float normalizedTime)> pose;
};

// A transition out of `from` ("" = from any state other than `to`). It fires when every condition
// holds and, with hasExitTime, once the normalised time of the state has reached exitTime.
struct AnimTransition {
    std::string from;
    std::string to;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f; // normalised time of `from`; above 1 counts loops of a looping state
};

// The animation controller of an object: int and bool parameters, named states and transitions,
// advanced with scaled game time every frame (standing still, transitions included, at time scale 0).
//
// Each frame: the state's time advances, then the first transition that may fire does so (transitions
// from any state are checked before those of the state, each list in the order added); at most one
// transition per frame. A state change (a transition or Play) calls OnStateExit of the state left, then
// OnStateEnter of the state entered, which starts at time 0. The default state (the first added unless
// set) is entered on the animator's first frame or on first use, whichever comes first.
//
// When the current state has a pose function, the animator places its own object at the base pose
// (the local transform when the animator started) combined with the state's pose; states without one
// leave the transform at the base.
class Animator : public Behaviour {
public:
    // --- built by scene data --------------------------------------------------------------------
    AnimState& AddState(const std::string& name, float lengthSeconds, bool loop = false);
    AnimState* FindState(const std::string& name);
    void SetDefaultState(const std::string& name);
    void AddTransition(AnimTransition transition);
    void AddInteger(const std::string& name, int initial = 0);
    void AddBool(const std::string& name, bool initial = false);

    // --- parameters -----------------------------------------------------------------------------
    // An unknown parameter is logged once; getters then return 0 / false and setters do nothing.
    int GetInteger(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    bool GetBool(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool HasParameter(const std::string& name) const { return m_parameters.count(name) != 0; }

    // --- playback -------------------------------------------------------------------------------
    // Switches to the state at once and plays it from normalizedTime (0 = its start), calling the exit
    // and enter callbacks even when it is the current state. An unknown state is logged and ignored.
    void Play(const std::string& state) { Play(state, 0.0f); }
    void Play(const std::string& state, float normalizedTime);
    const std::string& CurrentStateName();
    // Time in the current state divided by its length; grows past 1 (loops, or a held last pose).
    float NormalizedTime();
    bool IsInState(const std::string& state) { return CurrentStateName() == state; }
    AnimPose CurrentPose();

    void FirstFrame() override;
    void EveryFrame() override;

    // Frame step with an explicit scaled time; EveryFrame calls it with the frame's deltaTime.
    void Advance(float dt);

private:
    struct Parameter {
        bool isBool = false;
        int value = 0;
    };
    void EnsureStarted();
    void Enter(AnimState* state, float normalizedTime);
    void SwitchTo(AnimState* state, float normalizedTime);
    bool ConditionsHold(const AnimTransition& transition) const;
    bool MayFire(const AnimTransition& transition) const;
    const Parameter* FindParameter(const std::string& name, bool isBool) const;
    void ApplyPose();

    std::vector<std::unique_ptr<AnimState>> m_states;
    std::vector<AnimTransition> m_transitions;
    std::map<std::string, Parameter> m_parameters;
    std::string m_defaultState;
    AnimState* m_current = nullptr;
    float m_time = 0.0f; // seconds in the current state, after speed
    bool m_started = false;
    bool m_poseApplied = false;
    glm::vec3 m_basePosition{0.0f};
    glm::vec3 m_baseScale{1.0f};
    glm::quat m_baseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable std::vector<std::string> m_reportedUnknown;
};

} // namespace dk
