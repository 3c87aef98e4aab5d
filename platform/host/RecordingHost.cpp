/*
 * Records the game's host calls and either passes them to an inner host or answers from a table. A
 * call is forwarded or answered first, then recorded, and only then shown to onCall. Message texts
 * also go to a second list, which TakeNewMessages empties without touching the full record.
 * InstallHeadlessHost uses onCall to play a phone's start-up reply.
 */
#include "platform/host/RecordingHost.h"

#include "platform/engine/Engine.h"

namespace dk {

RecordingHost::RecordingHost(std::shared_ptr<Host> inner) : m_inner(std::move(inner)) {
    answers[host_method::kGetDeviceUuid] = "00000000-0000-4000-8000-000000000001";
}

namespace {
constexpr size_t kUnreadReserved = 64; // messages between two reads stay well below this

// Drops the older half once a list passes the limit, so a long desktop session stays small.
template <class T> void KeepRecent(std::vector<T>& list) {
    // Dropping half at once keeps the costly erase at the front rare: at 10001 entries 5000 go and
    // 5001 stay.
    if (list.size() > RecordingHost::kMaxKept)
        list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(RecordingHost::kMaxKept / 2));
}
} // namespace

void RecordingHost::Record(HostCall call) {
    if (call.target == HostCall::Target::Activity && call.method == host_method::kGetCSMessage) {
        if (m_unread.capacity() == 0)
            m_unread.reserve(kUnreadReserved); // TakeNewMessages hands the list out, buffer and all
        m_unread.push_back(call.text);
        KeepRecent(m_unread);
    }
    if (m_calls.capacity() == 0)
        m_calls.reserve(kMaxKept + 1); // taken once: the list never grows past this in KeepRecent
    m_calls.push_back(std::move(call));
    KeepRecent(m_calls);
    if (onCall) {
        // Those calls can append to m_calls and trim it, which would leave a reference into the
        // list at another or a destroyed entry.
        const HostCall copy = m_calls.back(); // onCall may make further calls
        onCall(copy);
    }
}

void RecordingHost::CallActivity(const std::string& method, const std::string& text) {
    if (m_inner)
        m_inner->CallActivity(method, text);
    Record({HostCall::Target::Activity, method, text});
}

std::string RecordingHost::CallApp(const std::string& method) {
    std::string answer;
    if (m_inner) {
        answer = m_inner->CallApp(method);
    } else {
        auto it = answers.find(method);
        if (it != answers.end())
            answer = it->second;
    }
    // The answer is fixed before onCall runs, so a change to `answers` made there counts from the
    // next call on.
    Record({HostCall::Target::App, method, ""});
    if (onAnswer)
        onAnswer(method, answer);
    return answer;
}

void RecordingHost::CallAppWithText(const std::string& method, const std::string& text) {
    if (m_inner)
        m_inner->CallAppWithText(method, text);
    Record({HostCall::Target::App, method, text});
}

std::vector<std::string> RecordingHost::Messages() const {
    std::vector<std::string> texts;
    for (const HostCall& call : m_calls)
        if (call.target == HostCall::Target::Activity && call.method == host_method::kGetCSMessage)
            texts.push_back(call.text);
    return texts;
}

std::vector<std::string> RecordingHost::TakeNewMessages() {
    std::vector<std::string> fresh;
    // The swap leaves m_unread without a buffer, which is why Record reserves again at the next
    // message.
    fresh.swap(m_unread);
    return fresh;
}

void RecordingHost::Clear() {
    m_calls.clear();
    m_unread.clear();
}

std::shared_ptr<RecordingHost> InstallHeadlessHost(Engine& engine, const HeadlessHostOptions& options) {
    auto host = std::make_shared<RecordingHost>();
    InstallHost(engine, host);
    if (options.language < 0 && options.country.empty())
        return host;
    if (!options.country.empty())
        host->answers[host_method::kGetNetworkCountryIso] = options.country;
    // Country "kr" without a language gives "kr|0"; language 3 without a country gives "none|3".
    const std::string report = (options.country.empty() ? std::string("none") : options.country) + "|" +
                               std::to_string(options.language < 0 ? 0 : options.language);
    auto reported = std::make_shared<bool>(false);
    host->onCall = [&engine, report, reported](const HostCall& call) {
        if (*reported || call.method != host_method::kGetCSMessage ||
            MessageKindOf(call.text) != kMsgGetMyPath)
            return;
        *reported = true;
        // The flag is already set here because the delivery may make the game send messages, which
        // come back through this function.
        DeliverHostCallback(engine, "hNetworkMessage", "NativeNationAndLanguage", report);
    };
    return host;
}

RecordingHost* RecordingHostOf(Engine& engine) {
    return dynamic_cast<RecordingHost*>(engine.Service<Host>());
}

} // namespace dk
