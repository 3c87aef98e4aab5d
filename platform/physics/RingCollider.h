#pragma once

#include "platform/physics/Collider.h"

namespace dk {

// A torus lying in the object's local x-z plane around center (its axis is the object's y axis):
// a hoop. Built from capsules along the circle, enough of them that the tube's surface stays within
// a twentieth of the tube radius of a true torus. The object's x and z scale stretch the circle,
// the largest scale component thickens the tube. A ball narrower than the inner opening falls
// through the middle.
class RingCollider : public Collider {
public:
    float radius = 0.5f;      // from center to the middle of the tube, world units before scale
    float tubeRadius = 0.05f; // thickness of the tube, world units before scale
    glm::vec3 center{0.0f};   // object space

    ColliderGeometry Geometry() const override {
        return {ColliderGeometry::Kind::Ring, center, {radius, tubeRadius, 0.0f}};
    }
};

} // namespace dk
