/*
 * Forwards a behaviour's calls to its object and the engine, which refreshes its active state and
 * runs its sequences. Apart from SetEnabled and IsActiveAndEnabled, these methods need an attached
 * object.
 */
#include "platform/engine/Behaviour.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace dk {

Behaviour::~Behaviour() = default;

Transform& Behaviour::transform() const { return m_object->transform(); }
Engine& Behaviour::engine() const { return m_object->engine(); }

bool Behaviour::IsActiveAndEnabled() const { return !m_destroyed && m_enabled && m_object && m_object->ActiveInHierarchy(); }

void Behaviour::SetEnabled(bool enabled) {
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // Before attachment there is no engine to tell, so only the flag is kept.
    if (m_object)
        engine().RefreshBehaviour(this);
}

void Behaviour::StartSequence(const std::string& name, Sequence sequence) {
    engine().StartSequence(this, name, std::move(sequence));
}
void Behaviour::StopSequence(const std::string& name) { engine().StopSequences(this, &name); }
// A null name stands for all sequences of this behaviour.
void Behaviour::StopAllSequences() { engine().StopSequences(this, nullptr); }
bool Behaviour::IsSequenceRunning(const std::string& name) const { return engine().IsSequenceRunning(this, name); }

} // namespace dk
