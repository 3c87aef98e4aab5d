#pragma once

#include "platform/engine/Sequence.h"

#include <memory>
#include <string>
#include <vector>

namespace dk {

class Collider;
class Engine;
class GameObject;
class Transform;

// A component attached to one scene object. The engine calls the hooks below; each is optional.
//
// Lifecycle contract (tested in tests/engine/engine_contract_test.cpp):
// - Created(): once, at attachment if the object is active in the hierarchy, else the first time it
//   becomes so.
// - Enabled() / Disabled(): each time the behaviour becomes active / inactive (object active in the
//   hierarchy and the behaviour enabled); the first Enabled() follows Created().
//   Becoming inactive stops every sequence of the behaviour.
// - A destroyed behaviour is inactive at once (no more hooks, not found by type); its Disabled()
//   and Destroyed() run when the engine removes it at the end of the frame.
// - FirstFrame(): once, before the first EveryFrame(), in the first frame that begins after the
//   behaviour was created (a behaviour created during frame N has its first frame in frame N+1).
// - EveryFrame(): every frame while active, in creation order.
// - PhysicsStep(): before every physics step while active.
// - ContactBegan(other), TriggerEntered(other): after the physics step that began the contact.
// - Destroyed(): when the object is destroyed (at the end of the frame, or by a scene load).
// - An exception out of a hook or a timed sequence stops at that call (Engine::GuardHook): it is
//   logged with the behaviour and the hook, the behaviour is disabled, and the frame goes on.
class Behaviour {
public:
    Behaviour() = default;
    virtual ~Behaviour();
    // A behaviour belongs to one object and the engine's lists: a copy would be attached to nothing.
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    GameObject& gameObject() const { return *m_object; }
    Transform& transform() const;
    Engine& engine() const;

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy, and not destroyed.
    // Hooks run only while this holds (the behaviour has had its Enabled and no Disabled since).
    bool IsActive() const { return m_active && !m_destroyed; }
    // Enabled, on an object that is active in the hierarchy, and not destroyed, whether or not its
    // Enabled has run yet (objects of a scene still being built, a behaviour inside its Created).
    // Searches by type use this, so a Created hook finds its own and its scene's behaviours.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return m_destroyed; }
    bool HadFirstFrame() const { return m_firstFrameDone; } // its FirstFrame() has run

    // Timed sequences, by name. Starting runs the body up to its first wait; a behaviour that is
    // inactive (or destroyed) cannot start one. Several sequences may share a name; stopping by name
    // stops all of them.
    void StartSequence(const std::string& name, Sequence sequence);
    void StopSequence(const std::string& name);
    void StopAllSequences();
    bool IsSequenceRunning(const std::string& name) const;

    virtual void Created() {}
    virtual void Enabled() {}
    virtual void Disabled() {}
    virtual void FirstFrame() {}
    virtual void PhysicsStep() {}
    virtual void EveryFrame() {}
    virtual void ContactBegan(Collider& /*other*/) {}
    virtual void TriggerEntered(Collider& /*other*/) {}
    virtual void Destroyed() {}

private:
    friend class Engine;
    friend class GameObject;

    GameObject* m_object = nullptr;
    bool m_enabled = true;
    bool m_active = false;
    bool m_created = false;
    bool m_firstFrameDone = false;
    bool m_destroyed = false;
    bool m_destroyNotified = false; // Disabled/Destroyed of the removal have run
    long long m_createdFrame = 0; // frame during which the behaviour was attached
    unsigned long long m_order = 0; // creation order across the engine
};

} // namespace dk
