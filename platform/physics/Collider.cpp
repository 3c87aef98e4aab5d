#include "platform/physics/Collider.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BulletShapes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>

namespace dk {

Collider::~Collider() {
    if (m_world)
        m_world->Unregister(*this);
}

void Collider::Enabled() {
    if (PhysicsWorld* world = PhysicsWorld::Of(engine()))
        world->Register(*this);
}

void Collider::Disabled() {
    if (m_world)
        m_world->Unregister(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const GameObject* object = &gameObject(); object; object = object->Parent())
        for (Rigidbody* body : object->GetComponents<Rigidbody>())
            if (body->IsActive())
                return body;
    return nullptr;
}

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    if (!IsActive() || !(maxDistance > 0.0f) || !std::isfinite(maxDistance))
        return false;
    const float length = glm::length(ray.direction);
    if (!(length > 0.0f) || !std::isfinite(length) || !std::isfinite(glm::dot(ray.origin, ray.origin)))
        return false;
    const glm::vec3 direction = ray.direction / length;

    // Built from the collider's current placement, so a collider moved since the last step is hit
    // where it is now.
    const bullet::ColliderShape shape = bullet::BuildShape(Geometry(), transform().LossyScale());
    const btTransform frame = bullet::ColliderFrame(*this).ToBt();
    btCollisionObject object;
    object.setCollisionShape(shape.root);
    object.setWorldTransform(frame);

    const btVector3 from = bullet::ToBt(ray.origin);
    const btVector3 to = bullet::ToBt(ray.origin + direction * maxDistance);
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), &object, shape.root, frame,
                                    result);
    if (!result.hasHit())
        return false;
    hit.point = bullet::ToGlm(result.m_hitPointWorld);
    hit.normal = glm::normalize(bullet::ToGlm(result.m_hitNormalWorld));
    hit.distance = result.m_closestHitFraction * maxDistance;
    hit.collider = const_cast<Collider*>(this);
    return true;
}

} // namespace dk
