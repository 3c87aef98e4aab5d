#pragma once

#include "platform/engine/Behaviour.h"

#include <glm/glm.hpp>
#include <string>

namespace dk {

// What a 3D object looks like: a primitive shape in the object's local space, a colour and an
// optional texture by resource path. Pure data; the desktop renderer draws it, headless ignores it.
class MeshRenderer : public Behaviour {
public:
    // Shapes as the desktop renderer draws them, centred on the object: Sphere (diameters size),
    // Box (edges size), Torus (ring in the local XZ plane, ring diameter size.x, tube tubeRadius),
    // Quad (local XY plane, size.x by size.y, seen from both sides), Cylinder (axis local y, diameter
    // size.x, height size.y), Net (open cone hanging from y = 0 down to -size.y, top diameter size.x,
    // bottom diameter size.z, seen from both sides; the texture's transparent parts are holes).
    enum class Shape { Sphere, Box, Torus, Quad, Cylinder, Net };
    Shape shape = Shape::Box;
    glm::vec3 size{1.0f};        // world units before the object's scale: box edges, sphere/cylinder diameter
    float tubeRadius = 0.05f;    // torus tube radius (world units); the ring radius is size.x / 2
    glm::vec4 color{1.0f};       // linear RGBA
    std::string texture;         // resource path of a picture, empty for plain colour
    bool visible = true;
};

} // namespace dk
