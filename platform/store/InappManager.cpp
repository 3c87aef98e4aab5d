#include "platform/store/InappManager.h"

#include "platform/engine/Engine.h"

#include <algorithm>

namespace dk {

// Owned by the manager alone; mailbox work holds it weakly, so work that runs after the manager is
// gone finds nothing and does nothing.
struct InappManager::Shared {};

// One Initialize: its listener and the store answers that belong to it. A later Initialize starts a
// new session, so the answers of the earlier store still reach the earlier listener, never the new
// one.
struct InappManager::Session {
    std::shared_ptr<IInappListener> listener;
};

InappManager::InappManager(Engine& engine)
    : m_engine(engine), m_shared(std::make_shared<Shared>()), m_session(std::make_shared<Session>()) {}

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
    if (m_session->listener)
        m_engine.log().Write(
            "InappManager: initialised again; answers of the earlier store keep their listener");
    m_productCodes = productCodes;
    m_session = std::make_shared<Session>();
    m_session->listener = std::move(listener);
    m_initialized = false;

    // Each answer is posted to the game thread for this session's listener; the ready flag is set
    // there, just before the listener hears it, and only while this session is the current one.
    Mailbox& mailbox = m_engine.mailbox();
    std::weak_ptr<Shared> alive = m_shared;
    std::shared_ptr<Session> session = m_session;
    auto post = [&mailbox, alive, session](std::function<void(IInappListener*)> work) {
        mailbox.Post([alive, session, work = std::move(work)] {
            if (alive.lock())
                work(session->listener.get());
        });
    };
    Store::Answers answers;
    answers.onInitialized = [post, session, this] {
        post([session, this](IInappListener* listener) {
            if (session == m_session) // the manager is alive whenever its shared part is
                m_initialized = true;
            if (listener)
                listener->OnInitialized();
        });
    };
    answers.onInitializeFailed = [post](const std::string& reason) {
        post([reason](IInappListener* listener) {
            if (listener)
                listener->OnInitializeFailed(reason);
        });
    };
    answers.onPurchased = [post, this](const std::string& code) {
        post([code, this](IInappListener* listener) {
            if (listener)
                listener->OnPurchaseSuccess(Product(code));
        });
    };
    answers.onPurchaseFailed = [post, this](const std::string& code, PurchaseError error) {
        post([code, error, this](IInappListener* listener) {
            if (listener)
                listener->OnPurchaseFailed(Product(code), static_cast<int>(error));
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
    // The manager's own answers go to the listener of the moment they arrive.
    std::weak_ptr<Shared> alive = m_shared;
    m_engine.mailbox().Post([alive, this, call = std::move(call)] {
        if (alive.lock() && m_session->listener)
            call(*m_session->listener);
    });
}

InappProduct InappManager::Product(const std::string& code) const {
    return {code, GetPrice(code)};
}

} // namespace dk
