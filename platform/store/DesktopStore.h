#pragma once

#include "platform/store/Store.h"

#include <memory>
#include <string>
#include <vector>

namespace dk {

class Engine;
struct SandboxContext;

struct DesktopStoreSettings {
    // Display prices of our own: the n-th product of Initialize gets the n-th price (the last one
    // for any beyond the list).
    std::vector<std::string> priceLadder{"$0.99", "$2.49", "$4.99", "$9.99", "$24.99", "$49.99"};
};

// The desktop's store: a sandbox. A purchase opens an in-game popup ("StoreSandbox", on a canvas
// above every other one that survives scene loads) which says that this is a sandbox, names the
// product and its price, and asks the player to confirm: "StoreSandboxBuy" reports the purchase,
// "StoreSandboxCancel" reports UserCancelled. No money is involved. One purchase at a time; another
// one asked for meanwhile is answered Busy.
class DesktopStore : public Store {
public:
    static constexpr int kCanvasOrder = 1100; // above the house ads

    explicit DesktopStore(Engine& engine, DesktopStoreSettings settings = {});
    ~DesktopStore() override;

    void Initialize(const std::vector<std::string>& productCodes, int storeNumber, Answers answers) override;
    void Purchase(const std::string& productCode) override;
    std::string Price(const std::string& productCode) const override;

private:
    std::shared_ptr<SandboxContext> m_context;
};

} // namespace dk
