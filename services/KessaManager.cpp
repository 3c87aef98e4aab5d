/*
 * Settles the player's consent through the consent SDK and hands a yes or no to a stored callback.
 * ShowPrivacyOptions and its test forms store the callback and end in RequestUpdate; a successful
 * update goes to UpdateDone, which reads the consent status, sets isEU and either replies or first
 * shows the form. Show is a separate path that loads the form and shows it without touching isEU
 * or mCallback. Both paths share mLoad, so one form at a time is in progress. SDK callbacks pass
 * through OnGameThread, which posts them to the engine's mailbox.
 */
#include "services/KessaManager.h"

#include "platform/engine/Engine.h"
#include "platform/host/Host.h"

#include <optional>
#include <utility>

namespace {
constexpr const char* kClassName = "KessaManager";

std::string Describe(const dk::ConsentError& error) {
    return "code " + std::to_string(error.code) + ", " + error.message;
}
} // namespace

// The type_identity_t parameter blocks deduction, so callers must name Args, and a plain lambda
// then converts to the std::function. The posted lambda captures args by value, so an error the
// SDK passes by reference is copied before the SDK's callback returns.
template <class... Args>
std::function<void(Args...)>
KessaManager::OnGameThread(std::type_identity_t<std::function<void(Args...)>> work) {
    dk::Mailbox& mailbox = engine().mailbox();
    std::weak_ptr<bool> alive = m_alive;
    return [&mailbox, alive, work = std::move(work)](Args... args) {
        mailbox.Post([alive, work, args...] {
            if (!alive.expired())
                work(args...);
        });
    };
}

KessaManager* KessaManager::Instance() {
    return dk::Engine::Current()->Singleton<KessaManager>(kClassName, true);
}

// The callback is stored before the request goes out, because Reply reads the member when the
// answer arrives.
void KessaManager::ShowPrivacyOptions(Callback callback) {
    mCallback = std::move(callback);
    RequestUpdate({});
}

void KessaManager::ShowPrivacyOptions() {
    ShowPrivacyOptions(nullptr);
}

void KessaManager::ShowPrivacyOptionsTest(Callback callback, bool reset, const std::string& diviceID) {
    dk::ConsentSdk& sdk = dk::ConsentSdkOf(engine());
    // Resetting must come before RequestUpdate, or the update would still start from the old
    // consent information.
    if (reset)
        sdk.Reset();
    const std::string device =
        diviceID.empty() ? dk::HostOf(engine()).CallApp(dk::host_method::kGetDeviceUuid) : diviceID;
    dk::ConsentRequestParameters parameters;
    parameters.debugSettings = dk::ConsentDebugSettings{dk::ConsentDebugSettings::Geography::Eea, {device}};
    mCallback = std::move(callback);
    RequestUpdate(parameters);
}

void KessaManager::ShowPrivacyOptionsTestArgs(const std::string& args) {
    // "true|abc" has its bar at 4, giving reset "true" and device "abc". With no bar, find returns
    // npos, so the whole text is the reset word and the device stays empty. The words are
    // case-sensitive: "True" is logged and ignored.
    const size_t bar = args.find('|');
    const std::string reset = args.substr(0, bar);
    if (reset != "true" && reset != "false") {
        engine().log().Write(std::string(kClassName) + " - ShowPrivacyOptionsTest: '" + args +
                             "' is not RESET[|DEVICE]");
        return;
    }
    ShowPrivacyOptionsTest(nullptr, reset == "true", bar == std::string::npos ? "" : args.substr(bar + 1));
}

void KessaManager::RequestUpdate(const dk::ConsentRequestParameters& request) {
    dk::ConsentRequestParameters parameters = request;
    // Overwrites whatever the caller set, on a copy because the request is const.
    parameters.tagForUnderAgeOfConsent = false;
    dk::ConsentSdkOf(engine()).RequestConsentInfoUpdate(
        parameters, OnGameThread<>([this] { UpdateDone(); }),
        OnGameThread<const dk::ConsentError&>([this](const dk::ConsentError& error) {
            engine().log().Write(std::string(kClassName) +
                                 " - consent information update failed: " + Describe(error));
            Reply(false); // isEU stays as it was
        }));
}

void KessaManager::UpdateDone() {
    dk::ConsentSdk& sdk = dk::ConsentSdkOf(engine());
    // Cleared first, so NotRequired and Unknown leave it false while Obtained and Required set it
    // again.
    isEU = false;
    switch (sdk.GetConsentStatus()) {
    case dk::ConsentStatus::NotRequired:
        Reply(true);
        break;
    case dk::ConsentStatus::Obtained:
        isEU = true;
        Reply(true);
        break;
    case dk::ConsentStatus::Required:
        isEU = true;
        if (mLoad)
            return; // a form is up already: its dismissal answers
        // Held until the dismissal arrives, so that Show ignores requests meanwhile.
        mLoad = true;
        sdk.LoadAndShowConsentFormIfRequired(
            OnGameThread<std::optional<dk::ConsentError>>([this](std::optional<dk::ConsentError> error) {
                // Cleared before Reply, so the callback may already open the form again.
                mLoad = false;
                if (error)
                    engine().log().Write(std::string(kClassName) +
                                         " - consent form failed: " + Describe(*error));
                // A form closed without error does not itself mean yes: the SDK is asked afresh,
                // after the player's choice.
                Reply(error ? false : dk::ConsentSdkOf(engine()).CanRequestAds());
            }));
        break;
    case dk::ConsentStatus::Unknown:
        Reply(false);
        break;
    }
}

// An empty callback is normal here: the form without arguments and the text form both store none.
void KessaManager::Reply(bool value) {
    if (mCallback)
        mCallback(value);
}

void KessaManager::Show(std::function<void()> callback) {
    if (mLoad)
        return;
    mLoad = true;
    dk::ConsentSdkOf(engine()).LoadConsentForm(
        OnGameThread<std::shared_ptr<dk::ConsentForm>, std::optional<dk::ConsentError>>(
            [this, callback](std::shared_ptr<dk::ConsentForm> form, std::optional<dk::ConsentError> error) {
                // A failed load must clear mLoad, or later calls to Show would be ignored. The
                // callback does not run in this case, since no form was closed.
                if (!form || error) {
                    mLoad = false;
                    engine().log().Write(std::string(kClassName) + " - consent form could not be loaded" +
                                         (error ? ": " + Describe(*error) : std::string()));
                    return;
                }
                // mLoad stays set while the form is on screen, so a second tap cannot open another.
                form->Show(OnGameThread<std::optional<dk::ConsentError>>(
                    [this, callback](std::optional<dk::ConsentError>) {
                        // Cleared before the callback, so that the callback can call Show again.
                        mLoad = false;
                        if (callback)
                            callback();
                    }));
            }));
}

void KessaManager::Show() {
    Show(nullptr);
}
