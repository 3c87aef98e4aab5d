/*
 * Passes the game's service calls to the kit held by the current engine and brings the kit's
 * answers back to the game thread. A wrapper looks up the engine, gets the kit from ServiceKitOf
 * and hands it callbacks wrapped by OnGameThreadOnce, which post to that engine's mailbox. The
 * wrapper singletons keep no state of their own, so the kit is looked up anew on each call.
 */
#include "platform/kit/ServiceKit.h"

#include "platform/engine/Engine.h"
#include "platform/kit/DesktopKit.h"

#include <memory>

namespace dk {

namespace {

// An engine must be current whenever a wrapper is called, since the pointer is dereferenced as it
// comes.
Engine& CurrentEngine() {
    return *Engine::Current();
}

// Wraps a kit callback so that it runs on the game thread, in a later frame, and at most once; `once`
// may be shared by several callbacks of which only the first may run.
template <class... Args>
std::function<void(Args...)> OnGameThreadOnce(Engine& engine, std::function<void(Args...)> callback,
                                              std::shared_ptr<bool> once = std::make_shared<bool>(false)) {
    Mailbox& mailbox = engine.mailbox();
    return [&mailbox, callback = std::move(callback), once](Args... args) {
        // The job holds copies of the arguments, even for a const std::string& parameter, because
        // the kit's own string may be gone by the time the mailbox runs it. The flag is touched
        // only inside the job, so it needs no lock even if the kit answers from another thread.
        mailbox.Post([callback, once, args...] {
            if (*once)
                return;
            *once = true;
            // The flag is already set here, so an empty callback uses up the answer too: with an
            // empty onAccept, accepting and then refusing runs nothing.
            if (callback)
                callback(args...);
        });
    };
}

} // namespace

void InstallServiceKit(Engine& engine, std::shared_ptr<ServiceKit> kit) {
    engine.SetService<ServiceKit>(std::move(kit));
}

ServiceKit& ServiceKitOf(Engine& engine) {
    if (ServiceKit* kit = engine.Service<ServiceKit>())
        return *kit;
    // The engine gets its own share of the kit; the returned reference relies on that share once
    // this local pointer is gone.
    auto kit = std::make_shared<DesktopKit>(engine, DesktopKitSettings::FromBuild());
    InstallServiceKit(engine, kit);
    return *kit;
}

MoreManager& MoreManager::Instance() {
    static MoreManager instance; // stateless: every call goes to the current engine's kit
    return instance;
}

void MoreManager::Init(const std::string& packageName, std::function<void()> onReady) {
    Engine& engine = CurrentEngine();
    ServiceKitOf(engine).InitMoreGames(packageName, OnGameThreadOnce<>(engine, std::move(onReady)));
}

bool MoreManager::IsMoreViewOk() const {
    return ServiceKitOf(CurrentEngine()).IsMoreViewOk();
}

void MoreManager::LoadMoreGameScene(std::function<void()> onClosed) {
    Engine& engine = CurrentEngine();
    ServiceKitOf(engine).ShowMoreGames(OnGameThreadOnce<>(engine, std::move(onClosed)));
}

AgreeManager& AgreeManager::Instance() {
    static AgreeManager instance;
    return instance;
}

void AgreeManager::LoadAgreeScene(std::function<void()> onAccept, std::function<void()> onRefuse, int option,
                                  const std::string& title) {
    Engine& engine = CurrentEngine();
    auto answered = std::make_shared<bool>(false); // accept and refuse share it: only one runs
    ServiceKitOf(engine).ShowAgreement(OnGameThreadOnce<>(engine, std::move(onAccept), answered),
                                       OnGameThreadOnce<>(engine, std::move(onRefuse), answered), option,
                                       title);
}

RewardCodeManager& RewardCodeManager::Instance() {
    static RewardCodeManager instance;
    return instance;
}

void RewardCodeManager::ShowRewardCode(GameObject* canvas, const std::string& appNumber,
                                       const std::string& userCode,
                                       std::function<void(const std::string&)> onResult) {
    Engine& engine = CurrentEngine();
    ServiceKitOf(engine).RequestRewardCode(canvas, appNumber, userCode,
                                           OnGameThreadOnce<const std::string&>(engine, std::move(onResult)));
}

bool SupportTools::IsKorLan() {
    return ServiceKitOf(CurrentEngine()).IsKoreanLanguage();
}

} // namespace dk
