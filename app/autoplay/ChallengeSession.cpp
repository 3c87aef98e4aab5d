/*
 * Runs the challenge bot against an engine it either creates or borrows, starting in the main
 * menu. Frame makes the engine current, lets the bot state its touch and then calls the frame
 * function; FramesUntil and UntilSteadyPlay repeat that step up to a limit.
 */
#include "app/autoplay/ChallengeSession.h"

#include "platform/engine/Engine.h"
#include "platform/ui/UiHitTest.h"
#include "play/InGameButton.h"
#include "play/RimScript.h"
#include "state/hDataManager.h"

namespace autoplay {

ChallengeSession::ChallengeSession(const app::GameOptions& game, int stage, uint32_t seed, float frameSeconds)
    : m_owned(app::CreateGameEngine(game)), m_engine(m_owned.get()), m_bot(stage, seed),
      m_frameSeconds(frameSeconds) {
    m_frame = [this](float seconds) {
        m_engine->Frame(seconds);
        return true;
    };
    Start();
}

ChallengeSession::ChallengeSession(dk::Engine& engine, FrameRunner frame, int stage, uint32_t seed,
                                   float frameSeconds)
    : m_engine(&engine), m_frame(std::move(frame)), m_bot(stage, seed), m_frameSeconds(frameSeconds) {
    Start();
}

void ChallengeSession::Start() {
    m_engine->MakeCurrent();
    // Installed before the menu loads, so the event system is in place from the first menu frame.
    dk::UiEventSystem::Install(*m_engine); // taps reach the buttons, as in the window
    // Straight to the main menu: the opening scenes talk to the network, which a repeatable run must not.
    m_hasMenu = m_engine->HasScene(challenge::kMainMenuScene);
    if (m_hasMenu)
        m_engine->LoadScene(challenge::kMainMenuScene);
}

bool ChallengeSession::Frame() {
    m_engine->MakeCurrent();
    m_bot.BeforeFrame(*m_engine);
    return m_frame(m_frameSeconds);
}

bool ChallengeSession::FramesUntil(const std::function<bool()>& done, long long limit) {
    for (long long i = 0; i < limit; ++i) {
        if (done())
            return true;
        // A false from the frame function ends the wait at once, without another look at the
        // condition.
        if (!Frame())
            return false;
    }
    return done();
}

bool ChallengeSession::UntilSteadyPlay(long long limit) {
    return FramesUntil(
        [this] {
            const RimScript* rim = m_engine->FindObjectOfType<RimScript>();
            const hDataManager* data = hDataManager::getInstance();
            // The rim and the data manager may both be absent, for instance in the menu, and that
            // counts as not yet steady. A popup also blocks it, even while the clock flag is set.
            return rim && rim->MoveStarted() && data && data->bTimeCountStart && !data->bIsPopup;
        },
        limit);
}

} // namespace autoplay
