#pragma once

#include "platform/host/Host.h"

#include <memory>
#include <string>

namespace dk {

struct DesktopHostOptions {
    // Language index 0..15 to report instead of the desktop locale's (the --language flag); -1: none.
    int language = -1;
    // Locale name such as "ko_KR.UTF-8"; empty: read LC_ALL, LC_MESSAGES, LANG in that order.
    std::string locale;
    // The player's display name (the front end's PlayerNameSetting); empty: DesktopPlayerName.
    std::string playerName;
};

// The platform side of the desktop game, embedded in the same process. It keeps what a phone's host
// would keep in the app's data folder, and answers the game the way a host without services does:
// - "getDeviceUuid": an identifier of the 8-4-4-4-12 form, made once at random and kept in
//   "host_device_id.txt";
// - once the game's bridge reports the data folder (message 118): the country and language index of
//   the desktop locale ("NativeNationAndLanguage"), the player's display name ("PlayerName"), then
//   the stored cloud copy, if any ("NativeLoadData" on "hDataManager");
// - "mySavedGameSave": the cloud-save text is kept in "host_cloud_save.txt";
// - sign-in (message 104) is always refused ("GoogleSignResult" -1); there is no matchmaking, so a
//   versus search falls back to the computer opponent;
// - a pack purchase (message 125 with the pack index) goes through the store wrapper with the
//   index-th product code, the same way as the shop's packs: the desktop's sandbox store asks the
//   player, and the wrapper's listener credits the pack;
// - every message text and call goes to the log.
class DesktopHost : public Host {
public:
    DesktopHost(Engine& engine, DesktopHostOptions options = {});

    void CallActivity(const std::string& method, const std::string& text) override;
    std::string CallApp(const std::string& method) override;
    void CallAppWithText(const std::string& method, const std::string& text) override;

    // The window got the focus back: like a phone app coming back, the running level pauses
    // ("onResumeCheck" on the match controller, when there is one).
    void WindowFocusGained();

    // The device identifier, made and stored on first use.
    std::string DeviceUuid();
    // The "country|language" text reported at start-up.
    std::string NationAndLanguageText() const;

    // "kr" and 1 from "ko_KR.UTF-8"; "none" and 0 when the locale names neither.
    struct LocaleInfo {
        std::string country;
        int language = 0;
    };
    static LocaleInfo FromLocale(const std::string& locale);
    static std::string DesktopLocale();
    // The login name of the desktop user ($USER, else the account's name), else "".
    static std::string LoginName();
    // The name suggested by the login name: "alice" -> "Alice", "Player" for root or none.
    static std::string DesktopPlayerName();
    static bool IsDeviceUuid(const std::string& text);

private:
    void OnMessage(const std::string& text);
    void PurchasePack(int pack);
    void ReportStartUp();
    std::string FilePath(const char* leaf) const;

    Engine& m_engine;
    DesktopHostOptions m_options;
    std::string m_uuid;
    bool m_startUpReported = false;
};

// Installs a desktop host as the engine's host, wrapped in a RecordingHost so that the console's
// "sent" works too; returns the desktop host for the front end's window events.
std::shared_ptr<DesktopHost> InstallDesktopHost(Engine& engine, DesktopHostOptions options = {});

} // namespace dk
