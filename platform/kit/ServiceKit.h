#pragma once

#include <functional>
#include <memory>
#include <string>

namespace dk {

class Engine;
class GameObject;

// The maker's service kit as the game sees it: a more-games page, the terms agreement, the
// reward-code service and a device-language test. Every call is made on the game thread; callbacks
// may arrive on any thread and at most once each. The game reaches the kit through the wrappers below
// (MoreManager, AgreeManager, RewardCodeManager, SupportTools), which hand every callback to the game
// thread and drop a second one.
//
// Implementations: DesktopKit (what a desktop player can use) and FakeKit (tests).
class ServiceKit {
public:
    virtual ~ServiceKit() = default;

    // More games: Init once at start-up with the app's package name; onReady may be empty.
    virtual void InitMoreGames(const std::string& packageName, std::function<void()> onReady) = 0;
    // Whether the page may be shown now.
    virtual bool IsMoreViewOk() const = 0;
    // Shows the page; onClosed runs once when the player leaves it.
    virtual void ShowMoreGames(std::function<void()> onClosed) = 0;

    // Shows the terms agreement with the title; exactly one of the two callbacks runs. The option
    // number selects a variant of the screen (0: the standard one).
    virtual void ShowAgreement(std::function<void()> onAccept, std::function<void()> onRefuse, int option,
                               const std::string& title) = 0;

    // Asks the reward-code service what the player with this code has won in the app with this
    // application number (four digits); onResult runs once with the service's answer text, "-1" when
    // there is nothing or the service cannot be reached. canvas is the screen's root canvas, for
    // services that draw on it.
    virtual void RequestRewardCode(GameObject* canvas, const std::string& appNumber,
                                   const std::string& userCode,
                                   std::function<void(const std::string&)> onResult) = 0;

    // True when the device's language is Korean.
    virtual bool IsKoreanLanguage() const = 0;
};

// Installs the engine's kit.
void InstallServiceKit(Engine& engine, std::shared_ptr<ServiceKit> kit);
// The engine's kit; when none was installed, the desktop kit with the build's settings is installed on
// first use.
ServiceKit& ServiceKitOf(Engine& engine);

// --- the kit's singletons, as the game calls them ------------------------------------------------------

// The more-games service of the current engine's kit.
class MoreManager {
public:
    static MoreManager& Instance();
    void Init(const std::string& packageName, std::function<void()> onReady = {});
    bool IsMoreViewOk() const;
    // Shows the page; onClosed runs once, on the game thread, after the player has left it.
    void LoadMoreGameScene(std::function<void()> onClosed);
};

// The terms agreement of the current engine's kit.
class AgreeManager {
public:
    static AgreeManager& Instance();
    // Exactly one of the callbacks runs, once, on the game thread. They run after the agreement's own
    // screen has replaced the caller's scene, so they must capture nothing of that scene.
    void LoadAgreeScene(std::function<void()> onAccept, std::function<void()> onRefuse, int option,
                        const std::string& title);
};

// The reward-code service of the current engine's kit.
class RewardCodeManager {
public:
    static RewardCodeManager& Instance();
    // onResult runs once, on the game thread, with the service's answer ("-1" when there is none).
    void ShowRewardCode(GameObject* canvas, const std::string& appNumber, const std::string& userCode,
                        std::function<void(const std::string&)> onResult);
};

namespace SupportTools {
// True on a Korean device language.
bool IsKorLan();
} // namespace SupportTools

} // namespace dk
