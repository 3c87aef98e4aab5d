#pragma once

#include "platform/store/InappManager.h"

// The game's listener of the store wrapper: a purchased diamond pack is credited by its product code.
// The other reports need nothing.
class InappListener : public dk::IInappListener {
public:
    void OnInitialized() override {}
    void OnInitializeFailed(const std::string& reason) override { (void)reason; }
    // The first entry of sInappCodeList equal to the product's identifier is credited, exactly as
    // the host's report of that pack index; an unknown identifier credits nothing.
    void OnPurchaseSuccess(const dk::InappProduct& product) override;
    void OnPurchaseFailed(const dk::InappProduct& product, int errorCode) override {
        (void)product;
        (void)errorCode;
    }
};
