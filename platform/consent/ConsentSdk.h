#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dk {

class Engine;

// The consent SDK as the game sees it: consent information (is consent required for this player, has
// it been given), the consent form and a reset. Every call is made on the game thread; every callback
// may arrive on any thread, so receivers hand them on to the game thread (Engine::mailbox) before
// touching the game.
//
// Implementations: DesktopConsentSdk (the desktop's own form, status from a setting) and
// FakeConsentSdk (tests).

// What the consent information says about this player.
enum class ConsentStatus {
    Unknown,     // not determined yet
    NotRequired, // no consent is needed (outside the consent region)
    Required,    // consent is needed and has not been given
    Obtained,    // the player has answered the form
};
const char* ToString(ConsentStatus status);
// "unknown", "not required", "required", "obtained" (as ToString writes them); false on anything else.
bool ParseConsentStatus(const std::string& text, ConsentStatus& out);

struct ConsentError {
    int code = 0;
    std::string message;
};

// Test settings of an information update: act as if the device were in a region, for the listed
// test devices only.
struct ConsentDebugSettings {
    enum class Geography { Disabled, Eea, NotEea };
    Geography geography = Geography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    std::optional<ConsentDebugSettings> debugSettings;
};

// A loaded form. It can be shown once; onDismissed carries an error when it could not be shown.
class ConsentForm {
public:
    virtual ~ConsentForm() = default;
    virtual void Show(std::function<void(std::optional<ConsentError>)> onDismissed) = 0;
};

class ConsentSdk {
public:
    using Dismissed = std::function<void(std::optional<ConsentError>)>;
    // Exactly one of form and error is set.
    using FormLoaded =
        std::function<void(std::shared_ptr<ConsentForm> form, std::optional<ConsentError> error)>;

    virtual ~ConsentSdk() = default;

    // Asks for fresh consent information; exactly one of the two callbacks runs.
    virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                          std::function<void()> onUpdated,
                                          std::function<void(const ConsentError&)> onFailed) = 0;
    // The status as of the last successful update (Unknown before the first).
    virtual ConsentStatus GetConsentStatus() const = 0;
    // Whether ads may be requested now.
    virtual bool CanRequestAds() const = 0;
    // Loads and shows the form when the status is Required; onDismissed runs once the player has
    // closed it, or at once (without an error) when no form is needed.
    virtual void LoadAndShowConsentFormIfRequired(Dismissed onDismissed) = 0;
    virtual void LoadConsentForm(FormLoaded onLoaded) = 0;
    // Forgets the stored consent information (and the player's answer).
    virtual void Reset() = 0;
};

// Installs the engine's consent SDK.
void InstallConsentSdk(Engine& engine, std::shared_ptr<ConsentSdk> sdk);
// The engine's consent SDK; when none was installed, the desktop one is installed on first use.
ConsentSdk& ConsentSdkOf(Engine& engine);

} // namespace dk
