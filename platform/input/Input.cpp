#include "platform/input/Input.h"

namespace dk {

void Input::SetTouch(TouchPhase phase, const glm::vec2& position) {
    m_pendingSet = true;
    m_pendingHas = true;
    m_pending.phase = phase;
    m_pending.position = position;
}

void Input::ClearTouch() {
    m_pendingSet = true;
    m_pendingHas = false;
}

void Input::SetFingerDown(const glm::vec2& position) {
    if (!m_fingerWasDown)
        SetTouch(TouchPhase::Began, position);
    else
        SetTouch(position == m_touch.position ? TouchPhase::Stationary : TouchPhase::Moved, position);
}

void Input::SetFingerUp(const glm::vec2& position) {
    if (m_fingerWasDown)
        SetTouch(TouchPhase::Ended, position);
    else
        ClearTouch();
}

void Input::Sample() {
    m_backDown = m_backPending;
    m_backPending = false;

    const bool hadTouch = m_hasTouch;
    const glm::vec2 previous = m_touch.position;
    if (m_pendingSet) {
        m_pendingSet = false;
        m_hasTouch = m_pendingHas;
        if (m_hasTouch)
            m_touch.phase = m_pending.phase, m_touch.position = m_pending.position;
    } else if (m_hasTouch) {
        // Nobody said otherwise: a finger that was down stays where it was; a lifted one is gone.
        if (m_touch.phase == TouchPhase::Ended || m_touch.phase == TouchPhase::Canceled)
            m_hasTouch = false;
        else
            m_touch.phase = TouchPhase::Stationary;
    }
    m_touch.fingerId = 0;
    m_touch.deltaPosition = (m_hasTouch && hadTouch && m_touch.phase != TouchPhase::Began)
                                ? m_touch.position - previous
                                : glm::vec2(0.0f);
    m_fingerWasDown = m_hasTouch && m_touch.phase != TouchPhase::Ended && m_touch.phase != TouchPhase::Canceled;
}

} // namespace dk
