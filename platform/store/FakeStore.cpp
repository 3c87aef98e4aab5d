/*
 * Keeps the answers handed to Initialize and replays one of them inside each control call; before
 * Initialize, or for an answer left empty, a control call does nothing.
 */
#include "platform/store/FakeStore.h"

namespace dk {

void FakeStore::Initialize(const std::vector<std::string>& codes, int storeNumber, Answers answers) {
    ++initializeCalls;
    lastStoreNumber = storeNumber;
    productCodes = codes;
    m_answers = std::move(answers);
    // The answers must be stored by now, since CompleteInitialize calls through m_answers.
    if (initializeAtOnce)
        CompleteInitialize();
}

std::string FakeStore::Price(const std::string& productCode) const {
    const auto it = prices.find(productCode);
    return it == prices.end() ? "" : it->second;
}

void FakeStore::CompleteInitialize() {
    if (m_answers.onInitialized)
        m_answers.onInitialized();
}

void FakeStore::FailInitialize(const std::string& reason) {
    if (m_answers.onInitializeFailed)
        m_answers.onInitializeFailed(reason);
}

// The code is not checked against purchases, so a purchase nobody asked for can be completed too.
void FakeStore::CompletePurchase(const std::string& productCode) {
    if (m_answers.onPurchased)
        m_answers.onPurchased(productCode);
}

void FakeStore::FailPurchase(const std::string& productCode, PurchaseError error) {
    if (m_answers.onPurchaseFailed)
        m_answers.onPurchaseFailed(productCode, error);
}

} // namespace dk
