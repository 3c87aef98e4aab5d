#pragma once

#include <cmath>

namespace dk {

// Rules of the game written per frame at 60 frames per second (a bar that empties by a fixed step
// each frame, a circle that turns by a fixed angle each frame) use this to stay the same in seconds
// at any frame rate: it turns a time step into 60-Hz frames. A step within 0.01 % of 1/60 s counts
// as exactly one frame, so 60-Hz play keeps its exact arithmetic whether a front end gives 1/60 s
// or 16.667 ms.
inline constexpr float kReferenceFrameRate = 60.0f;  // frames per second
inline constexpr float kReferenceFrame = 1.0f / 60.0f; // seconds

inline float ReferenceFrames(float seconds) {
    const float frames = seconds * kReferenceFrameRate;
    return std::fabs(frames - 1.0f) < 1e-4f ? 1.0f : frames;
}

// Game time as behaviours read it. Written only by the engine at the start of each frame.
struct Time {
    static constexpr float kMaxDeltaTime = 0.333f;  // seconds; longer real frames are cut to this
    static constexpr float kFixedDeltaTime = 0.02f; // seconds of scaled time per physics step

    float deltaTime = 0.0f;         // seconds, min(real frame time, kMaxDeltaTime) * timeScale
    float unscaledDeltaTime = 0.0f; // seconds, min(real frame time, kMaxDeltaTime)
    float timeScale = 1.0f;         // 0 pauses physics, the level clock and scaled waits
    float fixedDeltaTime = kFixedDeltaTime;
    double time = 0.0;              // seconds of scaled time since the engine started
    double unscaledTime = 0.0;      // seconds of unscaled time since the engine started
    long long frameCount = 0;       // frames begun so far; the first frame is 1
    bool inPhysicsStep = false;     // true while PhysicsStep hooks run
};

} // namespace dk
