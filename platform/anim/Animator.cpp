/*
 * Runs a state machine that poses its object's transform. Each frame adds time to the current
 * state, looks for one transition that may fire, and then either switches state or applies the
 * pose for the new time. Poses are relative to the position, scale and rotation recorded at the
 * start, so EnsureStarted has to come before any state is entered; the public calls that depend on
 * a current state make sure of it themselves.
 */
#include "platform/anim/Animator.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace dk {

// A known name only gets a new length and loop flag; its pose, speed and behaviours stay. States
// are held by unique_ptr, so returned references survive growth of the list. The first state added
// becomes the default if none was named.
AnimState& Animator::AddState(const std::string& name, float lengthSeconds, bool loop) {
    if (AnimState* existing = FindState(name)) {
        existing->length = lengthSeconds;
        existing->loop = loop;
        return *existing;
    }
    auto state = std::make_unique<AnimState>();
    state->name = name;
    state->length = lengthSeconds;
    state->loop = loop;
    m_states.push_back(std::move(state));
    if (m_defaultState.empty())
        m_defaultState = name;
    return *m_states.back();
}

AnimState* Animator::FindState(const std::string& name) {
    for (auto& state : m_states)
        if (state->name == name)
            return state.get();
    return nullptr;
}

// The name is looked up when the animator starts, so it may be set before its state is added;
// after the start it has no effect.
void Animator::SetDefaultState(const std::string& name) {
    m_defaultState = name;
}

void Animator::AddTransition(AnimTransition transition) {
    m_transitions.push_back(std::move(transition));
}

void Animator::AddInteger(const std::string& name, int initial) {
    m_parameters[name] = Parameter{false, initial};
}

void Animator::AddBool(const std::string& name, bool initial) {
    m_parameters[name] = Parameter{true, initial ? 1 : 0};
}

// A parameter of the other kind counts as missing. Each missing name is logged once, because
// conditions ask again every frame.
const Animator::Parameter* Animator::FindParameter(const std::string& name, bool isBool) const {
    auto it = m_parameters.find(name);
    if (it != m_parameters.end() && it->second.isBool == isBool)
        return &it->second;
    if (std::find(m_reportedUnknown.begin(), m_reportedUnknown.end(), name) == m_reportedUnknown.end()) {
        m_reportedUnknown.push_back(name);
        engine().log().Write("animator " + gameObject().Name() + ": no " + (isBool ? "bool" : "int") +
                             " parameter " + name);
    }
    return nullptr;
}

int Animator::GetInteger(const std::string& name) const {
    const Parameter* p = FindParameter(name, false);
    return p ? p->value : 0;
}

void Animator::SetInteger(const std::string& name, int value) {
    if (FindParameter(name, false))
        m_parameters[name].value = value;
}

bool Animator::GetBool(const std::string& name) const {
    const Parameter* p = FindParameter(name, true);
    return p && p->value != 0;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (FindParameter(name, true))
        m_parameters[name].value = value ? 1 : 0;
}

void Animator::EnsureStarted() {
    if (m_started)
        return;
    // Set before Enter, because a behaviour's OnStateEnter may call methods that come back here.
    m_started = true;
    m_basePosition = transform().localPosition;
    m_baseScale = transform().localScale;
    m_baseRotation = transform().localRotation;
    if (AnimState* state = FindState(m_defaultState))
        Enter(state, 0.0f);
}

namespace {
// Calls the behaviours the state has when the walk starts, each held while the walk runs: a callback
// may add behaviours to the state (they wait for the next enter or exit) or remove some. The held list
// lives on the stack for the few behaviours a state has, so entering a state takes no heap.
template <class Call> void ForEachStateBehaviour(const AnimState& state, Call call) {
    constexpr size_t kOnStack = 8;
    const auto& list = state.behaviours;
    if (list.size() > kOnStack) {
        const auto held = list;
        for (const auto& behaviour : held)
            call(*behaviour);
        return;
    }
    std::array<std::shared_ptr<StateMachineBehaviour>, kOnStack> held;
    const size_t count = list.size();
    std::copy(list.begin(), list.end(), held.begin());
    for (size_t i = 0; i < count; ++i)
        call(*held[i]);
}
} // namespace

void Animator::Enter(AnimState* state, float normalizedTime) {
    m_current = state;
    m_time = normalizedTime * state->length;
    ForEachStateBehaviour(*state, [this](StateMachineBehaviour& behaviour) { behaviour.OnStateEnter(*this); });
    ApplyPose();
}

// Exit behaviours run while m_current is still the old state. Switching to the state already
// current also runs its exit and enter.
void Animator::SwitchTo(AnimState* state, float normalizedTime) {
    if (m_current) {
        ForEachStateBehaviour(*m_current, [this](StateMachineBehaviour& behaviour) { behaviour.OnStateExit(*this); });
    }
    Enter(state, normalizedTime);
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
    AnimState* state = FindState(stateName);
    if (!state) {
        engine().log().Write("animator " + gameObject().Name() + ": no state " + stateName);
        return;
    }
    // On a first call this enters the default state, so its behaviours see an enter and then an
    // exit before the requested state begins.
    EnsureStarted();
    SwitchTo(state, normalizedTime);
}

const std::string& Animator::CurrentStateName() {
    static const std::string kNone;
    EnsureStarted();
    return m_current ? m_current->name : kNone;
}

// Not limited to 1: 2.5 s into a state of 1 s gives 2.5. A state without length reports 0.
float Animator::NormalizedTime() {
    EnsureStarted();
    if (!m_current || m_current->length <= 0.0f)
        return 0.0f;
    return m_time / m_current->length;
}

AnimPose Animator::CurrentPose() {
    EnsureStarted();
    if (!m_current || !m_current->pose)
        return AnimPose{};
    float t = NormalizedTime();
    // A looping state keeps the fraction, so 2.25 becomes 0.25, and -0.25 under a negative speed
    // becomes 0.75. Other states hold their first or last pose.
    t = m_current->loop ? t - std::floor(t) : std::clamp(t, 0.0f, 1.0f);
    return m_current->pose(t);
}

// All conditions must hold, and an empty list does. A missing parameter blocks the transition,
// even for IsFalse.
bool Animator::ConditionsHold(const AnimTransition& transition) const {
    for (const AnimCondition& c : transition.conditions) {
        const bool isBool = c.mode == AnimCondition::Mode::IsTrue || c.mode == AnimCondition::Mode::IsFalse;
        const Parameter* p = FindParameter(c.parameter, isBool);
        if (!p)
            return false;
        bool holds = false;
        switch (c.mode) {
        case AnimCondition::Mode::Equals:
            holds = p->value == c.threshold;
            break;
        case AnimCondition::Mode::NotEqual:
            holds = p->value != c.threshold;
            break;
        case AnimCondition::Mode::Greater:
            holds = p->value > c.threshold;
            break;
        case AnimCondition::Mode::Less:
            holds = p->value < c.threshold;
            break;
        case AnimCondition::Mode::IsTrue:
            holds = p->value != 0;
            break;
        case AnimCondition::Mode::IsFalse:
            holds = p->value == 0;
            break;
        }
        if (!holds)
            return false;
    }
    return true;
}

bool Animator::MayFire(const AnimTransition& transition) const {
    if (!m_current)
        return false;
    // An empty from matches any state except the target itself, which would otherwise be
    // re-entered again and again while the conditions hold.
    if (transition.from.empty() ? transition.to == m_current->name : transition.from != m_current->name)
        return false;
    // Exit time counts in lengths of the state: 1.5 in a state of 2 s is reached at 3 s, halfway
    // through the second loop.
    if (transition.hasExitTime &&
        (m_current->length <= 0.0f || m_time / m_current->length < transition.exitTime))
        return false;
    if (!transition.hasExitTime && transition.conditions.empty())
        return false; // would fire every frame
    return ConditionsHold(transition);
}

void Animator::Advance(float dt) {
    EnsureStarted();
    if (!m_current || dt <= 0.0f)
        return;
    m_time += dt * m_current->speed;
    const AnimTransition* fire = nullptr;
    // Within each pass the transition added first wins. At most one fires per call, and the new
    // state starts at 0 without the time left over.
    for (int pass = 0; pass < 2 && !fire; ++pass) // any-state transitions first
        for (const AnimTransition& t : m_transitions)
            if (t.from.empty() == (pass == 0) && MayFire(t)) {
                fire = &t;
                break;
            }
    if (fire) {
        // If the target doesn't exist, the current state simply goes on and is posed below.
        if (AnimState* next = FindState(fire->to)) {
            SwitchTo(next, 0.0f);
            return;
        }
    }
    ApplyPose();
}

void Animator::FirstFrame() {
    EnsureStarted();
}

void Animator::EveryFrame() {
    Advance(engine().time().deltaTime);
}

void Animator::ApplyPose() {
    if (!m_current || !m_current->pose) {
        if (m_poseApplied) { // back to the rest pose once, then leave the transform alone
            transform().localPosition = m_basePosition;
            transform().localScale = m_baseScale;
            transform().localRotation = m_baseRotation;
            m_poseApplied = false;
        }
        return;
    }
    const AnimPose pose = CurrentPose();
    // Built on the recorded base, not on the current values, so offsets don't add up from frame to
    // frame. While a state has a pose, changes made to the transform elsewhere are overwritten.
    transform().localPosition = m_basePosition + pose.offset;
    transform().localScale = m_baseScale * pose.scale;
    transform().localRotation = m_baseRotation * Transform::FromEuler(pose.eulerDegrees);
    m_poseApplied = true;
}

} // namespace dk
