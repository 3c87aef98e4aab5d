#include "platform/physics/Collider.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BulletShapes.h"
#include "platform/physics/PhysicsWorldImpl.h"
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
        for (const auto& behaviour : object->Behaviours())
            if (auto* body = dynamic_cast<Rigidbody*>(behaviour.get()); body && body->IsActive())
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

    // At the collider's current placement, so a collider moved since the last step is hit where it is
    // now. The world's shape serves while geometry and scale are still those it was built with; a
    // collider changed since the last step, or outside any world, gets a shape of its own.
    const ColliderGeometry geometry = Geometry();
    const glm::vec3 scale = transform().LossyScale();
    const bool worldShapeFits =
        m_node && m_node->built && m_node->geometry == geometry && m_node->scale == scale;
    bullet::ColliderShape ownShape;
    if (!worldShapeFits)
        ownShape = bullet::BuildShape(geometry, scale);
    const bullet::ColliderShape& shape = worldShapeFits ? m_node->shape : ownShape;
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
