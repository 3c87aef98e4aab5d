/*
 * Couples a game engine with a bot, so that each frame first lets the bot plan its touch and then
 * advances the game. One constructor creates and owns the engine, the other borrows one along with
 * the caller's frame function; both end in Start, which installs the event system and loads the
 * main menu. After that Frame is the single step on which the FramesUntil helpers are built.
 */
#include "app/autoplay/BotSession.h"

#include "app/core/GameSetup.h"
#include "app/core/RunRecorder.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiHitTest.h"
#include "services/SCENENUM.h"

namespace autoplay {

template <class BotType>
BotSession<BotType>::BotSession(const app::GameOptions& game, int stage, uint32_t seed, float frameSeconds)
    : m_owned(app::CreateGameEngine(game)), m_engine(m_owned.get()), m_bot(stage, seed),
      m_frameSeconds(frameSeconds) {
    app::InstallDesktopPlayerName(*m_engine); // the name field asks as it does in the window
    // The lambda keeps `this`, so the session has to stay at its address. The bot member cannot be
    // copied or moved, which rules that out for the session too.
    m_frame = [this](float seconds) {
        m_engine->Frame(seconds);
        return true;
    };
    Start();
}

template <class BotType>
BotSession<BotType>::BotSession(dk::Engine& engine, FrameRunner frame, int stage, uint32_t seed,
                                float frameSeconds)
    : m_engine(&engine), m_frame(std::move(frame)), m_bot(stage, seed), m_frameSeconds(frameSeconds) {
    Start();
}

template <class BotType> void BotSession<BotType>::Start() {
    m_engine->MakeCurrent();
    dk::UiEventSystem::Install(*m_engine); // taps reach the buttons, as in the window
    app::RecordAction(*m_engine, "eventsystem");
    // Straight to the main menu: the opening scenes talk to the network, which a repeatable run must not.
    m_hasMenu = m_engine->HasScene(Scene_MainMenu);
    // Without the menu scene nothing is loaded and HasMainMenu stays false, which callers check
    // before they run frames.
    if (m_hasMenu) {
        m_engine->LoadScene(Scene_MainMenu);
        app::RecordAction(*m_engine, "load " + std::to_string(static_cast<int>(Scene_MainMenu)));
    }
}

template <class BotType> bool BotSession<BotType>::Frame() {
    m_engine->MakeCurrent();
    // The bot goes first because the touch it states is meant for the frame that follows.
    m_bot.BeforeFrame(*m_engine);
    return m_frame(m_frameSeconds);
}

template <class BotType>
bool BotSession<BotType>::FramesUntil(const std::function<bool()>& done, long long limit) {
    for (long long i = 0; i < limit; ++i) {
        if (done())
            return true;
        if (!Frame())
            return false;
    }
    // One last look after the final frame. With a limit of 3 the condition is tested up to four
    // times around three frames; with 0 it is tested once and no frame runs.
    return done();
}

template <class BotType> bool BotSession<BotType>::UntilSteadyPlay(long long limit) {
    return FramesUntil([this] { return m_bot.InSteadyPlay(*m_engine); }, limit);
}

template class BotSession<ChallengeBot>;
template class BotSession<VersusBot>;

} // namespace autoplay
