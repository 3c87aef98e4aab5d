#pragma once

namespace dk {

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
