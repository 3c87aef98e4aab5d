/*
 * Keeps the status names in one table that both conversions search, and holds the consent SDK as
 * an engine service, installing the desktop one when a lookup finds none.
 */
#include "platform/consent/ConsentSdk.h"

#include "platform/consent/DesktopConsentSdk.h"
#include "platform/engine/Engine.h"

#include <array>
#include <utility>

namespace dk {

namespace {
constexpr std::array<std::pair<ConsentStatus, const char*>, 4> kStatusNames = {{
    {ConsentStatus::Unknown, "unknown"},
    {ConsentStatus::NotRequired, "not required"},
    {ConsentStatus::Required, "required"},
    {ConsentStatus::Obtained, "obtained"},
}};
} // namespace

const char* ToString(ConsentStatus status) {
    for (const auto& [value, name] : kStatusNames)
        if (value == status)
            return name;
    return "unknown";
}

// Matches the whole text, case included; on false, out keeps its old value, so a caller can preset
// a default.
bool ParseConsentStatus(const std::string& text, ConsentStatus& out) {
    for (const auto& [value, name] : kStatusNames)
        if (text == name) {
            out = value;
            return true;
        }
    return false;
}

void InstallConsentSdk(Engine& engine, std::shared_ptr<ConsentSdk> sdk) {
    engine.SetService<ConsentSdk>(std::move(sdk));
}

ConsentSdk& ConsentSdkOf(Engine& engine) {
    if (ConsentSdk* sdk = engine.Service<ConsentSdk>())
        return *sdk;
    auto sdk = std::make_shared<DesktopConsentSdk>(engine);
    // Passes a copy of the pointer, as the local one is still needed for the returned reference.
    InstallConsentSdk(engine, sdk);
    return *sdk;
}

} // namespace dk
