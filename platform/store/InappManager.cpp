#include "platform/store/InappManager.h"

#include "platform/engine/Engine.h"

#include <algorithm>

namespace dk {

// Owned by the manager alone; mailbox work holds it weakly, so work that runs after the manager is
// gone finds nothing and does nothing.
struct InappManager::Shared {
    std::shared_ptr<IInappListener> listener;
};

InappManager::InappManager(Engine& engine) : m_engine(engine), m_shared(std::make_shared<Shared>()) {}

InappManager::~InappManager() = default;

InappManager& InappManager::Instance() {
    Engine& engine = *Engine::Current();
    if (InappManager* manager = engine.Service<InappManager>())
        return *manager;
    auto manager = std::make_shared<InappManager>(engine);
    engine.SetService<InappManager>(manager);
    return *manager;
}

void InappManager::Initialize(const std::vector<std::string>& productCodes,
                              std::shared_ptr<IInappListener> listener, int storeNumber) {
    m_productCodes = productCodes;
    m_shared->listener = std::move(listener);
    m_initialized = false;

    // Each answer is posted to the game thread; the flag is set there, just before the listener hears it.
    Mailbox& mailbox = m_engine.mailbox();
    std::weak_ptr<Shared> weak = m_shared;
    auto post = [&mailbox, weak](std::function<void(Shared&)> work) {
        mailbox.Post([weak, work = std::move(work)] {
            if (auto shared = weak.lock())
                work(*shared);
        });
    };
    Store::Answers answers;
    answers.onInitialized = [post, this] {
        post([this](Shared& shared) {
            m_initialized = true; // the manager is alive whenever its shared part is
            if (shared.listener)
                shared.listener->OnInitialized();
        });
    };
    answers.onInitializeFailed = [post](const std::string& reason) {
        post([reason](Shared& shared) {
            if (shared.listener)
                shared.listener->OnInitializeFailed(reason);
        });
    };
    answers.onPurchased = [post, this](const std::string& code) {
        post([code, this](Shared& shared) {
            if (shared.listener)
                shared.listener->OnPurchaseSuccess(Product(code));
        });
    };
    answers.onPurchaseFailed = [post, this](const std::string& code, PurchaseError error) {
        post([code, error, this](Shared& shared) {
            if (shared.listener)
                shared.listener->OnPurchaseFailed(Product(code), static_cast<int>(error));
        });
    };
    StoreOf(m_engine).Initialize(productCodes, storeNumber, std::move(answers));
}

void InappManager::Purchase(const std::string& productCode) {
    PurchaseError refusal{};
    if (!m_initialized)
        refusal = PurchaseError::NotInitialized;
    else if (std::find(m_productCodes.begin(), m_productCodes.end(), productCode) == m_productCodes.end())
        refusal = PurchaseError::UnknownProduct;
    else {
        StoreOf(m_engine).Purchase(productCode);
        return;
    }
    m_engine.log().Write("InappManager: purchase of " + productCode + " refused: " + ToString(refusal));
    const InappProduct product = Product(productCode);
    Deliver([product, refusal](IInappListener& listener) {
        listener.OnPurchaseFailed(product, static_cast<int>(refusal));
    });
}

std::string InappManager::GetPrice(const std::string& productCode) const {
    return StoreOf(m_engine).Price(productCode);
}

void InappManager::Deliver(std::function<void(IInappListener&)> call) {
    std::weak_ptr<Shared> weak = m_shared;
    m_engine.mailbox().Post([weak, call = std::move(call)] {
        if (auto shared = weak.lock(); shared && shared->listener)
            call(*shared->listener);
    });
}

InappProduct InappManager::Product(const std::string& code) const {
    return {code, GetPrice(code)};
}

} // namespace dk
