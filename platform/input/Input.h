#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace dk {

// Touch phases with the platform's numbering.
enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// What the keyboard did for a text entry, in the order it happened.
struct KeyboardEvent {
    enum class Kind { Text, Backspace, Enter };
    Kind kind = Kind::Text;
    std::string text; // UTF-8 as the platform composed it, for Text
};

struct Touch {
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};      // pixels, origin at the bottom-left corner, y upwards
    glm::vec2 deltaPosition{0.0f}; // pixels moved since the previous frame
    int fingerId = 0;
};

// The first touch and the back key. A front end (or a test) states what the finger does for the
// next frame; the engine samples it at the start of the frame, so everything in one frame (physics
// steps included) sees the same touch.
//
// Between two samples the last statement wins. A frame without a statement carries the finger on:
// a finger that is down becomes Stationary where it was, one that was Ended or Canceled is gone.
class Input {
public:
    // The finger for the next frame, exactly as given.
    void SetTouch(TouchPhase phase, const glm::vec2& position);
    void ClearTouch(); // no finger from the next frame on
    // For front ends that see raw finger events: down gives Began the first time, then Moved or
    // Stationary by position; up gives Ended. A press and release between two frames is kept as a
    // tap: Began in the next frame, Ended in the one after.
    void SetFingerDown(const glm::vec2& position);
    void SetFingerUp(const glm::vec2& position);
    void PressBack() { m_backPending = true; }
    // Typed text and the editing keys for the next frame, kept in their order.
    void TypeText(const std::string& utf8) { m_keysPending.push_back({KeyboardEvent::Kind::Text, utf8}); }
    void PressKey(KeyboardEvent::Kind key) { m_keysPending.push_back({key, {}}); }

    void Sample(); // engine, step 2 of the frame
    // The same, for a screen whose game covers only the area (pixels, edges included): a finger that
    // goes down outside it is not reported for its whole stroke, wherever it moves.
    void Sample(const glm::vec2& areaMin, const glm::vec2& areaMax);

    int TouchCount() const { return m_hasTouch && !m_strokeOutside ? 1 : 0; }
    const Touch& GetTouch(int /*index*/) const { return m_touch; }
    bool BackPressed() const { return m_backDown; } // true in the one frame after PressBack
    // The keyboard's events of this frame (empty in frames without any).
    const std::vector<KeyboardEvent>& Keyboard() const { return m_keys; }

private:
    bool m_pendingSet = false; // a statement for the next frame was made
    bool m_pendingHas = false; // ... and it says a finger touches
    Touch m_pending;
    bool m_endAfterPending = false; // a tap: Ended at m_endPosition follows the pending Began
    glm::vec2 m_endPosition{0.0f};
    bool m_hasTouch = false;
    Touch m_touch;
    bool m_strokeOutside = false; // the finger went down outside the sampled area
    bool m_backPending = false;
    bool m_backDown = false;
    std::vector<KeyboardEvent> m_keysPending;
    std::vector<KeyboardEvent> m_keys;
};

} // namespace dk
