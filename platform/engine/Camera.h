#pragma once

#include "platform/engine/Behaviour.h"

#include <glm/glm.hpp>

namespace dk {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f}; // unit length
};

// A perspective camera looking along its object's +z, with +x to the right of the screen and +y up.
// Screen points are pixels with the origin at the bottom-left corner. The view is fitted to the
// screen's frame (Screen::Frame()): fieldOfView is the frame's vertical angle while the frame is as
// wide as Screen::frameAspect; a narrower frame keeps that frame's horizontal angle and sees more
// vertically. On a pillarboxed screen the side bands show the same view extended, so a point keeps
// its pixel in the frame whatever the screen's width. ProjectionMatrix() * ViewMatrix() maps a world
// point to GL clip space over the whole screen so that it lands on the pixel WorldToScreenPoint() gives.
class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f; // degrees, vertical, of a frame of Screen::frameAspect
    float nearClip = 0.3f;     // world units
    float farClip = 1000.0f;   // world units
    glm::vec4 clearColor{0.1f, 0.1f, 0.15f, 1.0f};

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    Ray ScreenPointToRay(const glm::vec2& pixel) const;
    // The world point at the given distance along the camera's forward axis under the pixel.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& pixelAndDepth) const;
    // Pixel position (x, y) and depth along the forward axis (z).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

    // The camera tagged "MainCamera", else the first active camera.
    static Camera* Main(Engine& engine);

private:
    // The frame in pixels and the tangents of its half angles.
    struct FrameView {
        float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f; // pixels
        float halfHeight = 1.0f;                               // tangent of the vertical half angle
        float aspect = 1.0f;                                   // frame width over height
        glm::vec2 ToFrame(const glm::vec2& pixel) const;       // -1..1 across the frame
        glm::vec2 ToPixel(const glm::vec2& frame) const;
    };
    FrameView View() const;
};

} // namespace dk
