#pragma once

#include "platform/input/Input.h"

#include <deque>
#include <glm/glm.hpp>
#include <string>

namespace dk {
class Engine;
class Button;
} // namespace dk

namespace autoplay {

// A finger for the bot: planned touches, one per frame, stated through the engine's input exactly as
// a front end states a player's finger.
class Finger {
public:
    void Tap(const glm::vec2& at);
    // Press at `from`, `moveFrames` equal moves ending on `to`, release at `to`.
    void Flick(const glm::vec2& from, const glm::vec2& to, int moveFrames);
    void Wait(int frames); // frames without a new statement (a finger that is up stays up)
    bool Busy() const { return !m_plan.empty(); }
    // States the next planned touch for the coming frame.
    void Feed(dk::Input& input);

private:
    struct Step {
        bool touch = false; // false: no statement this frame
        dk::TouchPhase phase = dk::TouchPhase::Began;
        glm::vec2 at{0.0f};
    };
    std::deque<Step> m_plan;
};

// The button on the active object `name` when a tap at its centre would reach it (nothing on top,
// interactable); null otherwise. `centre` receives the pixel.
dk::Button* TappableButton(dk::Engine& engine, const char* name, glm::vec2& centre);
// Why TappableButton finds nothing: "missing", "inactive", "under <object on top>", ...
std::string WhyNotTappable(dk::Engine& engine, const char* name);

} // namespace autoplay
