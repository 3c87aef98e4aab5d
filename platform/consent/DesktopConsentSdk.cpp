/*
 * Answers consent requests on the desktop from stored settings and shows an in-game form for the
 * player's choice. The SDK owns one shared state; loaded forms and button listeners hold it
 * weakly, and work posted to the engine's mailbox runs only if it still exists. An update turns
 * the settings into a status, which decides whether LoadAndShowConsentFormIfRequired builds the
 * form. A click stores the choice, sets the status, removes the form and then calls the waiting
 * callback. The status starts as Unknown, for which CanRequestAds is false.
 */
#include "platform/consent/DesktopConsentSdk.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

#include <tuple>
#include <utility>

namespace dk {

namespace {

constexpr const char* kFormTitle = "Your data, your choice";
constexpr const char* kFormText =
    "We show ads to keep the game free. With your consent, our ad partners may use data from this "
    "device to choose ads that suit you.\n\n"
    "If you decline, you still see ads, without personal data.\n\n"
    "You can change your answer at any time from the options menu.";

} // namespace

// Shared by the SDK, its forms and the form's buttons (which hold it weakly).
struct DesktopConsentState : std::enable_shared_from_this<DesktopConsentState> {
    explicit DesktopConsentState(Engine& e) : engine(e) {}

    Engine& engine;
    ConsentStatus status = ConsentStatus::Unknown;
    GameObject* form = nullptr;            // the form on screen
    ConsentSdk::Dismissed onFormDismissed; // of the form on screen

    // Runs work in the next frame, while the SDK lives.
    void Later(std::function<void()> work) {
        // Posts a weak pointer, so pending work does not keep the state alive. The expiry check is
        // what lets callers capture the raw state pointer in their work.
        engine.mailbox().Post([weak = weak_from_this(), work = std::move(work)] {
            if (!weak.expired())
                work();
        });
    }

    // Later steps override earlier ones: the setting, then the test geography, then the stored
    // answer. With the setting "not required" and geography Eea the status becomes Required, and a
    // stored answer then makes it Obtained; with NotEea it stays NotRequired and the answer is not
    // looked at.
    ConsentStatus ConfiguredStatus(const std::optional<ConsentDebugSettings>& debug) const {
        ConsentStatus configured = ConsentStatus::NotRequired;
        const std::string text =
            engine.settings().GetString(DesktopConsentSdk::kStatusSetting, "not required");
        if (!ParseConsentStatus(text, configured)) {
            engine.log().Write("DesktopConsentSdk: unknown status setting \"" + text +
                               "\", consent not required");
            configured = ConsentStatus::NotRequired;
        }
        if (debug && debug->geography == ConsentDebugSettings::Geography::Eea)
            configured = ConsentStatus::Required;
        if (debug && debug->geography == ConsentDebugSettings::Geography::NotEea)
            configured = ConsentStatus::NotRequired;
        // Only the presence of the key counts, so a stored "0" gives Obtained just as "1" does.
        if (configured == ConsentStatus::Required &&
            engine.settings().HasKey(DesktopConsentSdk::kAnswerSetting))
            configured = ConsentStatus::Obtained;
        return configured;
    }

    void ShowForm(ConsentSdk::Dismissed onDismissed) {
        // One form at a time: a second request gets error 1 in the next frame, while the first
        // form and its callback stay as they are.
        if (form) {
            Later([onDismissed] {
                if (onDismissed)
                    onDismissed(ConsentError{1, "A consent form is already on screen."});
            });
            return;
        }
        onFormDismissed = std::move(onDismissed);
        BuildForm();
    }

    // Without a form on screen nothing is stored, so a second click after the first answer has no
    // effect. A failed save is logged and the remaining steps still run.
    void Answer(bool agree) {
        if (!form)
            return;
        engine.settings().SetString(DesktopConsentSdk::kAnswerSetting, agree ? "1" : "0");
        if (!engine.settings().Save())
            engine.log().Write("DesktopConsentSdk: the answer could not be stored");
        status = ConsentStatus::Obtained;
        // Both members are cleared before the callback runs, so it finds FormShown false and can
        // show another form without that form's callback being lost.
        engine.Destroy(std::exchange(form, nullptr));
        if (auto callback = std::exchange(onFormDismissed, {}))
            callback(std::nullopt);
    }

    void BuildForm() {
        Canvas* canvas = CreateCanvas(engine, "ConsentForm", DesktopConsentSdk::kFormSortOrder);
        form = &canvas->gameObject();
        engine.DontDestroyOnLoad(form);
        UiRectLayout full;
        full.anchorMin = {0.0f, 0.0f};
        full.anchorMax = {1.0f, 1.0f};
        full.size = {0.0f, 0.0f};
        CreateImage(form, "ConsentFormDim", "UI/etc/dim", full);
        GameObject* panel = &CreateImage(form, "ConsentFormPanel", "UI/etc/gdpr_panel",
                                         RectAt({0.0f, 0.0f}, {640.0f, 900.0f}))
                                 ->gameObject();
        Text* title =
            CreateText(panel, "ConsentFormTitle", kFormTitle, 40, RectAt({0.0f, 395.0f}, {560.0f, 60.0f}));
        title->alignment = TextAnchor::MiddleCenter;
        title->fontStyle = Text::FontStyle::Bold;
        Text* body =
            CreateText(panel, "ConsentFormText", kFormText, 26, RectAt({0.0f, -110.0f}, {540.0f, 400.0f}));
        body->alignment = TextAnchor::UpperLeft;
        std::weak_ptr<DesktopConsentState> weak = weak_from_this();
        for (auto [name, picture, x, agree] :
             {std::tuple{"ConsentFormAgree", "UI/etc/bt_yes", -130.0f, true},
              std::tuple{"ConsentFormDecline", "UI/etc/bt_no", 130.0f, false}}) {
            Button* button = CreateButton(panel, name, picture, RectAt({x, -370.0f}, {220.0f, 100.0f}));
            // The init capture copies agree, as a C++17 lambda cannot capture a structured binding
            // by name. Locking keeps the state alive through Answer, even if the callback drops
            // the SDK.
            button->AddListener([weak, agree = agree] {
                if (auto state = weak.lock())
                    state->Answer(agree);
            });
        }
    }
};

namespace {

// A loaded desktop form: shown on the state's canvas.
class DesktopConsentForm : public ConsentForm {
public:
    explicit DesktopConsentForm(std::weak_ptr<DesktopConsentState> state) : m_state(std::move(state)) {}
    void Show(std::function<void(std::optional<ConsentError>)> onDismissed) override {
        auto state = m_state.lock();
        // These refusals call back with error 2 before Show returns, not in the next frame.
        if (!state || m_shown) {
            if (onDismissed)
                onDismissed(ConsentError{2, m_shown ? "The form was shown already." : "The SDK is gone."});
            return;
        }
        // Set before ShowForm, so the form counts as used even when another one on screen makes
        // ShowForm refuse it.
        m_shown = true;
        state->ShowForm(std::move(onDismissed));
    }

private:
    std::weak_ptr<DesktopConsentState> m_state;
    bool m_shown = false;
};

} // namespace

DesktopConsentSdk::DesktopConsentSdk(Engine& engine)
    : m_state(std::make_shared<DesktopConsentState>(engine)) {}

DesktopConsentSdk::~DesktopConsentSdk() = default;

void DesktopConsentSdk::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                                 std::function<void()> onUpdated,
                                                 std::function<void(const ConsentError&)> onFailed) {
    (void)onFailed; // the desktop's information is always at hand
    // The settings are read now, but the status changes in the next frame, just before onUpdated,
    // so the callback already sees the new value.
    const ConsentStatus status = m_state->ConfiguredStatus(parameters.debugSettings);
    m_state->Later([state = m_state.get(), status, onUpdated = std::move(onUpdated)] {
        state->status = status;
        if (onUpdated)
            onUpdated();
    });
}

ConsentStatus DesktopConsentSdk::GetConsentStatus() const {
    return m_state->status;
}

bool DesktopConsentSdk::CanRequestAds() const {
    return m_state->status == ConsentStatus::NotRequired || m_state->status == ConsentStatus::Obtained;
}

void DesktopConsentSdk::LoadAndShowConsentFormIfRequired(Dismissed onDismissed) {
    // The status is tested when the posted work runs, not at the call.
    m_state->Later([state = m_state.get(), onDismissed = std::move(onDismissed)]() mutable {
        if (state->status == ConsentStatus::Required) {
            state->ShowForm(std::move(onDismissed));
        } else if (onDismissed) {
            onDismissed(std::nullopt);
        }
    });
}

void DesktopConsentSdk::LoadConsentForm(FormLoaded onLoaded) {
    // The form is made whatever the status is, and its weak pointer means a form the game keeps
    // does not keep the state alive.
    m_state->Later([weak = std::weak_ptr<DesktopConsentState>(m_state), onLoaded = std::move(onLoaded)] {
        if (onLoaded)
            onLoaded(std::make_shared<DesktopConsentForm>(weak), std::nullopt);
    });
}

void DesktopConsentSdk::Reset() {
    m_state->engine.settings().DeleteKey(kAnswerSetting);
    if (!m_state->engine.settings().Save())
        m_state->engine.log().Write("DesktopConsentSdk: the reset could not be stored");
    m_state->status = ConsentStatus::Unknown;
}

void DesktopConsentSdk::Answer(bool agree) {
    m_state->Answer(agree);
}

bool DesktopConsentSdk::FormShown() const {
    return m_state->form != nullptr;
}

} // namespace dk
