/*
 * Registers the body with its engine's physics world when enabled, and unregisters it when it is
 * disabled or destroyed.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsWorld.h"

namespace dk {

Rigidbody::~Rigidbody() {
    if (m_world)
        m_world->Unregister(*this);
}

void Rigidbody::Enabled() {
    if (PhysicsWorld* world = PhysicsWorld::Of(engine()))
        world->Register(*this);
}

void Rigidbody::Disabled() {
    if (m_world)
        m_world->Unregister(*this);
}

} // namespace dk
