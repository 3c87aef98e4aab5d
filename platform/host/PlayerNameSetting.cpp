/*
 * Picks the player's display name: a stored choice first, then the capitalised login name, then
 * "Player". Chosen, Name and Choose share one Tidy, so they agree on what counts as empty. The
 * settings are held by reference and must outlive this object.
 */
#include "platform/host/PlayerNameSetting.h"

#include "platform/engine/Engine.h"
#include "platform/ui/TextField.h"

#include <cctype>

namespace dk {

namespace {
constexpr const char* kFallbackName = "Player";

std::string TrimSpaces(std::string text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
} // namespace

PlayerNameSetting::PlayerNameSetting(Settings& settings, std::string loginName, size_t maxChars)
    : m_settings(settings), m_suggested(Suggested(loginName)), m_maxChars(maxChars) {}

std::string PlayerNameSetting::Tidy(const std::string& name, size_t maxChars) {
    // Trims before the cut so that leading spaces use up none of maxChars, and after it because
    // the cut can end on a space: "Ann Lee" at 4 becomes "Ann " and then "Ann".
    return TrimSpaces(TextField::Tidy(TrimSpaces(name), maxChars));
}

bool PlayerNameSetting::Chosen() const {
    return !Tidy(m_settings.GetString(kSetting), m_maxChars).empty();
}

std::string PlayerNameSetting::Name() const {
    const std::string chosen = Tidy(m_settings.GetString(kSetting), m_maxChars);
    if (!chosen.empty())
        return chosen;
    const std::string suggested = Tidy(m_suggested, m_maxChars);
    return suggested.empty() ? kFallbackName : suggested;
}

std::string PlayerNameSetting::Choose(const std::string& name) {
    const std::string kept = Tidy(name, m_maxChars);
    // Returns before the settings are touched, so an earlier choice survives an empty one.
    if (kept.empty())
        return "";
    m_settings.SetString(kSetting, kept);
    m_settings.Save();
    return kept;
}

std::string PlayerNameSetting::Suggested(const std::string& loginName) {
    if (loginName.empty() || loginName == "root")
        return kFallbackName;
    std::string name = loginName;
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))); // ASCII letters only
    return name;
}

void InstallPlayerNameSetting(Engine& engine, std::shared_ptr<PlayerNameSetting> setting) {
    engine.SetService<PlayerNameSetting>(std::move(setting));
}

PlayerNameSetting* PlayerNameSettingOf(Engine& engine) {
    return engine.Service<PlayerNameSetting>();
}

} // namespace dk
