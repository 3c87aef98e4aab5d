/*
 * Keeps one store per engine as an engine service, so a store meant to replace the desktop one has
 * to be installed before the first StoreOf call.
 */
#include "platform/store/Store.h"

#include "platform/engine/Engine.h"
#include "platform/store/DesktopStore.h"

namespace dk {

const char* ToString(PurchaseError error) {
    switch (error) {
    case PurchaseError::UserCancelled:
        return "cancelled by the player";
    case PurchaseError::UnknownProduct:
        return "unknown product";
    case PurchaseError::NotInitialized:
        return "store not initialised";
    case PurchaseError::Busy:
        return "another purchase is waiting";
    case PurchaseError::StoreFailure:
        return "store failure";
    }
    // Reached only by a value outside the enumerators, such as the 0 of a value-initialised
    // PurchaseError.
    return "unknown error";
}

void InstallStore(Engine& engine, std::shared_ptr<Store> store) {
    engine.SetService<Store>(std::move(store));
}

Store& StoreOf(Engine& engine) {
    if (Store* store = engine.Service<Store>())
        return *store;
    auto store = std::make_shared<DesktopStore>(engine);
    InstallStore(engine, store);
    return *store;
}

} // namespace dk
