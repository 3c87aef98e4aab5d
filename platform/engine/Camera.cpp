#include "platform/engine/Camera.h"

#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace dk {

Camera::FrameView Camera::View() const {
    const Screen& s = engine().screen();
    const PixelRect frame = s.Frame();
    FrameView view;
    view.x = frame.x;
    view.y = frame.y;
    view.width = std::max(1.0f, frame.width);
    view.height = std::max(1.0f, frame.height);
    const float aspect = view.width / view.height;
    // A frame narrower than the design (a tall phone) sees more above and below rather than less at
    // the sides, so the court's width stays in view.
    const float taller = s.frameAspect > 0.0f && aspect < s.frameAspect ? s.frameAspect / aspect : 1.0f;
    view.halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * taller;
    view.aspect = aspect;
    return view;
}

glm::vec2 Camera::FrameView::ToFrame(const glm::vec2& pixel) const {
    return {(pixel.x - x) / width * 2.0f - 1.0f, (pixel.y - y) / height * 2.0f - 1.0f};
}

glm::vec2 Camera::FrameView::ToPixel(const glm::vec2& frame) const {
    return {x + (frame.x + 1.0f) * 0.5f * width, y + (frame.y + 1.0f) * 0.5f * height};
}

glm::mat4 Camera::ViewMatrix() const {
    // The camera's frame has +x right, +y up and looks along +z; GL view space looks along -z with
    // +x right, so only z flips (a mirror: front faces wind the other way in view space).
    const glm::mat4 world =
        glm::translate(glm::mat4(1.0f), transform().Position()) * glm::mat4_cast(transform().Rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
    // Over the whole screen: the frame's view extended into the side bands of a pillarboxed screen.
    const Screen& s = engine().screen();
    const FrameView view = View();
    const glm::vec2 low = view.ToFrame({0.0f, 0.0f});
    const glm::vec2 high = view.ToFrame({static_cast<float>(s.width), static_cast<float>(s.height)});
    const float halfWidth = view.halfHeight * view.aspect;
    return glm::frustum(low.x * halfWidth * nearClip, high.x * halfWidth * nearClip,
                        low.y * view.halfHeight * nearClip, high.y * view.halfHeight * nearClip, nearClip,
                        farClip);
}

Ray Camera::ScreenPointToRay(const glm::vec2& pixel) const {
    const glm::vec3 nearPoint = ScreenToWorldPoint({pixel.x, pixel.y, nearClip});
    Ray ray;
    ray.origin = nearPoint;
    ray.direction = glm::normalize(nearPoint - transform().Position());
    return ray;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& p) const {
    const FrameView view = View();
    const glm::vec2 n = view.ToFrame({p.x, p.y});
    // Multiplied in this order so that a full-screen frame gives the same bits as before frames.
    const glm::vec3 local(n.x * view.halfHeight * view.aspect * p.z, n.y * view.halfHeight * p.z, p.z);
    return transform().Position() + transform().Rotation() * local;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const FrameView view = View();
    const glm::vec3 local = glm::inverse(transform().Rotation()) * (world - transform().Position());
    if (std::abs(local.z) < 1e-6f)
        return {0.0f, 0.0f, local.z};
    const glm::vec2 pixel = view.ToPixel(
        {local.x / (local.z * view.halfHeight * view.aspect), local.y / (local.z * view.halfHeight)});
    return {pixel.x, pixel.y, local.z};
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
