/*
 * Queues the callbacks of each request until a test calls a control method, which takes the whole
 * queue of that kind and runs it in order. Forms made by CompleteFormLoad report back to the fake,
 * and their dismissals join the queue that LoadAndShowConsentFormIfRequired uses.
 */
#include "platform/consent/FakeConsentSdk.h"

#include <utility>

namespace dk {

// A loaded fake form: showing it waits for DismissForm.
class FakeConsentSdk::Form : public ConsentForm {
public:
    Form(FakeConsentSdk* sdk, std::weak_ptr<bool> alive) : m_sdk(sdk), m_alive(std::move(alive)) {}
    void Show(std::function<void(std::optional<ConsentError>)> onDismissed) override {
        // Once the fake is gone m_sdk dangles, so the call is neither counted nor queued and
        // onDismissed does not run.
        if (m_alive.expired())
            return;
        ++m_sdk->formShows;
        m_sdk->m_dismissals.push_back(std::move(onDismissed));
    }

private:
    FakeConsentSdk* m_sdk;
    std::weak_ptr<bool> m_alive;
};

void FakeConsentSdk::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                              std::function<void()> onUpdated,
                                              std::function<void(const ConsentError&)> onFailed) {
    updateRequests.push_back(parameters);
    m_updates.push_back({std::move(onUpdated), std::move(onFailed)});
}

void FakeConsentSdk::LoadAndShowConsentFormIfRequired(Dismissed onDismissed) {
    ++loadAndShowCalls;
    m_dismissals.push_back(std::move(onDismissed));
}

void FakeConsentSdk::LoadConsentForm(FormLoaded onLoaded) {
    ++loadFormCalls;
    m_formLoads.push_back(std::move(onLoaded));
}

void FakeConsentSdk::Reset() {
    ++resets;
    m_status = ConsentStatus::Unknown;
}

void FakeConsentSdk::CompleteUpdate() {
    // Set before the callbacks so they read the new status; it changes even with no update
    // pending.
    m_status = statusAfterUpdate;
    // The exchange empties the member first, so a request made inside a callback waits for the
    // next control call instead of changing the list being walked.
    for (Update& update : std::exchange(m_updates, {}))
        if (update.onUpdated)
            update.onUpdated();
}

void FakeConsentSdk::FailUpdate(const ConsentError& error) {
    for (Update& update : std::exchange(m_updates, {}))
        if (update.onFailed)
            update.onFailed(error);
}

// Closing a form leaves m_status as it was.
void FakeConsentSdk::DismissForm(std::optional<ConsentError> error) {
    for (Dismissed& dismissed : std::exchange(m_dismissals, {}))
        if (dismissed)
            dismissed(error);
}

void FakeConsentSdk::CompleteFormLoad() {
    for (FormLoaded& loaded : std::exchange(m_formLoads, {}))
        if (loaded)
            loaded(std::make_shared<Form>(this, m_alive), std::nullopt);
}

void FakeConsentSdk::FailFormLoad(const ConsentError& error) {
    for (FormLoaded& loaded : std::exchange(m_formLoads, {}))
        if (loaded)
            loaded(nullptr, error);
}

} // namespace dk
