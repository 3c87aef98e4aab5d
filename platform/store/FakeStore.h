#pragma once

#include "platform/store/Store.h"

#include <map>
#include <string>
#include <vector>

namespace dk {

// A store for tests: it records every call and answers only when told to. Its answers run on the
// thread that calls the control method, so a test can play a store that answers from its own thread.
class FakeStore : public Store {
public:
    std::map<std::string, std::string> prices; // display prices by product code
    bool initializeAtOnce = true;              // answer onInitialized inside Initialize

    void Initialize(const std::vector<std::string>& productCodes, int storeNumber, Answers answers) override;
    void Purchase(const std::string& productCode) override { purchases.push_back(productCode); }
    std::string Price(const std::string& productCode) const override;

    // --- what the game did ----------------------------------------------------------------------------
    int initializeCalls = 0;
    int lastStoreNumber = 0;
    std::vector<std::string> productCodes; // of the last Initialize
    std::vector<std::string> purchases;    // every Purchase, in order

    // --- answers ---------------------------------------------------------------------------------------
    void CompleteInitialize();
    void FailInitialize(const std::string& reason);
    void CompletePurchase(const std::string& productCode);
    void FailPurchase(const std::string& productCode, PurchaseError error);

private:
    Answers m_answers;
};

} // namespace dk
