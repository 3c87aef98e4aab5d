#pragma once

#include <functional>
#include <memory>
#include <string>

namespace dk {

class Engine;

// The host: the app's platform side (sign-in, leaderboards, cloud save, matchmaking ...). The game
// calls it with one text; the host answers by calling game operations by object name and method
// name with one text, always delivered on the game thread through DeliverHostCallback.
//
// Every call below is made on the game thread and is synchronous. Implementations: NullHost (takes
// everything, answers nothing), RecordingHost (tests and the console), DesktopHost (the desktop
// game's embedded platform side), JniHost (the Java side of an Android app).
class Host {
public:
    virtual ~Host() = default;
    // Methods of the host's activity: "GetCSMessage", "GetGoldLeaderboard", "mySavedGameSave".
    virtual void CallActivity(const std::string& method, const std::string& text) = 0;
    // Methods of the host's app class that answer with text: "getDeviceUuid", "getMyIconSavePath".
    virtual std::string CallApp(const std::string& method) = 0;
    // Methods of the host's app class that take one text and answer nothing: "getMyIconSavePath".
    virtual void CallAppWithText(const std::string& method, const std::string& text) {
        (void)method;
        (void)text;
    }
};

// The host methods the game calls, by the names the platform side declares.
namespace host_method {
inline constexpr const char* kGetCSMessage = "GetCSMessage";             // activity: every message text
inline constexpr const char* kGetGoldLeaderboard = "GetGoldLeaderboard"; // activity: a coin total
inline constexpr const char* kMySavedGameSave = "mySavedGameSave";       // activity: the cloud-save text
inline constexpr const char* kGetDeviceUuid = "getDeviceUuid";           // app class: () -> identifier
inline constexpr const char* kGetMyIconSavePath = "getMyIconSavePath";   // app class: (data folder)
inline constexpr const char* kGetNetworkCountryIso = "getNetworkCountryIso"; // app class: () -> network country, "" if none
} // namespace host_method

// A host that takes every call and answers nothing (tests and builds without a platform side).
class NullHost : public Host {
public:
    void CallActivity(const std::string&, const std::string&) override {}
    std::string CallApp(const std::string&) override { return ""; }
};

// Hands a host callback to the game thread: at the start of the next frame, the operation `method`
// runs with `text` on the first active object named `objectName`. Safe to call from any thread.
void DeliverHostCallback(Engine& engine, const std::string& objectName, const std::string& method,
                         const std::string& text);

// The same for a callback addressed to a behaviour type rather than an object name (the first active
// behaviour of `typeName`), for receivers whose object the scene names freely. Safe from any thread.
void DeliverHostCallbackToType(Engine& engine, const std::string& typeName, const std::string& method,
                               const std::string& text);

// Runs a host callback now, on the calling (game) thread: what the mailbox work of
// DeliverHostCallback does. Returns how many behaviours received it; logs a line when none did.
int RunHostCallback(Engine& engine, const std::string& objectName, const std::string& method,
                    const std::string& text);

// Runs a host callback addressed to a behaviour type now (the first active one); false when none took
// it, with a log line unless `quietMiss`.
bool RunHostCallbackOnType(Engine& engine, const std::string& typeName, const std::string& method,
                           const std::string& text, bool quietMiss = false);

// Sees every host callback the game receives on the game thread, for recording a run: `toType` tells
// a callback addressed to a behaviour type (seen only when one took it) from one addressed to an
// object name (seen always, delivered or not).
struct HostCallbackWatcher {
    std::function<void(bool toType, const std::string& address, const std::string& method,
                       const std::string& text)>
        seen;
};
void WatchHostCallbacks(Engine& engine, std::shared_ptr<HostCallbackWatcher> watcher);

// The message kind at the front of a message text ("118|/data|99" -> 118), or -1.
int MessageKindOf(const std::string& text);
// The first number of a message text ("125|3|0" -> 3), or -1.
int MessageFirstNumberOf(const std::string& text);
// The message the game's bridge sends with its data folder once it exists; hosts answer it with their
// start-up callbacks.
inline constexpr int kMsgGetMyPath = 118;

// Installs `host` as the engine's host (the service HostOf finds).
void InstallHost(Engine& engine, std::shared_ptr<Host> host);
// The engine's host, or a shared NullHost when none was installed.
Host& HostOf(Engine& engine);

} // namespace dk
