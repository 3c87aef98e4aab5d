#pragma once

#include "platform/kit/ServiceKit.h"

#include <functional>
#include <memory>
#include <string>

namespace dk {

class Engine;
struct DesktopKitState;

struct DesktopKitSettings {
    std::string moreGamesUrl;  // the more-games page; "" offers none
    std::string rewardCodeUrl; // where reward codes are asked for; "" answers every request with "-1"
    std::string locale;        // the desktop's locale, "ko_KR.UTF-8" and the like
    float rewardCodeTimeoutSeconds = 15.0f;

    // The build's settings and the locale of the environment (LC_ALL, LC_MESSAGES, LANG).
    static DesktopKitSettings FromBuild();
};

// The desktop's kit:
// - more games: offered only when a page is set. The page is the kit's screen at build index 2
//   (its own unless the engine has one), whose close button calls LeaveMoreGamesPage; its "open"
//   button shows the page in the desktop's browser.
// - the terms agreement: the kit's screen at build index 1 (its own unless the engine has one), with
//   the title, the terms and the buttons "AgreeAccept" and "AgreeRefuse".
// - reward codes: a form POST of "appNo" and "userCode" to the reward-code address through the
//   engine's web client; the body of a successful answer is the result, a failed request or an
//   empty address answers "-1".
// - Korean: the locale's language is "ko".
class DesktopKit : public ServiceKit {
public:
    static constexpr int kAgreeSceneIndex = 1;
    static constexpr int kMoreGamesSceneIndex = 2;

    DesktopKit(Engine& engine, DesktopKitSettings settings);
    ~DesktopKit() override;

    void InitMoreGames(const std::string& packageName, std::function<void()> onReady) override;
    bool IsMoreViewOk() const override;
    void ShowMoreGames(std::function<void()> onClosed) override;
    void ShowAgreement(std::function<void()> onAccept, std::function<void()> onRefuse, int option,
                       const std::string& title) override;
    void RequestRewardCode(GameObject* canvas, const std::string& appNumber, const std::string& userCode,
                           std::function<void(const std::string&)> onResult) override;
    bool IsKoreanLanguage() const override;

    const DesktopKitSettings& settings() const;
    // The player leaves the more-games page: its close callback runs once.
    void LeavePage();

private:
    // The kit's screens, built for the engine's kit of the moment (a later kit replaces an earlier one).
    static void BuildAgreeScene(Engine& engine);
    static void BuildMoreGamesScene(Engine& engine);
    static DesktopKitState* StateOf(Engine& engine);

    std::unique_ptr<DesktopKitState> m_state;
};

// For the more-games screen: the player leaves the page (the pending close callback runs once).
void LeaveMoreGamesPage(Engine& engine);
// For the more-games screen: the page's address, "" when the engine's kit has none.
std::string MoreGamesPageUrl(Engine& engine);

} // namespace dk
