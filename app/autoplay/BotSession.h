#pragma once

#include "app/autoplay/ChallengeBot.h"
#include "app/autoplay/VersusBot.h"
#include "app/core/GameSetup.h"

#include <functional>
#include <memory>

namespace autoplay {

// The game with a bot at its finger: an engine whose touches reach the buttons, started in the main
// menu, and a frame that lets the bot state its touch first. Used by the autoplay command, the
// benchmarks and the reliability tests.
template <class BotType> class BotSession {
public:
    // Runs an engine frame of the given seconds; false when the game can go on no longer (a closed window).
    using FrameRunner = std::function<bool(float seconds)>;

    // A headless game of its own.
    BotSession(const app::GameOptions& game, int stage, uint32_t seed, float frameSeconds = 1.0f / 60.0f);
    // A game a front end owns (the window), whose frames the front end runs.
    BotSession(dk::Engine& engine, FrameRunner frame, int stage, uint32_t seed, float frameSeconds);

    bool HasMainMenu() const { return m_hasMenu; }
    bool Frame();
    // Frames until `done` holds, at most `limit`; whether it came.
    bool FramesUntil(const std::function<bool()>& done, long long limit);
    // Frames until the bot's court is in steady play (see Bot::InSteadyPlay).
    bool UntilSteadyPlay(long long limit = 60 * 60);

    dk::Engine& engine() { return *m_engine; }
    BotType& bot() { return m_bot; }

private:
    void Start();

    std::unique_ptr<dk::Engine> m_owned;
    dk::Engine* m_engine;
    FrameRunner m_frame;
    BotType m_bot;
    float m_frameSeconds;
    bool m_hasMenu = false;
};

using ChallengeSession = BotSession<ChallengeBot>;
using VersusSession = BotSession<VersusBot>;

extern template class BotSession<ChallengeBot>;
extern template class BotSession<VersusBot>;

} // namespace autoplay
