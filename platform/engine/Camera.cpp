#include "platform/engine/Camera.h"

#include "platform/engine/Engine.h"

#include <glm/gtc/matrix_transform.hpp>

namespace dk {

float Camera::Aspect() const {
    const Screen& s = engine().screen();
    return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
    // The camera's frame has +x right, +y up and looks along +z; GL view space looks along -z with
    // +x right, so only z flips (a mirror: front faces wind the other way in view space).
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), transform().Position()) *
                            glm::mat4_cast(transform().Rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), Aspect(), nearClip, farClip);
}

Ray Camera::ScreenPointToRay(const glm::vec2& pixel) const {
    const glm::vec3 nearPoint = ScreenToWorldPoint({pixel.x, pixel.y, nearClip});
    Ray ray;
    ray.origin = nearPoint;
    ray.direction = glm::normalize(nearPoint - transform().Position());
    return ray;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& p) const {
    const Screen& s = engine().screen();
    const float nx = s.width > 0 ? p.x / static_cast<float>(s.width) * 2.0f - 1.0f : 0.0f;
    const float ny = s.height > 0 ? p.y / static_cast<float>(s.height) * 2.0f - 1.0f : 0.0f;
    const float halfH = std::tan(glm::radians(fieldOfView) * 0.5f);
    const glm::vec3 local(nx * halfH * Aspect() * p.z, ny * halfH * p.z, p.z);
    return transform().Position() + transform().Rotation() * local;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const Screen& s = engine().screen();
    const glm::vec3 local = glm::inverse(transform().Rotation()) * (world - transform().Position());
    const float halfH = std::tan(glm::radians(fieldOfView) * 0.5f);
    if (std::abs(local.z) < 1e-6f)
        return {0.0f, 0.0f, local.z};
    const float nx = local.x / (local.z * halfH * Aspect());
    const float ny = local.y / (local.z * halfH);
    return {(nx + 1.0f) * 0.5f * static_cast<float>(s.width), (ny + 1.0f) * 0.5f * static_cast<float>(s.height),
            local.z};
}

Camera* Camera::Main(Engine& engine) {
    // Over the behaviours directly rather than FindObjectsOfType, which builds a list: balls ask for
    // the camera on every touch event.
    Camera* first = nullptr;
    for (Behaviour* behaviour : engine.AllBehaviours()) {
        auto* camera = behaviour->IsActiveAndEnabled() ? dynamic_cast<Camera*>(behaviour) : nullptr;
        if (!camera)
            continue;
        if (camera->gameObject().tag == "MainCamera")
            return camera;
        if (!first)
            first = camera;
    }
    return first;
}

} // namespace dk
