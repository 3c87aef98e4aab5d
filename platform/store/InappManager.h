#pragma once

#include "platform/store/Store.h"

#include <memory>
#include <string>
#include <vector>

namespace dk {

class Engine;

// A product as the store wrapper reports it.
struct InappProduct {
    std::string productId; // the product code
    std::string price;     // the store's display price, "" when unknown
};

// What the game hears from the store wrapper. Every call arrives on the game thread, at the
// earliest in the frame after the call that caused it.
class IInappListener {
public:
    virtual ~IInappListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(const std::string& reason) = 0;
    virtual void OnPurchaseSuccess(const InappProduct& product) = 0;
    virtual void OnPurchaseFailed(const InappProduct& product, int errorCode) = 0; // a PurchaseError
};

// The store wrapper: the game names products by code and hears the outcome through its listener.
// One per engine, over the engine's store (StoreOf). It hands every store answer to the game thread
// through the engine's mailbox, so a store may answer from any thread and the listener never runs
// inside Purchase. Answers that arrive after the manager is gone are dropped.
class InappManager {
public:
    static constexpr int kStoreGooglePlay = 1; // the store number of the phone platform's store

    explicit InappManager(Engine& engine);
    ~InappManager();
    InappManager(const InappManager&) = delete;
    InappManager& operator=(const InappManager&) = delete;

    // The wrapper of the current engine, made on first use.
    static InappManager& Instance();

    // Opens the store for the products; the listener stays until the next Initialize. A second call
    // starts over with the new list and listener; answers to the first call still go to the first
    // listener (a late purchase is not lost), never to the second.
    void Initialize(const std::vector<std::string>& productCodes, std::shared_ptr<IInappListener> listener,
                    int storeNumber);
    bool IsInitialized() const { return m_initialized; }
    // The product codes of the last Initialize, in its order (a pack index names one of them).
    const std::vector<std::string>& ProductCodes() const { return m_productCodes; }
    // Starts a purchase. Before the store is ready, or for a code that was not in the list, the
    // listener hears OnPurchaseFailed (NotInitialized, UnknownProduct) in the next frame.
    void Purchase(const std::string& productCode);
    // The store's display price of the product, "" when it has none.
    std::string GetPrice(const std::string& productCode) const;

private:
    struct Shared;
    struct Session;
    void Deliver(std::function<void(IInappListener&)> call);
    InappProduct Product(const std::string& code) const;

    Engine& m_engine;
    std::shared_ptr<Shared> m_shared;   // what mailbox work may still reach after the manager is gone
    std::shared_ptr<Session> m_session; // the listener of the last Initialize
    std::vector<std::string> m_productCodes;
    bool m_initialized = false;
};

} // namespace dk
