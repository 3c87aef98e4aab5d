#pragma once

#include "app/autoplay/Finger.h"
#include "app/autoplay/Shooter.h"

#include <cstdint>
#include <string>
#include <utility>

namespace dk {
class Engine;
}

namespace autoplay {

// What every bot does the same way: one finger and one shooter, a pause after each tap and scene load
// for the screen to come up, the menu's own popups closed as a player closes them, and the reason the
// bot cannot go on. Every touch goes through the engine's input; a bot reads the scene and the game
// state but never writes them.
class Bot {
public:
    Bot(uint32_t seed, AimError error, float dragZ);
    virtual ~Bot() = default;
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    // Before each engine frame: looks at the scene and states the finger for that frame.
    virtual void BeforeFrame(dk::Engine& engine);
    // The court in steady play: the clock runs, the hoop moves, nothing covers the court.
    virtual bool InSteadyPlay(dk::Engine& engine) const = 0;

    // Why the bot cannot go on; empty while it can.
    const std::string& Stuck() const { return m_stuck; }
    long long Throws() const { return m_shooter.Throws(); } // on the bot's own court

protected:
    // The screen has settled and the finger is free: the bot's next step.
    virtual void Act(dk::Engine& engine) = 0;
    // The first frame that sees a newly loaded scene, before it settles.
    virtual void SceneLoaded(dk::Engine& engine) { (void)engine; }

    // Plans a tap on the button `name` when a player could tap it now.
    bool TapIfThere(dk::Engine& engine, const char* name);
    // Taps away the menu's popups that stand between the player and the stages.
    bool CloseMenuPopup(dk::Engine& engine);
    // Taps the menu button of the stage, or the tab that shows it; after half a minute in which
    // neither could be tapped the bot is stuck.
    void TapStageOrTab(dk::Engine& engine, const std::string& stageButton, const char* tabButton);
    void ResetIdle() { m_idleFrames = 0; }
    void Stop(std::string why) { m_stuck = std::move(why); }

    Finger m_finger;
    Shooter m_shooter;

private:
    std::string m_stuck;
    long long m_sceneLoadsSeen = -1;
    int m_settleFrames = 0; // frames to let a screen open before the next step
    int m_idleFrames = 0;   // frames in the menu with nothing to tap
};

} // namespace autoplay
