#include "app/autoplay/Bot.h"

#include "platform/engine/Engine.h"

namespace autoplay {

namespace {
constexpr int kSettleFrames = 12;            // a fifth of a second for a screen to come up
constexpr int kMenuPatienceFrames = 60 * 30; // half a minute in the menu with nothing to tap
// The menu's own popups: the daily reward, the gifts, the request for a review (declined), the quit
// question (stay), the offer to go shopping when the coins fall short (declined) and the name the
// versus tab asks for (the one offered).
constexpr const char* kMenuPopupButtons[] = {"EveryDayOkBt",    "GiftOkBt",           "RewardGiftBt",
                                             "ReviewPanelNoBt", "QuitPopupPanelNoBt", "GoShopNoBt",
                                             "PlayerNameOkBt"};
} // namespace

Bot::Bot(uint32_t seed, AimError error, float dragZ) : m_shooter(seed, error, dragZ) {}

void Bot::BeforeFrame(dk::Engine& engine) {
    if (engine.SceneLoadCount() != m_sceneLoadsSeen) {
        m_sceneLoadsSeen = engine.SceneLoadCount();
        m_settleFrames = kSettleFrames;
        m_shooter.NewLevel();
        SceneLoaded(engine);
    }
    if (m_settleFrames > 0)
        --m_settleFrames;
    else if (m_stuck.empty() && !m_finger.Busy())
        Act(engine);
    m_finger.Feed(engine.input());
}

bool Bot::TapIfThere(dk::Engine& engine, const char* name) {
    glm::vec2 centre;
    if (!TappableButton(engine, name, centre))
        return false;
    m_finger.Tap(centre);
    m_settleFrames = kSettleFrames;
    return true;
}

bool Bot::CloseMenuPopup(dk::Engine& engine) {
    for (const char* popupButton : kMenuPopupButtons)
        if (TapIfThere(engine, popupButton))
            return true;
    return false;
}

void Bot::TapStageOrTab(dk::Engine& engine, const std::string& stageButton, const char* tabButton) {
    // The tab is tapped only while the stage's button is out of sight: a button in sight that takes
    // no tap belongs to a stage locked behind an earlier one, and waiting for it ends in a stop.
    if (TapIfThere(engine, stageButton.c_str()) ||
        (!engine.Find(stageButton) && TapIfThere(engine, tabButton))) {
        m_idleFrames = 0;
        return;
    }
    if (++m_idleFrames > kMenuPatienceFrames)
        Stop("the main menu shows nothing the bot knows to tap (" + stageButton + ": " +
             WhyNotTappable(engine, stageButton.c_str()) + ")");
}

} // namespace autoplay
