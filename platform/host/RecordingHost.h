#pragma once

#include "platform/host/Host.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dk {

// One call the game made to the host.
struct HostCall {
    enum class Target { Activity, App };
    Target target = Target::Activity;
    std::string method;
    std::string text; // the argument; empty for an app call without one
    bool operator==(const HostCall&) const = default;
};

// A host that records every call, for tests and the console's "sent". It can wrap another host
// (the desktop host) and pass every call on; without one it answers app calls from `answers`.
// A test plays the platform side by reacting in `onCall` (deliver callbacks with DeliverHostCallback).
class RecordingHost : public Host {
public:
    explicit RecordingHost(std::shared_ptr<Host> inner = nullptr);

    void CallActivity(const std::string& method, const std::string& text) override;
    std::string CallApp(const std::string& method) override;
    void CallAppWithText(const std::string& method, const std::string& text) override;

    // Answers of app calls when there is no inner host; an unknown method answers "".
    // "getDeviceUuid" answers a fixed identifier of the 8-4-4-4-12 form unless changed.
    std::map<std::string, std::string> answers;
    // Runs after each call is recorded (and passed on).
    std::function<void(const HostCall&)> onCall;
    // Sees the answer of every app call (the run recorder keeps them, so that a replay answers alike).
    std::function<void(const std::string& method, const std::string& answer)> onAnswer;

    // The calls so far, oldest first; a long run keeps the most recent kMaxKept.
    const std::vector<HostCall>& Calls() const { return m_calls; }
    // Texts passed to "GetCSMessage", in order.
    std::vector<std::string> Messages() const;
    // Message texts recorded since the previous call of TakeNewMessages.
    std::vector<std::string> TakeNewMessages();
    void Clear();

    static constexpr size_t kMaxKept = 10000;

    Host* Inner() const { return m_inner.get(); }

private:
    void Record(HostCall call);

    std::shared_ptr<Host> m_inner;
    std::vector<HostCall> m_calls;
    std::vector<std::string> m_unread; // message texts not yet handed out by TakeNewMessages
};

// The headless host: a RecordingHost that also answers the way a phone's host does at start-up when
// told a language or a country (the --language and --country flags): once the game's bridge reports
// its data folder (message 118), "NativeNationAndLanguage" with "country|language" ("none" for no
// country, 0 for no language) reaches "hNetworkMessage", and "getNetworkCountryIso" answers the
// country. Told neither, it reports nothing and answers from `answers` alone.
struct HeadlessHostOptions {
    int language = -1;   // 0..15, -1 none
    std::string country; // two letters such as "kr"; "" none
};
std::shared_ptr<RecordingHost> InstallHeadlessHost(Engine& engine, const HeadlessHostOptions& options);

// The engine's host as a RecordingHost, or null when the installed host does not record.
RecordingHost* RecordingHostOf(Engine& engine);

} // namespace dk
