/*
 * Plays a store on the desktop by asking the player in a popup instead of charging money.
 * Initialize has to come first, since Purchase refuses any code not in the product list it stores.
 * Purchase then has Ask show the popup and binds its two buttons to Answer, which reports the
 * outcome through the callbacks. The state sits in a SandboxContext owned by the store; the
 * buttons and the canvas watch hold it weakly, so a click after the store is gone does nothing.
 * One purchase can be open at a time, marked by a non-empty pending code.
 */
#include "platform/store/DesktopStore.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

#include <algorithm>

namespace dk {

namespace {

constexpr glm::vec4 kDim = Color32(0, 0, 0, 190);
constexpr glm::vec4 kCard = Color32(34, 48, 94);
constexpr glm::vec4 kBuy = Color32(53, 196, 106);
constexpr glm::vec4 kCancel = Color32(236, 64, 64);
constexpr glm::vec4 kWhite = Color32(255, 255, 255);

} // namespace

// Shared by the store and the popup's buttons, which may outlive each other at shutdown.
struct SandboxContext : std::enable_shared_from_this<SandboxContext> {
    explicit SandboxContext(Engine& e, DesktopStoreSettings s) : engine(e), settings(std::move(s)) {}

    // A plain reference: the engine must outlive every use of the context.
    Engine& engine;
    DesktopStoreSettings settings;
    // The order matters, as a product's position picks its price from the ladder.
    std::vector<std::string> products;
    Store::Answers answers;
    std::string pending;          // product waiting for the player, "" when none
    GameObject* canvas = nullptr; // the popup's canvas, made on first need

    void Ask(const std::string& code, const std::string& price);
    void Answer(bool bought);
    // Only hides the popup; the canvas stays for the next Ask.
    void Close() {
        if (canvas)
            canvas->SetActive(false);
    }
};

namespace {

// Forgets the popup's canvas when it goes (a scene load cannot take it, the engine's end does).
class SandboxCanvasWatch : public Behaviour {
public:
    std::weak_ptr<SandboxContext> context;
    // The context keeps a raw pointer to the canvas. Clearing it here makes the next Ask build a
    // new popup instead of touching a destroyed object.
    void Destroyed() override {
        if (auto shared = context.lock())
            shared->canvas = nullptr;
    }
};

} // namespace

// Builds the popup the first time and afterwards shows the same one again. The caller must have
// checked that nothing is pending, because the code is overwritten.
void SandboxContext::Ask(const std::string& code, const std::string& price) {
    pending = code;
    if (canvas) {
        canvas->SetActive(true);
    } else {
        Canvas* root = CreateCanvas(engine, "StoreSandbox", DesktopStore::kCanvasOrder);
        canvas = &root->gameObject();
        engine.DontDestroyOnLoad(canvas);
        // shared_from_this works only while a shared_ptr owns the context, which the DesktopStore
        // constructor sees to with make_shared.
        canvas->AddComponent<SandboxCanvasWatch>()->context = shared_from_this();
        UiRectLayout full;
        full.anchorMin = {0.0f, 0.0f};
        full.anchorMax = {1.0f, 1.0f};
        full.size = {0.0f, 0.0f};
        CreateImage(canvas, "StoreSandboxDim", "", full)->color = kDim; // swallows clicks on the game
        Image* card = CreateImage(canvas, "StoreSandboxCard", "", RectAt({0.0f, 0.0f}, {600.0f, 460.0f}));
        card->color = kCard;
        GameObject* cardObject = &card->gameObject();
        CreateCentredText(cardObject, "StoreSandboxTitle", "SANDBOX STORE", 40,
                          RectAt({0.0f, 170.0f}, {560.0f, 60.0f}), kWhite)
            ->fontStyle = Text::FontStyle::Bold;
        // Created empty and found again by name below, so new and reused popups get their text in
        // the same place.
        CreateCentredText(cardObject, "StoreSandboxText", "", 28, RectAt({0.0f, 40.0f}, {560.0f, 180.0f}),
                          kWhite);
        Button* buy =
            CreateButton(cardObject, "StoreSandboxBuy", "", RectAt({-140.0f, -160.0f}, {240.0f, 90.0f}));
        buy->gameObject().GetComponent<Image>()->color = kBuy;
        CreateCentredText(&buy->gameObject(), "StoreSandboxBuyLabel", "Buy", 34,
                          RectAt({0.0f, 0.0f}, {240.0f, 90.0f}), kWhite);
        Button* cancel =
            CreateButton(cardObject, "StoreSandboxCancel", "", RectAt({140.0f, -160.0f}, {240.0f, 90.0f}));
        cancel->gameObject().GetComponent<Image>()->color = kCancel;
        CreateCentredText(&cancel->gameObject(), "StoreSandboxCancelLabel", "Cancel", 34,
                          RectAt({0.0f, 0.0f}, {240.0f, 90.0f}), kWhite);
    }
    if (GameObject* text = canvas->FindDescendant("StoreSandboxText"))
        text->GetComponent<Text>()->text =
            code + "\n" + (price.empty() ? std::string("(no price)") : price) +
            "\n\nThis is a test store: no money is charged.\nConfirm the purchase?";
}

// Ends the open purchase. With nothing pending it returns, so a second click on a button reports
// nothing.
void SandboxContext::Answer(bool bought) {
    if (pending.empty())
        return;
    // The pending code is cleared and the popup hidden before a callback runs, because the
    // callback may start another purchase. Otherwise that one would be refused as Busy, or its
    // popup closed straight after opening.
    const std::string code = std::exchange(pending, std::string());
    Close();
    if (bought) {
        engine.log().Write("DesktopStore: sandbox purchase of " + code + " confirmed");
        if (answers.onPurchased)
            answers.onPurchased(code);
    } else if (answers.onPurchaseFailed) {
        answers.onPurchaseFailed(code, PurchaseError::UserCancelled);
    }
}

DesktopStore::DesktopStore(Engine& engine, DesktopStoreSettings settings)
    : m_context(std::make_shared<SandboxContext>(engine, std::move(settings))) {}

DesktopStore::~DesktopStore() = default;

// Products and answers are stored before onInitialized is called, so that callback may already use
// Purchase and Price. It runs before this method returns. The store number is only logged.
void DesktopStore::Initialize(const std::vector<std::string>& productCodes, int storeNumber,
                              Answers answers) {
    m_context->products = productCodes;
    m_context->answers = std::move(answers);
    m_context->engine.log().Write("DesktopStore: sandbox store open for " +
                                  std::to_string(productCodes.size()) + " products (store number " +
                                  std::to_string(storeNumber) + ")");
    if (m_context->answers.onInitialized)
        m_context->answers.onInitialized();
}

void DesktopStore::Purchase(const std::string& productCode) {
    SandboxContext& context = *m_context;
    const bool known =
        std::find(context.products.begin(), context.products.end(), productCode) != context.products.end();
    // Refusals are reported through the callback, not by a return value. An unknown code gives
    // UnknownProduct even while another purchase is open; a known one then gives Busy, and the
    // open popup is left as it is.
    if (!known || !context.pending.empty()) {
        if (context.answers.onPurchaseFailed)
            context.answers.onPurchaseFailed(productCode,
                                             known ? PurchaseError::Busy : PurchaseError::UnknownProduct);
        return;
    }
    // Has to come before the binding, since Ask makes the canvas that is searched for the buttons
    // below.
    context.Ask(productCode, Price(productCode));
    // The buttons are bound once per canvas; re-binding each time keeps them pointing at this store.
    std::weak_ptr<SandboxContext> weak = m_context;
    for (auto [name, bought] : {std::pair{"StoreSandboxBuy", true}, std::pair{"StoreSandboxCancel", false}}) {
        GameObject* object = context.canvas->FindDescendant(name);
        Button* button = object ? object->GetComponent<Button>() : nullptr;
        if (!button)
            continue;
        // The buttons are reused, so without this every purchase would add one more listener to
        // them.
        button->RemoveAllListeners();
        button->AddListener([weak, bought = bought] {
            if (auto shared = weak.lock())
                shared->Answer(bought);
        });
    }
}

// Takes the ladder step at the product's position, and the last step for those beyond it: with 3
// prices, products 0 to 4 get steps 0, 1, 2, 2, 2. An unknown product gives "", which Ask shows as
// "(no price)".
std::string DesktopStore::Price(const std::string& productCode) const {
    const auto& products = m_context->products;
    const auto& ladder = m_context->settings.priceLadder;
    const auto it = std::find(products.begin(), products.end(), productCode);
    // The empty ladder must be caught here, because size() - 1 below would wrap around to a huge
    // index.
    if (it == products.end() || ladder.empty())
        return "";
    const size_t index = std::min(static_cast<size_t>(it - products.begin()), ladder.size() - 1);
    return ladder[index];
}

} // namespace dk
