/*
 * Advances a clock, turns it into a frame index and puts that picture on the target image.
 * SetFrames, Reset, Created and Advance all end in the same display step, so the image follows the
 * clock after each of them.
 */
#include "platform/anim/OneShotAnimation.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"

#include <cmath>

namespace dk {

void OneShotAnimation::SetFrames(const std::vector<std::string>& paths) {
    m_frames.clear();
    for (const std::string& path : paths)
        m_frames.push_back(engine().resources().LoadSprite(path));
    ShowCurrentFrame();
}

float OneShotAnimation::Length() const {
    return m_frames.empty() ? duration : static_cast<float>(m_frames.size()) * frameSeconds;
}

int OneShotAnimation::CurrentFrame() const {
    if (m_frames.empty())
        return -1;
    // A frame time of zero or less would make the division below meaningless, so the last picture
    // is shown at once.
    if (frameSeconds <= 0.0f || m_finished)
        return static_cast<int>(m_frames.size()) - 1;
    // With frameSeconds 0.5, an elapsed time of 1.2 gives 2.4, so frame 2.
    const int frame = static_cast<int>(std::floor(m_elapsed / frameSeconds));
    return std::min(frame, static_cast<int>(m_frames.size()) - 1);
}

void OneShotAnimation::Reset() {
    m_elapsed = 0.0f;
    m_finished = false;
    ShowCurrentFrame();
}

void OneShotAnimation::Created() {
    if (!target)
        target = gameObject().GetComponent<Image>();
    ShowCurrentFrame();
}

void OneShotAnimation::EveryFrame() {
    const Time& time = engine().time();
    Advance(useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
}

void OneShotAnimation::Advance(float dt) {
    if (m_finished)
        return;
    m_elapsed += std::max(dt, 0.0f);
    if (m_elapsed >= Length()) {
        m_elapsed = Length();
        m_finished = true;
    }
    ShowCurrentFrame();
    // The callback comes last, once state and picture are settled, so a Reset() made inside it is
    // not overwritten.
    if (m_finished && onFinished)
        onFinished();
}

void OneShotAnimation::ShowCurrentFrame() {
    const int frame = CurrentFrame();
    if (target && frame >= 0)
        target->sprite = m_frames[static_cast<size_t>(frame)];
}

} // namespace dk
