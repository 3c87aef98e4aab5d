/*
 * Draws an app's own advertisements as UI and answers load requests through timers. A load goes
 * through the shared context to the presenter's timer list, and a later frame makes the fill draw
 * and calls back. Banners and full-screen ads keep only an integer id of what the presenter has
 * built for them, so a late call with an old id finds nothing and does nothing. The presenter
 * holds the context by shared pointer, while the context points back with a plain pointer that is
 * cleared when the presenter's object is destroyed. Only one full-screen session can be open at a
 * time.
 */
#include "platform/ads/HouseAds.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Operations.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <vector>

namespace dk {

namespace {

constexpr const char* kDomain = "house";
// 720 units over 360 dp gives 2, so a strip of 320 x 50 dp takes 640 x 100 units.
constexpr float kCanvasUnitsPerDp = 2.0f; // a phone 360 dp wide on the 720-unit design canvas

AdError NoFill() {
    return {3, kDomain, "No fill."};
}
AdError AlreadyShown() {
    return {1, kDomain, "The ad has already been shown."};
}
AdError Busy() {
    return {2, kDomain, "Another full-screen ad is showing."};
}

// What the house ads advertise: the game itself.
struct Pitch {
    const char* headline;
    const char* line;
    glm::vec4 color;
};
constexpr std::array<Pitch, 4> kPitches = {{
    {"DUNKAVOR", "Six courts. One hoop. How far can you go?", Color32(232, 96, 28)},
    {"VERSUS MODE", "Shoot against a friend for double the stake", Color32(40, 110, 200)},
    {"NEW COURTS", "Unlock stage 6 and beat your best score", Color32(30, 150, 90)},
    {"DAILY GIFT", "Come back every day for coins and diamonds", Color32(150, 60, 170)},
}};
constexpr glm::vec4 kCardText = Color32(255, 255, 255);
constexpr glm::vec4 kDim = Color32(0, 0, 0, 220);

// Anchors are fractions of the parent with the origin at its lower left, so y = 1 is the upper
// edge. The return after the switch covers a value outside the enumeration and places it like Top.
glm::vec2 AnchorOf(AdPosition position) {
    switch (position) {
    case AdPosition::Top:
        return {0.5f, 1.0f};
    case AdPosition::Bottom:
        return {0.5f, 0.0f};
    case AdPosition::TopLeft:
        return {0.0f, 1.0f};
    case AdPosition::TopRight:
        return {1.0f, 1.0f};
    case AdPosition::BottomLeft:
        return {0.0f, 0.0f};
    case AdPosition::BottomRight:
        return {1.0f, 0.0f};
    case AdPosition::Center:
        return {0.5f, 0.5f};
    }
    return {0.5f, 1.0f};
}

// A rectangle anchored and pivoted at one point of its parent.
UiRectLayout At(const glm::vec2& anchor, const glm::vec2& position, const glm::vec2& size) {
    UiRectLayout layout = RectAt(position, size, anchor);
    // With the pivot on the anchor, the position is the gap between matching corners or edges. An
    // anchor of {1, 1} with position {-8, -6} puts the upper right corner 8 units left of and 6
    // below the parent's.
    layout.pivot = anchor;
    return layout;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, int fontSize,
            const UiRectLayout& layout, Text::FontStyle style = Text::FontStyle::Normal) {
    Text* label = CreateCentredText(parent, name, text, fontSize, layout, kCardText);
    label->fontStyle = style;
    return label;
}

// The canvas of the house ads and their clock: it builds and shows the views and runs the delayed
// answers. Lives on "HouseAds", which survives scene loads.
class HouseAdPresenter : public Behaviour {
public:
    std::shared_ptr<HouseAdContext> context;

    void EveryFrame() override;
    void Destroyed() override;

    void Schedule(double delaySeconds, std::function<void()> work);

    int AddBanner(AdSize size, AdPosition position);
    void FillBanner(int id, const Pitch& pitch);
    void SetBannerShown(int id, bool shown);
    void RemoveBanner(int id);

    // Ids start at 1, which leaves 0 free to mean that no session is open.
    bool FullScreenOpen() const { return m_session.id != 0; }
    // Opens the full-screen view; onClosed runs when the player closes it, onReward when a rewarded
    // video has played long enough. Returns the session's id.
    int OpenFullScreen(bool rewarded, const Pitch& pitch, std::function<void()> onClosed,
                       std::function<void()> onReward);
    // The ad was destroyed while showing: close the view without reporting anything.
    void AbortFullScreen(int id);

private:
    // The two flags are set independently, by the load and by the ad's owner, in either order. The
    // root is active only while both are true.
    struct BannerUi {
        GameObject* root = nullptr;
        Image* card = nullptr;
        Text* headline = nullptr;
        Text* line = nullptr;
        bool filled = false;
        bool shown = false;
    };
    struct Timer {
        double due = 0.0; // unscaled seconds
        std::function<void()> work;
    };
    struct Session {
        int id = 0;
        bool rewarded = false;
        bool paid = false;
        double payAt = 0.0; // unscaled seconds
        std::function<void()> onClosed;
        std::function<void()> onReward;
    };

    double Now() const { return engine().time().unscaledTime; }
    void RunDueTimers();
    void UpdateCountdown();
    void BuildFullScreen();
    void CloseClicked();
    void Refresh(BannerUi& banner) { banner.root->SetActive(banner.filled && banner.shown); }

    std::vector<Timer> m_timers;
    std::map<int, BannerUi> m_banners;
    // Banners and full-screen sessions draw from this one counter, so no id is used for both.
    int m_nextId = 1;

    GameObject* m_fullScreen = nullptr;
    Image* m_fullCard = nullptr;
    Text* m_fullHeadline = nullptr;
    Text* m_fullLine = nullptr;
    Text* m_countdown = nullptr;
    Image* m_progress = nullptr; // how much of the rewarded video has played
    Session m_session;
};

} // namespace

// Shared by the SDK, its ads and the presenter. The presenter is made on first need and forgotten
// when its object goes, so ads that outlive it (at shutdown) do nothing.
struct HouseAdContext : std::enable_shared_from_this<HouseAdContext> {
    // The seed is read here once; changing settings.seed afterwards does not restart the draws.
    HouseAdContext(Engine& e, HouseAdSettings s) : engine(e), settings(s), draws(s.seed) {}

    Engine& engine;
    HouseAdSettings settings;
    std::mt19937 draws;
    // Not owned. It is null before first use and again after Destroyed, so delayed work and
    // Destroy paths test it before use.
    HouseAdPresenter* presenter = nullptr;
    // Banners and full-screen ads advance the same rotation, and the remainder wraps it: after
    // index 3 comes 0.
    size_t nextPitch = 0;

    HouseAdPresenter& Presenter();
    // The rate is clamped here too because settings() lets callers write to the field directly.
    // The second test makes a rate of 1 certain even if float rounding yields a draw of exactly 1.
    // The draw comes first in the expression, so every request uses up a draw and the sequence
    // stays in step whatever the rate.
    bool DrawFill() {
        const float rate = std::clamp(settings.fillRate, 0.0f, 1.0f);
        return std::uniform_real_distribution<float>(0.0f, 1.0f)(draws) < rate || rate >= 1.0f;
    }
    const Pitch& NextPitch() { return kPitches[nextPitch++ % kPitches.size()]; }
    void AfterLoadDelay(std::function<void()> work) {
        Presenter().Schedule(std::max(0.0f, settings.loadDelaySeconds), std::move(work));
    }
};

// Needs a context owned by a shared_ptr, since shared_from_this is called on it. Both components
// keep the context alive for as long as they exist; the pointer back is plain, so no ownership
// cycle forms.
HouseAdPresenter& HouseAdContext::Presenter() {
    if (presenter)
        return *presenter;
    Canvas* canvas = CreateCanvas(engine, "HouseAds", HouseAdSdk::kCanvasOrder);
    engine.DontDestroyOnLoad(&canvas->gameObject());
    presenter = canvas->gameObject().AddComponent<HouseAdPresenter>();
    presenter->context = shared_from_this();
    canvas->gameObject().AddComponent<HouseAdControls>()->m_context = shared_from_this();
    return *presenter;
}

namespace {
// The whole text as a number; false on anything else.
bool ParseNumber(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(out);
}
} // namespace

// The context is null on a component that Presenter() did not attach, and the call then changes
// nothing. A value of "1.5" is stored as 1.
void HouseAdControls::SetFillRate(const std::string& rate) {
    float value = 0.0f;
    if (m_context && ParseNumber(rate, value))
        m_context->settings.fillRate = std::clamp(value, 0.0f, 1.0f);
}

void HouseAdControls::SetLoadDelay(const std::string& seconds) {
    float value = 0.0f;
    if (m_context && ParseNumber(seconds, value))
        m_context->settings.loadDelaySeconds = std::max(0.0f, value);
}

// A session takes its pay time when it opens, so a new length does not move the moment at which a
// running video pays.
void HouseAdControls::SetRewardSeconds(const std::string& seconds) {
    float value = 0.0f;
    if (m_context && ParseNumber(seconds, value))
        m_context->settings.rewardSeconds = std::max(0.0f, value);
}

void RegisterHouseAdOperations(OperationRegistry& registry) {
    const std::string type = "HouseAdControls";
    registry.Add<HouseAdControls>(type, "SetFillRate", &HouseAdControls::SetFillRate);
    registry.Add<HouseAdControls>(type, "SetLoadDelay", &HouseAdControls::SetLoadDelay);
    registry.Add<HouseAdControls>(type, "SetRewardSeconds", &HouseAdControls::SetRewardSeconds);
}

namespace {

void HouseAdPresenter::EveryFrame() {
    RunDueTimers();
    UpdateCountdown();
}

// Clears the pointer only if it still names this presenter, so the going of one object can't
// disconnect another.
void HouseAdPresenter::Destroyed() {
    if (context && context->presenter == this)
        context->presenter = nullptr;
}

// Even a delay of 0 only queues the work. It runs from EveryFrame, never inside this call, which
// keeps callers from being answered before their own call has returned.
void HouseAdPresenter::Schedule(double delaySeconds, std::function<void()> work) {
    m_timers.push_back({Now() + delaySeconds, std::move(work)});
}

void HouseAdPresenter::RunDueTimers() {
    // Work may schedule more work (a load answered with a new load): take the due ones out first.
    std::vector<Timer> due;
    const double now = Now();
    // Timers still waiting move to the front and due ones to the back, each group in the order it
    // was scheduled. At now = 10, due times 9.5, 12 and 10 leave 12 in the list and run 9.5, then
    // 10. Work scheduled by those two lands in m_timers and waits for a later frame, even with no
    // delay.
    auto split = std::stable_partition(m_timers.begin(), m_timers.end(),
                                       [now](const Timer& t) { return t.due > now; });
    std::move(split, m_timers.end(), std::back_inserter(due));
    m_timers.erase(split, m_timers.end());
    for (Timer& timer : due)
        timer.work();
}

// Builds the card with empty texts and leaves it inactive; it appears once FillBanner and
// SetBannerShown(true) have both been called for the returned id.
int HouseAdPresenter::AddBanner(AdSize size, AdPosition position) {
    const glm::vec2 anchor = AnchorOf(position);
    const glm::vec2 units =
        glm::vec2(static_cast<float>(size.width), static_cast<float>(size.height)) * kCanvasUnitsPerDp;
    BannerUi banner;
    banner.card = CreateImage(&gameObject(), "HouseBanner", "", At(anchor, {0.0f, 0.0f}, units));
    banner.root = &banner.card->gameObject();
    // The limit is a height of 0.4 of the width. A 640 x 100 strip stays below its limit of 256,
    // while a 600 x 500 card exceeds 240 and gets larger type.
    const bool tall = units.y > 2.0f * units.x / 5.0f; // the medium rectangle, not a strip
    const float headlineShare = tall ? 0.35f : 0.5f;
    UiRectLayout top = RectFillingParent();
    top.anchorMin = {0.0f, 1.0f - headlineShare};
    banner.headline =
        Label(banner.root, "HouseBannerHeadline", "", tall ? 64 : 36, top, Text::FontStyle::Bold);
    UiRectLayout bottom = RectFillingParent();
    bottom.anchorMax = {1.0f, 1.0f - headlineShare};
    banner.line = Label(banner.root, "HouseBannerLine", "", tall ? 36 : 26, bottom);
    Label(banner.root, "HouseBannerBadge", "Ad", 20, At({1.0f, 1.0f}, {-8.0f, -6.0f}, {44.0f, 28.0f}));
    banner.root->SetActive(false);
    const int id = m_nextId++;
    m_banners[id] = banner;
    return id;
}

// An id without an entry belongs to a removed banner and is ignored. Nothing sets filled back to
// false, so a banner whose later load gets no fill keeps its earlier pitch.
void HouseAdPresenter::FillBanner(int id, const Pitch& pitch) {
    auto it = m_banners.find(id);
    if (it == m_banners.end())
        return;
    it->second.card->color = pitch.color;
    it->second.headline->text = pitch.headline;
    it->second.line->text = pitch.line;
    it->second.filled = true;
    Refresh(it->second);
}

void HouseAdPresenter::SetBannerShown(int id, bool shown) {
    auto it = m_banners.find(id);
    if (it == m_banners.end())
        return;
    it->second.shown = shown;
    Refresh(it->second);
}

void HouseAdPresenter::RemoveBanner(int id) {
    auto it = m_banners.find(id);
    if (it == m_banners.end())
        return;
    engine().Destroy(it->second.root);
    // Erasing the entry together with the object leaves no entry with pointers into the destroyed
    // card, and later calls with this id return early.
    m_banners.erase(it);
}

// Runs once, on the first opening; later sessions reuse the objects and only change texts, colours
// and visibility. The countdown and close button hang on the dim layer, not the card, so hiding
// that layer hides the whole view.
void HouseAdPresenter::BuildFullScreen() {
    Image* dim =
        CreateImage(&gameObject(), "HouseFullScreen", "", RectFillingParent()); // blocks every click below
    dim->color = kDim;
    m_fullScreen = &dim->gameObject();
    m_fullCard = CreateImage(m_fullScreen, "HouseFullScreenCard", "",
                             At({0.5f, 0.5f}, {0.0f, 60.0f}, {620.0f, 760.0f}));
    GameObject* card = &m_fullCard->gameObject();
    m_fullHeadline = Label(card, "HouseFullScreenHeadline", "", 80,
                           At({0.5f, 1.0f}, {0.0f, -60.0f}, {580.0f, 160.0f}), Text::FontStyle::Bold);
    m_fullLine =
        Label(card, "HouseFullScreenLine", "", 40, At({0.5f, 0.5f}, {0.0f, 20.0f}, {560.0f, 260.0f}));
    Label(card, "HouseFullScreenBadge", "Ad", 28, At({0.0f, 1.0f}, {16.0f, -12.0f}, {60.0f, 40.0f}));
    Image* track =
        CreateImage(card, "HouseAdProgressTrack", "", At({0.5f, 0.0f}, {0.0f, 60.0f}, {540.0f, 28.0f}));
    track->color = Color32(0, 0, 0, 90);
    m_progress = CreateImage(&track->gameObject(), "HouseAdProgress", "", RectFillingParent());
    // The bar keeps its full-size rectangle and is revealed from the left by fillAmount, between 0
    // and 1.
    m_progress->type = Image::Type::Filled;
    m_progress->fillMethod = Image::FillMethod::Horizontal;
    m_progress->fillOrigin = Image::kOriginLeft;
    m_countdown =
        Label(m_fullScreen, "HouseAdCountdown", "", 44, At({0.5f, 0.0f}, {0.0f, 150.0f}, {640.0f, 80.0f}));

    Button* close =
        CreateButton(m_fullScreen, "HouseAdClose", "", At({1.0f, 1.0f}, {-24.0f, -24.0f}, {96.0f, 96.0f}));
    close->targetGraphic->color = Color32(40, 40, 40, 230);
    Label(&close->gameObject(), "HouseAdCloseMark", "X", 52, RectFillingParent(), Text::FontStyle::Bold);
    close->AddListener([this] { CloseClicked(); });
}

// Callers must check FullScreenOpen first: a second call would replace the session, and the first
// ad's onClosed would never run.
int HouseAdPresenter::OpenFullScreen(bool rewarded, const Pitch& pitch, std::function<void()> onClosed,
                                     std::function<void()> onReward) {
    if (!m_fullScreen)
        BuildFullScreen();
    m_session = Session{m_nextId++,
                        rewarded,
                        false,
                        Now() + std::max(0.0f, context->settings.rewardSeconds),
                        std::move(onClosed),
                        std::move(onReward)};
    m_fullCard->color = pitch.color;
    m_fullHeadline->text = rewarded ? "FREE DIAMONDS" : pitch.headline;
    m_fullLine->text = rewarded ? "Watch this short video to earn diamonds" : pitch.line;
    m_countdown->gameObject().SetActive(rewarded);
    // The bar's parent is its track, so an interstitial shows neither of them.
    m_progress->gameObject().Parent()->SetActive(rewarded);
    m_fullScreen->SetActive(true);
    // Sets text and bar at once, so the view does not open with what the last rewarded session
    // left there.
    UpdateCountdown();
    return m_session.id;
}

void HouseAdPresenter::UpdateCountdown() {
    if (!m_session.id || !m_session.rewarded)
        return;
    if (!m_session.paid && Now() >= m_session.payAt) {
        // Marked before the handler runs, so a session pays once even if the handler leads back
        // here.
        m_session.paid = true;
        // The handler may end this session or start another. The copied id tells whether m_session
        // is still the one that paid; if not, the rest must not write its text over the new state.
        const int id = m_session.id;
        if (m_session.onReward)
            m_session.onReward();
        if (m_session.id != id)
            return; // the reward handler closed the view
    }
    // The floor of a millisecond keeps the division below valid when the reward time is 0. With 5
    // s in all and 2 s left, the bar stands at 1 - 2/5 = 0.6.
    const float length = std::max(0.001f, context->settings.rewardSeconds);
    m_progress->fillAmount =
        m_session.paid ? 1.0f : 1.0f - static_cast<float>(m_session.payAt - Now()) / length;
    if (m_session.paid) {
        m_countdown->text = "Reward earned - you can close the ad";
        return;
    }
    // Rounded up, so 4.2 s left reads as 5 and the last second reads as 1; 0 is not shown while
    // the reward is outstanding.
    const int seconds = static_cast<int>(std::ceil(m_session.payAt - Now()));
    m_countdown->text = "Reward in " + std::to_string(seconds) + " s - closing now gives nothing";
}

void HouseAdPresenter::CloseClicked() {
    if (!m_session.id)
        return;
    // The callback is taken out and the session cleared before it is called. The handler then
    // finds no view open and may present the next ad straight away. Closing before the pay time
    // drops onReward with the session, uncalled.
    std::function<void()> onClosed = std::move(m_session.onClosed);
    m_session = {};
    m_fullScreen->SetActive(false);
    if (onClosed)
        onClosed();
}

void HouseAdPresenter::AbortFullScreen(int id) {
    // A different id means this ad's session has ended and another may be on screen, which must
    // stay. The test for 0 is needed because an empty session also has id 0.
    if (m_session.id != id || !id)
        return;
    m_session = {};
    m_fullScreen->SetActive(false);
}

// --- the ads ----------------------------------------------------------------------------------

class HouseBanner : public BannerView, public std::enable_shared_from_this<HouseBanner> {
public:
    HouseBanner(std::shared_ptr<HouseAdContext> context, AdSize size, AdPosition position,
                BannerListener listener)
        : m_context(std::move(context)), m_listener(std::move(listener)), m_size(size), m_position(position) {
        m_id = m_context->Presenter().AddBanner(size, position);
    }

    void LoadAd(const AdRequest&) override {
        if (m_destroyed)
            return;
        // A weak pointer keeps a pending load from holding the banner alive. When the answer is
        // due, the banner may be gone, destroyed or without a presenter, and in each case the
        // listener hears nothing.
        std::weak_ptr<HouseBanner> weak = weak_from_this();
        m_context->AfterLoadDelay([weak] {
            auto self = weak.lock();
            if (!self || self->m_destroyed || !self->m_context->presenter)
                return;
            if (self->m_context->DrawFill()) {
                self->m_context->presenter->FillBanner(self->m_id, self->m_context->NextPitch());
                if (self->m_listener.onAdLoaded)
                    self->m_listener.onAdLoaded();
            } else if (self->m_listener.onAdLoadFailed) {
                self->m_listener.onAdLoadFailed(NoFill());
            }
        });
    }
    void Show() override { SetShown(true); }
    void Hide() override { SetShown(false); }
    void Destroy() override {
        if (m_destroyed)
            return;
        m_destroyed = true;
        m_shown = false;
        if (m_context->presenter)
            m_context->presenter->RemoveBanner(m_id);
    }
    // The card is laid out on the ads' canvas at the same place (AddBanner).
    std::optional<Rect> ScreenRect(const Screen& screen) const override {
        if (!m_shown || m_destroyed)
            return std::nullopt;
        return AdScreenRect(screen, m_size, m_position);
    }

private:
    void SetShown(bool shown) {
        if (m_destroyed)
            return;
        m_shown = shown;
        if (m_context->presenter)
            m_context->presenter->SetBannerShown(m_id, shown);
    }

    std::shared_ptr<HouseAdContext> m_context;
    BannerListener m_listener;
    AdSize m_size;
    AdPosition m_position;
    int m_id = 0;
    bool m_shown = false;
    bool m_destroyed = false;
};

// What interstitials and rewarded videos share: one showing, then spent.
class HouseFullScreen : public std::enable_shared_from_this<HouseFullScreen> {
public:
    HouseFullScreen(std::shared_ptr<HouseAdContext> context, bool rewarded)
        : m_context(std::move(context)), m_rewarded(rewarded) {}

    void SetListener(FullScreenListener listener) { m_listener = std::move(listener); }
    // Looks only at this ad's own state. It can be true while another ad fills the screen, and
    // Present then reports Busy.
    bool CanShowAd() const { return !m_shown && !m_destroyed; }

    // A destroyed ad returns silently; a spent one or an occupied screen is reported through the
    // listener. Busy does not spend the ad, since m_shown is set only after both checks, so it can
    // be presented again later.
    void Present(std::function<void(const AdReward&)> onReward) {
        if (m_destroyed)
            return;
        HouseAdPresenter& presenter = m_context->Presenter();
        if (m_shown || presenter.FullScreenOpen()) {
            if (m_listener.onAdFullScreenContentFailed)
                m_listener.onAdFullScreenContentFailed(m_shown ? AlreadyShown() : Busy());
            return;
        }
        m_shown = true;
        std::weak_ptr<HouseFullScreen> weak = weak_from_this();
        m_session = presenter.OpenFullScreen(
            m_rewarded, m_context->NextPitch(),
            [weak] {
                if (auto self = weak.lock(); self && !self->m_destroyed) {
                    // The presenter's session is already over here, so a later Destroy has nothing
                    // to abort.
                    self->m_session = 0;
                    if (self->m_listener.onAdFullScreenContentClosed)
                        self->m_listener.onAdFullScreenContentClosed();
                }
            },
            [weak, onReward = std::move(onReward)] {
                if (auto self = weak.lock(); self && !self->m_destroyed && onReward)
                    onReward(AdReward{"house reward", 1.0});
            });
        if (m_listener.onAdFullScreenContentOpened)
            m_listener.onAdFullScreenContentOpened();
        if (m_listener.onAdImpressionRecorded)
            m_listener.onAdImpressionRecorded();
    }

    // Closes the view if this ad is showing, without the closed callback. Repeated calls do
    // nothing, which lets the owner call it before the wrapper's destructor does.
    void Destroy() {
        if (m_destroyed)
            return;
        m_destroyed = true;
        if (m_session && m_context->presenter)
            m_context->presenter->AbortFullScreen(m_session);
        m_session = 0;
    }

private:
    std::shared_ptr<HouseAdContext> m_context;
    bool m_rewarded;
    FullScreenListener m_listener;
    bool m_shown = false;
    bool m_destroyed = false;
    int m_session = 0;
};

// An ad of the SDK's interface `Interface` that shows through its own HouseFullScreen.
template <class Interface, bool kRewarded> class HouseFullScreenAd : public Interface {
public:
    explicit HouseFullScreenAd(std::shared_ptr<HouseAdContext> context)
        : m_ad(std::make_shared<HouseFullScreen>(std::move(context), kRewarded)) {}
    ~HouseFullScreenAd() override { m_ad->Destroy(); }
    void SetListener(FullScreenListener listener) override { m_ad->SetListener(std::move(listener)); }
    bool CanShowAd() const override { return m_ad->CanShowAd(); }
    void Destroy() override { m_ad->Destroy(); }

protected:
    std::shared_ptr<HouseFullScreen> m_ad;
};

class HouseInterstitial : public HouseFullScreenAd<InterstitialAd, false> {
public:
    using HouseFullScreenAd::HouseFullScreenAd;
    // An interstitial's session is not rewarded, so UpdateCountdown leaves before the empty reward
    // function matters.
    void Show() override { m_ad->Present(nullptr); }
};

class HouseRewarded : public HouseFullScreenAd<RewardedAd, true> {
public:
    using HouseFullScreenAd::HouseFullScreenAd;
    void Show(std::function<void(const AdReward&)> onUserEarnedReward) override {
        m_ad->Present(std::move(onUserEarnedReward));
    }
};

// Answers a load of an `Ad` after the load delay: a new one, or no fill. Nothing once the SDK is gone.
template <class Ad, class Loaded>
void LoadFullScreen(const std::shared_ptr<HouseAdContext>& context, Loaded onLoaded) {
    std::weak_ptr<HouseAdContext> weak = context;
    // The fill is drawn when the answer is due, not when the load is asked for, so a rate changed
    // in between already counts. The callback gets either an ad or an error, never both.
    context->AfterLoadDelay([weak, onLoaded = std::move(onLoaded)] {
        auto context = weak.lock();
        if (!context || !onLoaded)
            return;
        if (context->DrawFill())
            onLoaded(std::make_shared<Ad>(context), std::nullopt);
        else
            onLoaded(nullptr, NoFill());
    });
}

} // namespace

// --- the SDK ----------------------------------------------------------------------------------

HouseAdSdk::HouseAdSdk(Engine& engine, HouseAdSettings settings)
    : m_context(std::make_shared<HouseAdContext>(engine, settings)) {}

// The context can outlive the SDK, because the presenter and the controls share it.
HouseAdSdk::~HouseAdSdk() = default;

HouseAdSettings& HouseAdSdk::settings() {
    return m_context->settings;
}

// Scheduling the answer also creates the "HouseAds" object, if it isn't there yet, and with it the
// controls.
void HouseAdSdk::Initialize(InitializationDone onComplete) {
    m_context->AfterLoadDelay([onComplete = std::move(onComplete)] {
        if (onComplete)
            onComplete({AdapterStatus{"HouseAds", "Ads of our own game", 0, AdapterStatus::State::Ready}});
    });
}

std::shared_ptr<BannerView> HouseAdSdk::CreateBannerView(const std::string&, AdSize size, AdPosition position,
                                                         BannerListener listener) {
    return std::make_shared<HouseBanner>(m_context, size, position, std::move(listener));
}

void HouseAdSdk::LoadInterstitial(const std::string&, const AdRequest&, InterstitialLoaded onLoaded) {
    LoadFullScreen<HouseInterstitial>(m_context, std::move(onLoaded));
}

void HouseAdSdk::LoadRewarded(const std::string&, const AdRequest&, RewardedLoaded onLoaded) {
    LoadFullScreen<HouseRewarded>(m_context, std::move(onLoaded));
}

// The returned pointer is the same SDK the engine receives, so the caller can go on adjusting its
// settings.
std::shared_ptr<HouseAdSdk> InstallHouseAds(Engine& engine, HouseAdSettings settings) {
    auto sdk = std::make_shared<HouseAdSdk>(engine, settings);
    InstallAdSdk(engine, sdk);
    return sdk;
}

} // namespace dk
