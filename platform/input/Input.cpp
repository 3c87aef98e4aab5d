/*
 * Turns statements about one finger, the back key and typed keys into a state that holds still for
 * a whole frame. The setters write only pending fields, though SetFingerDown and SetFingerUp also
 * read the current touch to choose a phase. Sample() then moves the pending state into the current
 * one, and the overload with an area adds the decision whether the stroke counts.
 */
#include "platform/input/Input.h"

namespace dk {

namespace {
bool IsDown(TouchPhase phase) { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }
} // namespace

void Input::SetTouch(TouchPhase phase, const glm::vec2& position) {
    m_pendingSet = true;
    m_pendingHas = true;
    m_pending.phase = phase;
    m_pending.position = position;
    m_endAfterPending = false;
}

void Input::ClearTouch() {
    m_pendingSet = true;
    m_pendingHas = false;
    m_endAfterPending = false;
}

void Input::SetFingerDown(const glm::vec2& position) {
    if (m_pendingSet && m_pendingHas && m_pending.phase == TouchPhase::Began) {
        // Still before the frame that reports the press: the press moves with the finger.
        SetTouch(TouchPhase::Began, position);
        return;
    }
    const bool down = m_hasTouch && IsDown(m_touch.phase);
    if (!down)
        SetTouch(TouchPhase::Began, position);
    else
        SetTouch(position == m_touch.position ? TouchPhase::Stationary : TouchPhase::Moved, position);
}

void Input::SetFingerUp(const glm::vec2& position) {
    // The press has not been sampled yet, so writing Ended now would overwrite it and lose the
    // tap.
    if (m_pendingSet && m_pendingHas && m_pending.phase == TouchPhase::Began) {
        m_endAfterPending = true;
        m_endPosition = position;
        return;
    }
    if (m_hasTouch && IsDown(m_touch.phase))
        SetTouch(TouchPhase::Ended, position);
    else
        ClearTouch();
}

void Input::Sample() {
    m_backDown = m_backPending;
    m_backPending = false;
    // Emptied before the swap, so that last frame's events do not return to the pending list.
    m_keys.clear();
    m_keys.swap(m_keysPending);

    const bool hadTouch = m_hasTouch;
    const glm::vec2 previous = m_touch.position;
    if (m_pendingSet) {
        // Must be cleared before the tap's SetTouch below, which sets it again so that Ended waits
        // for the next Sample.
        m_pendingSet = false;
        m_hasTouch = m_pendingHas;
        if (m_hasTouch) {
            m_touch.phase = m_pending.phase;
            m_touch.position = m_pending.position;
        }
        if (m_endAfterPending) {
            m_endAfterPending = false;
            SetTouch(TouchPhase::Ended, m_endPosition);
        }
    } else if (m_hasTouch) {
        if (IsDown(m_touch.phase))
            m_touch.phase = TouchPhase::Stationary;
        else
            m_hasTouch = false;
    }
    m_touch.fingerId = 0;
    // A new press gets no delta, even when it replaces a touch elsewhere; a move from (10, 10) to
    // (13, 10) gives (3, 0).
    m_touch.deltaPosition = (m_hasTouch && hadTouch && m_touch.phase != TouchPhase::Began)
                                ? m_touch.position - previous
                                : glm::vec2(0.0f);
}

void Input::Sample(const glm::vec2& areaMin, const glm::vec2& areaMax) {
    Sample();
    if (!m_hasTouch) {
        m_strokeOutside = false;
        return;
    }
    // Decided at the press alone, so a stroke that began inside still counts after it leaves the
    // area.
    if (m_touch.phase == TouchPhase::Began) {
        const glm::vec2& p = m_touch.position;
        m_strokeOutside = p.x < areaMin.x || p.x > areaMax.x || p.y < areaMin.y || p.y > areaMax.y;
    }
}

} // namespace dk
