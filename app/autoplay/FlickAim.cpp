/*
 * Works out where a thrown ball goes and where the finger must be to hold it at a given point.
 * AtForward steps the flight numerically from the origin, LaunchFor turns that displacement into a
 * start position, and FingerForHeldBall inverts the camera's screen-to-world mapping.
 */
#include "app/autoplay/FlickAim.h"

#include "platform/engine/Camera.h"

#include <cmath>

namespace autoplay {

namespace {
constexpr int kMaxSteps = 500; // ten seconds of flight at 50 steps a second
constexpr int kNewtonSteps = 6;
constexpr float kProbePixels = 4.0f;
} // namespace

// Returns the displacement in xyz and the flight time in w, or w = -1 if the plane is not crossed
// within kMaxSteps. The direction must not be zero, as it is normalized.
glm::vec4 Flight::AtForward(float forward) const {
    glm::vec3 position(0.0f);
    glm::vec3 velocity = glm::normalize(direction) * speed;
    // Damping is a loss per second spread over the steps: 0.5 at 0.02-second steps keeps about
    // 0.986 per step, which is half after 50.
    const float keep = std::pow(1.0f - linearDamping, step);
    for (int i = 1; i <= kMaxSteps; ++i) {
        velocity += gravity * step;
        velocity *= keep;
        const glm::vec3 next = position + velocity * step;
        if (next.z >= forward && velocity.z > 0.0f) {
            // Interpolates within the step. A crossing halfway through step 3 at 0.02 seconds
            // gives 2.5 steps, or 0.05 seconds.
            const float f = (forward - position.z) / (next.z - position.z);
            const glm::vec3 at = position + (next - position) * f;
            return {at, (static_cast<float>(i - 1) + f) * step};
        }
        position = next;
    }
    return {position, -1.0f};
}

glm::vec2 FingerForHeldBall(const dk::Camera& camera, const glm::vec2& worldXY, float dragDepth,
                            float dragZ) {
    const glm::vec3 guess = camera.WorldToScreenPoint({worldXY.x, worldXY.y, dragZ});
    glm::vec2 pixel(guess.x, guess.y);
    auto held = [&](const glm::vec2& p) {
        const glm::vec3 w = camera.ScreenToWorldPoint({p.x, p.y, dragDepth});
        return glm::vec2(w.x, w.y);
    };
    // Newton's method: two probes estimate how the held point shifts per pixel, and the 2x2 system
    // is solved for the correction. A determinant near zero has no usable solution, so the last
    // pixel is kept.
    for (int i = 0; i < kNewtonSteps; ++i) {
        const glm::vec2 at = held(pixel);
        const glm::vec2 error = worldXY - at;
        const glm::vec2 dx = (held(pixel + glm::vec2(kProbePixels, 0.0f)) - at) / kProbePixels;
        const glm::vec2 dy = (held(pixel + glm::vec2(0.0f, kProbePixels)) - at) / kProbePixels;
        const float det = dx.x * dy.y - dy.x * dx.y;
        if (std::abs(det) < 1e-12f)
            break;
        pixel += glm::vec2(error.x * dy.y - error.y * dy.x, dx.x * error.y - dx.y * error.x) / det;
    }
    return pixel;
}

glm::vec2 LaunchFor(const Flight& flight, const glm::vec3& target, float dragZ) {
    // The flight starts at the origin, so its sideways and vertical drift can be subtracted from
    // the target: a target at x = 1.0 with a drift of 0.2 needs a launch at 0.8.
    const glm::vec4 flown = flight.AtForward(target.z - dragZ);
    return {target.x - flown.x, target.y - flown.y};
}

} // namespace autoplay
