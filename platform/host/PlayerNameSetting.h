#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace dk {

class Engine;
class Settings;

// The player's display name where the platform has no account name to give (the desktop): kept in
// the key-value settings, and until the player chooses one, suggested from the login name. A front
// end installs it as an engine service and hands Name() to its host, which reports it to the game;
// the game offers its name field only where one is installed.
class PlayerNameSetting {
public:
    static constexpr const char* kSetting = "player_name";

    // maxChars: the longest name kept, in Unicode code points.
    PlayerNameSetting(Settings& settings, std::string loginName, size_t maxChars);

    // The player has chosen a name (at this start or an earlier one).
    bool Chosen() const;
    // The chosen name, else the suggestion; tidied and cut to maxChars.
    std::string Name() const;
    size_t MaxChars() const { return m_maxChars; }
    // Keeps the name (tidied, cut to maxChars, spaces at either end dropped) and saves the settings.
    // Returns what was kept; "" and nothing kept when no character is left.
    std::string Choose(const std::string& name);

    // "alice" -> "Alice": the login name with its first letter capitalised; "Player" for root or
    // no login name.
    static std::string Suggested(const std::string& loginName);
    // The name as kept: valid characters without control characters, at most maxChars of them, no
    // spaces at either end.
    static std::string Tidy(const std::string& name, size_t maxChars);

private:
    Settings& m_settings;
    std::string m_suggested;
    size_t m_maxChars;
};

void InstallPlayerNameSetting(Engine& engine, std::shared_ptr<PlayerNameSetting> setting);
// The engine's name setting; null where the host names the player.
PlayerNameSetting* PlayerNameSettingOf(Engine& engine);

} // namespace dk
