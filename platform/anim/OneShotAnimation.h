#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Resources.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dk {

class Image;

// A 2D animation that plays once: a list of pictures shown one after another on an Image, each for
// frameSeconds, then the last one stays. It plays while its object is active, from its start the first
// time, and reports its end through IsFinished() and onFinished (called once per run). Reset() rewinds
// it so that it plays again, for instance the next time its object is shown.
class OneShotAnimation : public Behaviour {
public:
    Image* target = nullptr; // null at creation: the Image on the own object
    float frameSeconds = 1.0f / 24.0f;
    float duration = 0.0f;        // seconds; used instead of the frames when there are none
    bool useUnscaledTime = false; // true: keeps playing while the game is paused
    std::function<void()> onFinished;

    // Loads the frames by resource path (missing pictures are logged and kept as empty frames).
    void SetFrames(const std::vector<std::string>& paths);
    const std::vector<std::shared_ptr<const Sprite>>& Frames() const { return m_frames; }

    float Length() const; // seconds: frames * frameSeconds, or duration without frames
    bool IsFinished() const { return m_finished; }
    int CurrentFrame() const; // index into Frames(), -1 without frames
    float Elapsed() const { return m_elapsed; }

    void Reset();

    void Created() override;
    void EveryFrame() override;

    // Frame step with an explicit time; EveryFrame calls it with the frame's (un)scaled deltaTime.
    void Advance(float dt);

private:
    void ShowCurrentFrame();

    std::vector<std::shared_ptr<const Sprite>> m_frames;
    float m_elapsed = 0.0f;
    bool m_finished = false;
};

} // namespace dk
