#pragma once

#include "platform/engine/Behaviour.h"

#include <glm/glm.hpp>
#include <string>

namespace dk {

// What a 3D object looks like: a primitive shape in the object's local space, a colour and an
// optional texture by resource path. Pure data; the desktop renderer draws it, headless ignores it.
class MeshRenderer : public Behaviour {
public:
    enum class Shape { Sphere, Box, Torus, Quad, Cylinder, Net };
    Shape shape = Shape::Box;
    glm::vec3 size{1.0f};        // world units before the object's scale: box edges, sphere/cylinder diameter
    float tubeRadius = 0.05f;    // torus tube radius (world units); the ring radius is size.x / 2
    glm::vec4 color{1.0f};       // linear RGBA
    std::string texture;         // resource path of a picture, empty for plain colour
    bool visible = true;
};

} // namespace dk
