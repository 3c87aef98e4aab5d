#pragma once

#include "platform/physics/Collider.h"

namespace dk {

// A ball around center. The object's scale multiplies the radius by its largest component.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;    // world units before scale
    glm::vec3 center{0.0f}; // object space

    ColliderGeometry Geometry() const override {
        return {ColliderGeometry::Kind::Sphere, center, {radius, 0.0f, 0.0f}};
    }
};

} // namespace dk
