#pragma once

#include <glm/glm.hpp>

namespace dk {

// Touch phases with the platform's numbering.
enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};      // pixels, origin at the bottom-left corner, y upwards
    glm::vec2 deltaPosition{0.0f}; // pixels moved since the previous frame
    int fingerId = 0;
};

// The first touch and the back key. A front end (or a test) states what the finger does for the
// next frame; the engine samples it at the start of the frame, so everything in one frame (physics
// steps included) sees the same touch.
class Input {
public:
    // The finger for the next frame. Phase Stationary/Moved is derived from the position when
    // the caller says "down"; Began and Ended are delivered for exactly one frame each.
    void SetTouch(TouchPhase phase, const glm::vec2& position);
    void ClearTouch(); // no finger from the next frame on
    // Convenience for front ends: finger down (began or moved/stationary by position) or up.
    void SetFingerDown(const glm::vec2& position);
    void SetFingerUp(const glm::vec2& position);
    void PressBack() { m_backPending = true; }

    void Sample(); // engine, step 2 of the frame

    int TouchCount() const { return m_hasTouch ? 1 : 0; }
    const Touch& GetTouch(int /*index*/) const { return m_touch; }
    bool BackPressed() const { return m_backDown; } // true in the frame after PressBack

private:
    bool m_pendingSet = false;
    bool m_pendingHas = false;
    Touch m_pending;
    bool m_hasTouch = false;
    Touch m_touch;
    bool m_fingerWasDown = false;
    bool m_backPending = false;
    bool m_backDown = false;
};

} // namespace dk
