#pragma once

// Internal to platform/physics: conversions between glm and Bullet, and collider shapes built from
// their geometry. Nothing outside this folder includes Bullet.

#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>
#include <memory>
#include <vector>

namespace dk::bullet {

inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform ToBt(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

// Position and rotation of a collider's frame in the world: its object's placement moved to the
// scaled center. Shapes are built in this frame.
struct Frame {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool operator==(const Frame&) const = default;
    btTransform ToBt() const { return bullet::ToBt(position, rotation); }
};
Frame ColliderFrame(const Collider& collider);

// The Bullet shape of one collider at one scale.
struct ColliderShape {
    std::vector<std::unique_ptr<btCollisionShape>> parts; // convex primitives
    std::vector<btTransform> partFrames;                  // each primitive in the collider's frame
    std::unique_ptr<btCompoundShape> compound;            // holds the parts when there are several
    btCollisionShape* root = nullptr;                     // compound, or the single primitive
    float innerRadius = 0.0f;    // radius of the largest ball around the frame origin inside the shape
    float boundingRadius = 0.0f; // radius of the smallest ball around the frame origin holding it
};

// Smallest dimension handed to Bullet; degenerate geometry (zero or negative sizes) is clamped to
// it rather than producing shapes Bullet cannot handle.
constexpr float kMinDimension = 1e-4f;

ColliderShape BuildShape(const ColliderGeometry& geometry, const glm::vec3& scale);
// The same into an existing shape, whose old parts go and whose lists keep their capacity. Nothing may
// still use the old parts.
void BuildShape(const ColliderGeometry& geometry, const glm::vec3& scale, ColliderShape& into);

// Number of capsules a ring of the given (scaled) radii is built from.
int RingSegmentCount(float radius, float tubeRadius);

} // namespace dk::bullet
