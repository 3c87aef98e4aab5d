#pragma once

#include "platform/physics/Collider.h"

namespace dk {

// An axis-aligned box in object space; the object's scale stretches it per axis.
class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};   // full edge lengths, world units before scale
    glm::vec3 center{0.0f}; // object space

    ColliderGeometry Geometry() const override { return {ColliderGeometry::Kind::Box, center, size}; }
};

} // namespace dk
