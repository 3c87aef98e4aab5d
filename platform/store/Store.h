#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dk {

class Engine;

// Why a purchase did not complete.
enum class PurchaseError : int {
    UserCancelled = 1,  // the player declined
    UnknownProduct = 2, // the code is not among the products the store was initialised with
    NotInitialized = 3, // Purchase before the store reported that it is ready
    Busy = 4,           // another purchase is still waiting for the player
    StoreFailure = 5,   // the store refused for a reason of its own
};
const char* ToString(PurchaseError error);

// The in-app store behind the store wrapper: consumable products named by product code. Every call
// is made on the game thread; the answers may arrive on any thread (a real store SDK answers from its
// own), so receivers hand them on to the game thread before touching the game.
//
// Implementations: DesktopStore (a sandbox that asks the player in an in-game popup) and FakeStore
// (tests).
class Store {
public:
    struct Answers {
        std::function<void()> onInitialized;
        std::function<void(const std::string& reason)> onInitializeFailed;
        std::function<void(const std::string& productCode)> onPurchased;
        std::function<void(const std::string& productCode, PurchaseError error)> onPurchaseFailed;
    };

    virtual ~Store() = default;
    // Opens the store for these products; storeNumber selects the platform store (1: the phone
    // platform's own store). Answers onInitialized or onInitializeFailed once.
    virtual void Initialize(const std::vector<std::string>& productCodes, int storeNumber,
                            Answers answers) = 0;
    // Starts a purchase; the outcome arrives later through onPurchased or onPurchaseFailed.
    virtual void Purchase(const std::string& productCode) = 0;
    // The store's display price of the product ("" when it has none).
    virtual std::string Price(const std::string& productCode) const = 0;
};

// Installs the engine's store.
void InstallStore(Engine& engine, std::shared_ptr<Store> store);
// The engine's store; when none was installed, the desktop sandbox store is installed on first use.
Store& StoreOf(Engine& engine);

} // namespace dk
