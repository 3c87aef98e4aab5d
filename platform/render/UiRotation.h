#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace dk {

class GameObject;

// The turns a UI element is drawn with: its own rotation about the depth axis and those of its
// ancestors below the canvas, each about that object's pivot on the screen. The layout itself ignores
// rotation, so the element's rectangle is laid out upright and then turned, innermost turn first.
class UiRotation {
public:
    // Nothing to turn (no allocation) when neither the object nor an ancestor is rotated.
    static UiRotation Of(const GameObject& object);

    bool None() const { return m_turns.empty(); }
    // A screen point (pixels, origin bottom-left) of the upright layout, turned.
    glm::vec2 Apply(const glm::vec2& point) const;

private:
    struct Turn {
        glm::vec2 pivot; // pixels
        float cos, sin;  // counter-clockwise on the screen for a positive angle
    };
    std::vector<Turn> m_turns; // innermost first
};

// The angle about the depth axis, in radians, counter-clockwise, of a rotation; what a rotation about
// the other axes adds is left out, since UI rectangles stay in the canvas plane.
float DepthAngle(const glm::quat& rotation);

} // namespace dk
