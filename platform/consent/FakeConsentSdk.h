#pragma once

#include "platform/consent/ConsentSdk.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace dk {

// A consent SDK for tests: it records every call and answers only when told to. Its answers run on
// the thread that calls the control method, so a test can play an SDK that answers from its own thread.
class FakeConsentSdk : public ConsentSdk {
public:
    // What the next successful update sets as the status, and what CanRequestAds answers.
    ConsentStatus statusAfterUpdate = ConsentStatus::NotRequired;
    bool canRequestAds = true;

    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, std::function<void()> onUpdated,
                                  std::function<void(const ConsentError&)> onFailed) override;
    ConsentStatus GetConsentStatus() const override { return m_status; }
    bool CanRequestAds() const override { return canRequestAds; }
    void LoadAndShowConsentFormIfRequired(Dismissed onDismissed) override;
    void LoadConsentForm(FormLoaded onLoaded) override;
    void Reset() override;

    // --- what the game did ----------------------------------------------------------------------------
    std::vector<ConsentRequestParameters> updateRequests;
    int loadAndShowCalls = 0;
    int loadFormCalls = 0;
    int formShows = 0; // Show of a loaded form
    int resets = 0;

    // --- answers (each answers every pending call of its kind, oldest first) ---------------------------
    // The update succeeds: the status becomes statusAfterUpdate.
    void CompleteUpdate();
    void FailUpdate(const ConsentError& error);
    // The form of LoadAndShowConsentFormIfRequired or of a shown form is closed.
    void DismissForm(std::optional<ConsentError> error = std::nullopt);
    void CompleteFormLoad();
    void FailFormLoad(const ConsentError& error);

    size_t PendingUpdates() const { return m_updates.size(); }
    size_t PendingDismissals() const { return m_dismissals.size(); }
    size_t PendingFormLoads() const { return m_formLoads.size(); }

private:
    class Form;
    struct Update {
        std::function<void()> onUpdated;
        std::function<void(const ConsentError&)> onFailed;
    };
    ConsentStatus m_status = ConsentStatus::Unknown;
    std::vector<Update> m_updates;
    std::vector<Dismissed> m_dismissals;
    std::vector<FormLoaded> m_formLoads;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace dk
