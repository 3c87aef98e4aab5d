#pragma once

#include <string>

namespace dk {

class Engine;

// The host: the app's platform side (sign-in, leaderboards, cloud save, matchmaking ...). The game
// calls it with one text; the host answers by calling game operations by object name and method
// name with one text, always delivered on the game thread through DeliverHostCallback.
class Host {
public:
    virtual ~Host() = default;
    // Methods of the host's activity: "GetCSMessage", "GetGoldLeaderboard", "mySavedGameSave".
    virtual void CallActivity(const std::string& method, const std::string& text) = 0;
    // Methods of the host's app class that answer with text: "getDeviceUuid", "getMyIconSavePath".
    virtual std::string CallApp(const std::string& method) = 0;
};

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

// The engine's host, or a shared NullHost when none was installed.
Host& HostOf(Engine& engine);

} // namespace dk
