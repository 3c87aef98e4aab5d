/*
 * Turns a collider's geometry and scale into Bullet collision shapes. BuildShape empties the
 * target, lets the builder for the geometry's kind add primitives with their frames, and then
 * chooses the root: the lone primitive or a compound over several. Scale is built into the shape's
 * dimensions, while position and rotation stay outside it and come from ColliderFrame. Dimensions
 * taken from the geometry pass through AtLeastMin before they reach Bullet.
 */
#include "platform/physics/BulletShapes.h"

#include "platform/engine/GameObject.h"

#include <algorithm>
#include <cmath>

namespace dk::bullet {

namespace {
constexpr int kMinRingSegments = 8;
constexpr int kMaxRingSegments = 64;
// How far the capsule chain may stray from the true tube surface, as a share of the tube radius.
constexpr float kRingTolerance = 0.05f;
constexpr float kPi = 3.14159265358979f;

float MaxAbs(const glm::vec3& v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}
// NaN and infinity become the minimum too; std::max alone would let infinity through.
float AtLeastMin(float value) {
    return std::isfinite(value) ? std::max(value, kMinDimension) : kMinDimension;
}

void AddPart(ColliderShape& shape, std::unique_ptr<btCollisionShape> part, const btTransform& frame) {
    shape.partFrames.push_back(frame);
    shape.parts.push_back(std::move(part));
}

void BuildSphere(ColliderShape& shape, const ColliderGeometry& g, const glm::vec3& scale) {
    // A sphere cannot stretch per axis, so the largest scale counts, whatever its sign: radius 0.5
    // at scale (1, -2, 1) gives 1.
    const float radius = AtLeastMin(g.extent.x * MaxAbs(scale));
    AddPart(shape, std::make_unique<btSphereShape>(radius), btTransform::getIdentity());
    shape.innerRadius = radius;
    shape.boundingRadius = radius;
}

void BuildBox(ColliderShape& shape, const ColliderGeometry& g, const glm::vec3& scale) {
    const glm::vec3 half{AtLeastMin(0.5f * std::fabs(g.extent.x * scale.x)),
                         AtLeastMin(0.5f * std::fabs(g.extent.y * scale.y)),
                         AtLeastMin(0.5f * std::fabs(g.extent.z * scale.z))};
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet keeps the margin inside the box; thin boxes (thin triggers, walls) need a thinner one.
    const float smallest = std::min({half.x, half.y, half.z});
    // The margin is a fifth of the smallest half edge, at most 0.04: a half edge of 0.05 gives
    // 0.01, and from 0.2 upwards the cap applies.
    box->setMargin(std::min(0.04f, 0.2f * smallest));
    AddPart(shape, std::move(box), btTransform::getIdentity());
    shape.innerRadius = smallest;
    shape.boundingRadius = glm::length(half);
}

// The tube follows the circle as a closed chain of capsules. Their joints sit slightly outside the
// circle and their middles slightly inside, so the chain deviates equally both ways.
void BuildRing(ColliderShape& shape, const ColliderGeometry& g, const glm::vec3& scale) {
    // The circle lies in the local XZ plane and becomes an ellipse under uneven scale; the tube
    // stays round and takes the largest scale.
    const float radiusX = AtLeastMin(g.extent.x * std::fabs(scale.x));
    const float radiusZ = AtLeastMin(g.extent.x * std::fabs(scale.z));
    const float tube = AtLeastMin(g.extent.y * MaxAbs(scale));
    const int segments = RingSegmentCount(std::max(radiusX, radiusZ), tube);
    const float half = kPi / static_cast<float>(segments);
    // Puts the joints at inflate and the chord middles at inflate * cos(half) times the radius,
    // equally far from 1. With 23 segments these are about 1.0047 and 0.9953.
    const float inflate = 2.0f / (1.0f + std::cos(half));
    auto joint = [&](int i) {
        const float angle = 2.0f * half * static_cast<float>(i);
        return btVector3(radiusX * inflate * std::cos(angle), 0.0f, radiusZ * inflate * std::sin(angle));
    };
    for (int i = 0; i < segments; ++i) {
        const btVector3 a = joint(i);
        const btVector3 b = joint(i + 1);
        const btVector3 chord = b - a;
        const btScalar length = chord.length();
        btTransform frame;
        frame.setOrigin((a + b) * 0.5f);
        // Bullet's capsule lies along Y, so Y is turned onto the chord. Its height runs between
        // the centers of the end caps, so neighbouring capsules share a ball at each joint and
        // leave no gap.
        frame.setRotation(shortestArcQuat(btVector3(0, 1, 0), chord / length));
        AddPart(shape, std::make_unique<btCapsuleShape>(tube, length), frame);
    }
    shape.innerRadius = tube;
    shape.boundingRadius = std::max(radiusX, radiusZ) * inflate + tube;
}
} // namespace

int RingSegmentCount(float radius, float tubeRadius) {
    // A chain of n chords strays from the circle by radius * tan^2(pi / 2n) each way.
    const float allowed = kRingTolerance * tubeRadius / radius;
    // Solves the formula above for n. Radius 1 and tube 0.1 allow 0.005, which needs about 22.3
    // chords, so 23 are used.
    const float needed = kPi / (2.0f * std::atan(std::sqrt(allowed)));
    // An allowance of zero makes this infinite, and converting that to int would be undefined.
    if (!std::isfinite(needed))
        return kMaxRingSegments;
    return std::clamp(static_cast<int>(std::ceil(needed)), kMinRingSegments, kMaxRingSegments);
}

Frame ColliderFrame(const Collider& collider) {
    const Transform& transform = collider.transform();
    const ColliderGeometry geometry = collider.Geometry();
    Frame frame;
    frame.rotation = transform.Rotation();
    frame.position =
        geometry.center == glm::vec3(0.0f) ? transform.Position() : transform.TransformPoint(geometry.center);
    return frame;
}

ColliderShape BuildShape(const ColliderGeometry& geometry, const glm::vec3& scale) {
    ColliderShape shape;
    // The returned root stays valid when the ColliderShape moves, because it points to a heap
    // object owned by a unique_ptr.
    BuildShape(geometry, scale, shape);
    return shape;
}

void BuildShape(const ColliderGeometry& geometry, const glm::vec3& scale, ColliderShape& shape) {
    shape.root = nullptr;
    shape.compound.reset(); // before the parts it holds
    shape.parts.clear();
    shape.partFrames.clear();
    shape.innerRadius = 0.0f;
    shape.boundingRadius = 0.0f;
    switch (geometry.kind) {
    case ColliderGeometry::Kind::Sphere:
        BuildSphere(shape, geometry, scale);
        break;
    case ColliderGeometry::Kind::Box:
        BuildBox(shape, geometry, scale);
        break;
    case ColliderGeometry::Kind::Ring:
        BuildRing(shape, geometry, scale);
        break;
    }
    // Spheres and boxes take this branch, which spares them the compound; a ring has at least 8
    // parts and takes the other.
    if (shape.parts.size() == 1 && shape.partFrames[0] == btTransform::getIdentity()) {
        shape.root = shape.parts[0].get();
    } else {
        shape.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(shape.parts.size()));
        // The compound stores plain pointers to its children, so parts must keep owning them for
        // as long as the compound is in use.
        for (size_t i = 0; i < shape.parts.size(); ++i)
            shape.compound->addChildShape(shape.partFrames[i], shape.parts[i].get());
        shape.root = shape.compound.get();
    }
}

} // namespace dk::bullet
