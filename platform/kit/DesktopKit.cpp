/*
 * Implements the kit's services with two engine scenes and a web request. The Show methods put
 * callbacks and texts into DesktopKitState and then load a scene; the static builders and their
 * buttons find that state again through the engine, not through a captured kit. A callback is
 * taken out of its slot before it runs, so it can run only once and may itself open another
 * screen. Reward codes bypass the scenes: the request is polled through the engine's mailbox until
 * it is done.
 */
#include "platform/kit/DesktopKit.h"

#include "dunkavor/BuildSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/net/WebClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

#include <cstdlib>
#include <tuple>

namespace dk {

namespace {

constexpr glm::vec4 kWhite = Color32(255, 255, 255);
constexpr glm::vec4 kInk = Color32(27, 35, 64);

constexpr const char* kTermsText =
    "Before you play, please read and accept our terms.\n\n"
    "The game keeps your progress on this device and, when you sign in, in your cloud save. "
    "Purchases are final once they are credited. We do not sell personal data.\n\n"
    "Accept to go on. Refuse closes the game.";

// Looks at the request once a frame, on the game thread, and answers when it has finished.
void AnswerWhenDone(Mailbox& mailbox, std::shared_ptr<WebRequest> request,
                    std::function<void(const std::string&)> onResult) {
    // The job holds the mailbox by reference, so the mailbox must outlive it. It is mutable
    // because each round moves the request and the callback on into the next job. onResult must
    // have a target, since calling an empty std::function throws.
    mailbox.Post([&mailbox, request = std::move(request), onResult = std::move(onResult)]() mutable {
        if (!request->IsDone()) {
            AnswerWhenDone(mailbox, std::move(request), std::move(onResult));
            return;
        }
        onResult(request->Succeeded() ? request->text() : std::string("-1"));
    });
}

std::string EnvironmentLocale() {
    // The first variable that is set and not empty wins, in the usual order of precedence: an
    // empty LC_ALL with LANG=ko_KR.UTF-8 gives the latter.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value)
            return value;
    return "";
}

} // namespace

// What the kit keeps; its screens reach it through the engine's kit when they are built and clicked.
struct DesktopKitState {
    DesktopKitState(Engine& e, DesktopKitSettings s) : engine(e), settings(std::move(s)) {}

    // Held by reference: the engine must outlive the kit's use of it.
    Engine& engine;
    DesktopKitSettings settings;
    std::string packageName;
    std::string agreeTitle;
    std::function<void()> onAccept, onRefuse; // of the agreement on screen
    std::function<void()> onPageClosed;       // of the more-games page on screen

    // Runs the chosen callback and drops the other. Both slots are emptied before the call: if the
    // callback shows a new agreement, the callbacks stored for it are not wiped afterwards, and a
    // second click on the old screen finds nothing to run.
    void Answer(std::function<void()>& first, std::function<void()>& second) {
        auto callback = std::exchange(first, {});
        second = {};
        if (callback)
            callback();
    }
};

DesktopKitSettings DesktopKitSettings::FromBuild() {
    DesktopKitSettings settings;
    settings.moreGamesUrl = build_settings::kMoreGamesUrl;
    settings.rewardCodeUrl = build_settings::kRewardCodeUrl;
    settings.locale = EnvironmentLocale();
    return settings;
}

DesktopKitState* DesktopKit::StateOf(Engine& engine) {
    // The engine's kit may be of another class, or there may be none; the cast gives null in both
    // cases, and callers must check for it.
    auto* kit = dynamic_cast<DesktopKit*>(engine.Service<ServiceKit>());
    return kit ? kit->m_state.get() : nullptr;
}

// The terms agreement: a panel with the title, the terms and the two buttons.
void DesktopKit::BuildAgreeScene(Engine& engine) {
    // May be null when another kind of kit is in place; the screen is then built with an empty
    // title, and its buttons do nothing.
    DesktopKitState* state = StateOf(engine);
    GameObject* canvas = &CreateCanvas(engine, "Canvas")->gameObject();
    CreateImage(canvas, "AgreeBackground", "UI/intro/bg", RectFillingParent());
    GameObject* panel =
        &CreateImage(canvas, "AgreePanel", "UI/etc/agree_panel", RectAt({0.0f, 40.0f}, {640.0f, 900.0f}))
             ->gameObject();
    CreateCentredText(panel, "AgreeTitle", state ? state->agreeTitle : "", 44,
                      RectAt({0.0f, 380.0f}, {560.0f, 70.0f}), kWhite)
        ->fontStyle = Text::FontStyle::Bold;
    Text* terms = CreateCentredText(panel, "AgreeText", kTermsText, 28,
                                    RectAt({0.0f, 60.0f}, {540.0f, 520.0f}), kWhite);
    terms->alignment = TextAnchor::UpperLeft;
    // Both tuples must deduce the same type, because the braced list becomes one
    // std::initializer_list; keep the offsets as floats and the names as plain literals.
    for (auto [name, picture, x, accept] : {std::tuple{"AgreeAccept", "UI/etc/bt_yes", -130.0f, true},
                                            std::tuple{"AgreeRefuse", "UI/etc/bt_no", 130.0f, false}}) {
        Button* button = CreateButton(panel, name, picture, RectAt({x, -340.0f}, {220.0f, 100.0f}));
        // The state is looked up at the click, not captured here, so the answer reaches the kit in
        // place at that moment. The init-capture copies accept, as a structured binding cannot be
        // captured by plain name before C++20.
        button->AddListener([&engine, accept = accept] {
            if (DesktopKitState* shared = StateOf(engine))
                accept ? shared->Answer(shared->onAccept, shared->onRefuse)
                       : shared->Answer(shared->onRefuse, shared->onAccept);
        });
    }
}

// The more-games page: its address, a button that opens it in the browser and one that leaves.
void DesktopKit::BuildMoreGamesScene(Engine& engine) {
    DesktopKitState* state = StateOf(engine);
    // A copy, which the open button's listener copies again, so the button opens the address shown
    // even if the kit has been replaced since.
    const std::string url = state ? state->settings.moreGamesUrl : "";
    GameObject* canvas = &CreateCanvas(engine, "Canvas")->gameObject();
    CreateImage(canvas, "MoreGamesBackground", "UI/intro/bg", RectFillingParent());
    GameObject* panel =
        &CreateImage(canvas, "MoreGamesPanel", "UI/etc/popup_large", RectAt({0.0f, 0.0f}, {640.0f, 760.0f}))
             ->gameObject();
    CreateCentredText(panel, "MoreGamesTitle", "MORE GAMES", 44, RectAt({0.0f, 300.0f}, {560.0f, 70.0f}),
                      kWhite)
        ->fontStyle = Text::FontStyle::Bold;
    CreateCentredText(panel, "MoreGamesAddress", url, 26, RectAt({0.0f, 80.0f}, {540.0f, 200.0f}), kWhite);
    Button* open =
        CreateButton(panel, "MoreGamesOpen", "UI/etc/bt_ok", RectAt({0.0f, -140.0f}, {260.0f, 100.0f}));
    open->AddListener([&engine, url] { engine.app().OpenURL(url); });
    Button* close =
        CreateButton(panel, "MoreGamesClose", "UI/etc/bt_close", RectAt({250.0f, 330.0f}, {84.0f, 84.0f}));
    close->AddListener([&engine] { LeaveMoreGamesPage(engine); });
}

// Scenes already registered at these indexes are kept. The builders are static and take the
// engine, so the registration holds no pointer to this kit and stays usable when a later one
// replaces it.
DesktopKit::DesktopKit(Engine& engine, DesktopKitSettings settings)
    : m_state(std::make_unique<DesktopKitState>(engine, std::move(settings))) {
    if (!engine.HasScene(kAgreeSceneIndex))
        engine.RegisterScene(kAgreeSceneIndex, BuildAgreeScene);
    if (!engine.HasScene(kMoreGamesSceneIndex))
        engine.RegisterScene(kMoreGamesSceneIndex, BuildMoreGamesScene);
}

// Defined here because the unique_ptr needs the complete DesktopKitState to delete it, and the
// header only declares that type.
DesktopKit::~DesktopKit() = default;

const DesktopKitSettings& DesktopKit::settings() const {
    return m_state->settings;
}

// Nothing has to load, so onReady runs before this returns.
void DesktopKit::InitMoreGames(const std::string& packageName, std::function<void()> onReady) {
    m_state->packageName = packageName;
    if (onReady)
        onReady();
}

// The slot is emptied before the call, so leaving twice runs the callback once, and a callback
// that shows the page again keeps its new one.
void DesktopKit::LeavePage() {
    if (auto callback = std::exchange(m_state->onPageClosed, {}))
        callback();
}

bool DesktopKit::IsMoreViewOk() const {
    return !m_state->settings.moreGamesUrl.empty();
}

void DesktopKit::ShowMoreGames(std::function<void()> onClosed) {
    Engine& engine = m_state->engine;
    if (!IsMoreViewOk()) { // nothing to show: the player has left it at once
        if (onClosed)
            onClosed();
        return;
    }
    // Stored before the load, so it is in place whenever the page can be closed. A callback still
    // waiting from an earlier page is replaced without being run.
    m_state->onPageClosed = std::move(onClosed);
    engine.LoadScene(kMoreGamesSceneIndex);
}

void DesktopKit::ShowAgreement(std::function<void()> onAccept, std::function<void()> onRefuse, int option,
                               const std::string& title) {
    // The option changes nothing on the screen; a value other than 0 is only logged.
    if (option != 0)
        m_state->engine.log().Write("DesktopKit: agreement option " + std::to_string(option) +
                                    " shows the standard screen");
    // BuildAgreeScene reads the title from the state, so it has to be set before the scene is
    // loaded. Callbacks of an agreement not yet answered are overwritten here and never run.
    m_state->agreeTitle = title;
    m_state->onAccept = std::move(onAccept);
    m_state->onRefuse = std::move(onRefuse);
    m_state->engine.LoadScene(kAgreeSceneIndex);
}

void DesktopKit::RequestRewardCode(GameObject* canvas, const std::string& appNumber,
                                   const std::string& userCode,
                                   std::function<void(const std::string&)> onResult) {
    (void)canvas; // the desktop service draws nothing of its own
    const DesktopKitSettings& settings = m_state->settings;
    if (settings.rewardCodeUrl.empty()) {
        // Answers inside the call, whereas a real request answers later from the mailbox; callers
        // must cope with both orders.
        onResult("-1");
        return;
    }
    WebRequestOptions options;
    options.timeoutSeconds = settings.rewardCodeTimeoutSeconds;
    auto request =
        WebClientOf(m_state->engine)
            .PostForm(settings.rewardCodeUrl, {{"appNo", appNumber}, {"userCode", userCode}}, options);
    AnswerWhenDone(m_state->engine.mailbox(), std::move(request), std::move(onResult));
}

// The third character must end the language part: "ko" and "ko_KR.UTF-8" pass, while "kok_IN",
// another language, fails on its second 'k'. The size tests come first, so short or empty locales
// are never read past their end.
bool DesktopKit::IsKoreanLanguage() const {
    const std::string& locale = m_state->settings.locale;
    return locale.size() >= 2 && (locale[0] == 'k' || locale[0] == 'K') &&
           (locale[1] == 'o' || locale[1] == 'O') &&
           (locale.size() == 2 || locale[2] == '_' || locale[2] == '-' || locale[2] == '.');
}

// Does nothing when the engine's kit is not a DesktopKit.
void LeaveMoreGamesPage(Engine& engine) {
    auto* kit = dynamic_cast<DesktopKit*>(engine.Service<ServiceKit>());
    if (kit)
        kit->LeavePage();
}

std::string MoreGamesPageUrl(Engine& engine) {
    auto* kit = dynamic_cast<DesktopKit*>(engine.Service<ServiceKit>());
    return kit ? kit->settings().moreGamesUrl : "";
}

} // namespace dk
