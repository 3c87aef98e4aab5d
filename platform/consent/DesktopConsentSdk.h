#pragma once

#include "platform/consent/ConsentSdk.h"

#include <memory>

namespace dk {

class Engine;
struct DesktopConsentState;

// The desktop's consent SDK. The consent region is a stored setting, so a player or a maintainer can
// try either side on one machine:
// - "DESKTOP_CONSENT_STATUS": "not required" (the default, also for an unreadable value), "required",
//   "obtained" or "unknown";
// - "DESKTOP_CONSENT_ANSWER": the player's answer to the form, "1" agreed or "0" declined; while
//   the status setting says "required", an answer makes the status "obtained". Reset removes it.
// Test settings with the EEA geography count as "required", with the other geography as "not
// required".
//
// When consent is required the form is an in-game panel of our own: a canvas "ConsentForm" that
// survives scene loads and sits above every other canvas, with the buttons "ConsentFormAgree" and
// "ConsentFormDecline". Both answers obtain consent (a decline means ads without personal data);
// ads may be requested when consent is not required or has been obtained.
//
// Answers come in the next frame, through the engine's mailbox, as a real SDK's would.
class DesktopConsentSdk : public ConsentSdk {
public:
    static constexpr const char* kStatusSetting = "DESKTOP_CONSENT_STATUS";
    static constexpr const char* kAnswerSetting = "DESKTOP_CONSENT_ANSWER";
    static constexpr int kFormSortOrder = 1000;

    explicit DesktopConsentSdk(Engine& engine);
    ~DesktopConsentSdk() override;

    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, std::function<void()> onUpdated,
                                  std::function<void(const ConsentError&)> onFailed) override;
    ConsentStatus GetConsentStatus() const override;
    bool CanRequestAds() const override;
    void LoadAndShowConsentFormIfRequired(Dismissed onDismissed) override;
    void LoadConsentForm(FormLoaded onLoaded) override;
    void Reset() override;

    // The player's answer on the form on screen (what its buttons call); nothing when none is shown.
    void Answer(bool agree);
    bool FormShown() const;

private:
    std::shared_ptr<DesktopConsentState> m_state;
};

} // namespace dk
