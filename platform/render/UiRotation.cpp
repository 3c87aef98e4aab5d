#include "platform/render/UiRotation.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace dk {

namespace {
constexpr float kNoTurn = 1e-6f; // radians; below this an object counts as upright
} // namespace

float DepthAngle(const glm::quat& rotation) {
    // Where the rotation takes the x axis, seen in the canvas plane.
    const glm::vec3 x = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    if (std::abs(x.x) < 1e-9f && std::abs(x.y) < 1e-9f)
        return 0.0f;
    return std::atan2(x.y, x.x);
}

UiRotation UiRotation::Of(const GameObject& object) {
    UiRotation rotation;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        const float angle = DepthAngle(o->transform().localRotation);
        if (std::abs(angle) < kNoTurn)
            continue;
        // The root canvas and what holds it are not laid out and do not turn their elements.
        const UiPlacement placement = ComputePlacement(*o);
        if (!placement.canvas || &placement.canvas->gameObject() == o)
            continue;
        rotation.m_turns.push_back({placement.pixelOrigin + placement.origin * placement.pixelsPerUnit,
                                    std::cos(angle), std::sin(angle)});
    }
    return rotation;
}

glm::vec2 UiRotation::Apply(const glm::vec2& point) const {
    glm::vec2 p = point;
    for (const Turn& turn : m_turns) {
        const glm::vec2 d = p - turn.pivot;
        p = turn.pivot + glm::vec2(d.x * turn.cos - d.y * turn.sin, d.x * turn.sin + d.y * turn.cos);
    }
    return p;
}

} // namespace dk
