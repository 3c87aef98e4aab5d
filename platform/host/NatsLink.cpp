/*
 * Wraps the NATS C client in a link that connects, publishes and subscribes, and hands the
 * library's events to C++ handlers. Connect turns the endpoint into library options and registers
 * the link's callback block as the closure; each subscription has a closure of its own that points
 * to the same block. Events arrive on the library's threads and pass a shared gate, which the
 * destructor shuts before it closes the connection, waits for the library to let go and frees the
 * handles.
 */
#include "platform/host/NatsLink.h"

#if defined(DUNKAVOR_HAS_NATS)

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nats/nats.h>

namespace dk {

namespace {
// "nats://user@host:port" -> "host"; brackets of an IPv6 address are kept off.
std::string HostOf(const std::string& url) {
    std::string rest = url;
    if (const size_t scheme = rest.find("://"); scheme != std::string::npos)
        rest = rest.substr(scheme + 3);
    if (const size_t at = rest.rfind('@'); at != std::string::npos)
        rest = rest.substr(at + 1);
    if (!rest.empty() && rest[0] == '[')
        return rest.substr(1, rest.find(']') - 1);
    return rest.substr(0, rest.find_first_of(":/"));
}

std::string StatusText(natsStatus status) {
    // The client keeps its last error per thread, so ask on the thread where the call failed.
    const char* last = nats_GetLastError(nullptr);
    return std::string(natsStatus_GetText(status)) + (last && *last ? std::string(": ") + last : "");
}
} // namespace

// One address outside the two loopback forms is enough to turn TLS on for the whole list, since
// the servers share one set of options. "localhost" is compared as text and therefore counts as
// remote.
bool NeedsTls(const std::vector<std::string>& servers) {
    for (const std::string& url : servers) {
        const std::string host = HostOf(url);
        if (host != "127.0.0.1" && host != "::1")
            return true;
    }
    return false;
}

// Fills the endpoint line by line, a later line replacing an earlier one. After an error the
// endpoint may be partly filled, and a user the caller had already set passes the final check.
bool ReadCredentials(const std::string& path, NatsEndpoint& endpoint, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the credentials file " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // getline leaves the '\r' of a Windows line ending, which would otherwise become part of
        // the value.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        // Splits at the first '=', so "password=a=b" gives "a=b". A line without one is all key:
        // "password" alone sets an empty password, while "user" alone is an error. A relative ca
        // path is taken from the credentials file's folder, and an absolute one stands as it is.
        const size_t eq = line.find('=');
        const std::string key = line.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : line.substr(eq + 1);
        if (key == "user" && !value.empty())
            endpoint.user = value;
        else if (key == "password")
            endpoint.password = value;
        else if (key == "ca" && !value.empty())
            endpoint.caFile = (std::filesystem::path(path).parent_path() / value).string();
        else {
            error = path + ":" + std::to_string(number) + ": want user=, password= or ca=";
            return false;
        }
    }
    if (endpoint.user.empty()) {
        error = path + " names no user";
        return false;
    }
    return true;
}

// Everything the library's threads reach. `gate` is held while a handler runs; once `closing` is
// set under it, no handler starts again, so the link can be taken down without a callback running
// into freed memory. The library says when it has let go of the connection and of each subscription.
struct NatsLink::Callbacks {
    StateHandler onState;
    std::mutex gate;
    bool closing = false;
    std::condition_variable released;
    // Changed and read under the gate, like the flag below; the destructor waits until the count
    // is 0 and the flag is set.
    int subscriptionsHeld = 0;
    bool connectionClosed = false;
    // Separate from the gate, so LastError does not have to wait for a running handler.
    mutable std::mutex errorMutex;
    std::string lastError;
};

struct NatsLink::Subscription {
    // The library holds this object's address as its closure, so it lives on the heap and stays
    // put when the list of subscriptions grows.
    MessageHandler handler;
    Callbacks* callbacks = nullptr;
    natsSubscription* sub = nullptr;
};

namespace {
void OnMessage(natsConnection*, natsSubscription*, natsMsg* msg, void* closure) {
    auto* subscription = static_cast<NatsLink::Subscription*>(closure);
    // Copies the data and subject out before the message is destroyed, so the handler works on
    // strings of its own. A null or negative-length body becomes an empty string.
    const int length = natsMsg_GetDataLength(msg);
    std::string data(natsMsg_GetData(msg) ? natsMsg_GetData(msg) : "",
                     static_cast<size_t>(length < 0 ? 0 : length));
    std::string subject = natsMsg_GetSubject(msg);
    natsMsg_Destroy(msg);
    // Held while the handler runs, so handlers of one link run one at a time. A handler must not
    // call Subscribe or destroy the link: both take this same mutex, which is not recursive.
    std::lock_guard<std::mutex> lock(subscription->callbacks->gate);
    if (!subscription->callbacks->closing)
        subscription->handler(subject, data);
}

void OnSubscriptionDone(void* closure) {
    auto* callbacks = static_cast<NatsLink::Subscription*>(closure)->callbacks;
    // Notifying with the gate still held keeps the woken destructor from going on to free the
    // block before notify_all has returned.
    std::lock_guard<std::mutex> lock(callbacks->gate);
    --callbacks->subscriptionsHeld;
    callbacks->released.notify_all();
}

void OnClosed(natsConnection*, void* closure) {
    auto* callbacks = static_cast<NatsLink::Callbacks*>(closure);
    std::lock_guard<std::mutex> lock(callbacks->gate);
    callbacks->connectionClosed = true;
    callbacks->released.notify_all();
}

// Runs onState under the gate too, so the limits on message handlers hold for it as well.
void Tell(void* closure, bool up) {
    auto* callbacks = static_cast<NatsLink::Callbacks*>(closure);
    std::lock_guard<std::mutex> lock(callbacks->gate);
    if (!callbacks->closing && callbacks->onState)
        callbacks->onState(up);
}
void OnUp(natsConnection*, void* closure) {
    Tell(closure, true);
}
void OnDown(natsConnection*, void* closure) {
    Tell(closure, false);
}
void OnAsyncError(natsConnection*, natsSubscription*, natsStatus err, void* closure) {
    auto* callbacks = static_cast<NatsLink::Callbacks*>(closure);
    std::lock_guard<std::mutex> lock(callbacks->errorMutex);
    callbacks->lastError = natsStatus_GetText(err);
}
} // namespace

std::unique_ptr<NatsLink> NatsLink::Connect(const NatsEndpoint& endpoint, StateHandler onState,
                                            bool waitForServer, std::string& error) {
    if (endpoint.servers.empty()) {
        error = "no server address";
        return nullptr;
    }
    std::unique_ptr<NatsLink> link(new NatsLink());
    link->m_callbacks = std::make_unique<Callbacks>();
    link->m_callbacks->onState = std::move(onState);
    // The block sits on the heap, so this address stays good for the library when the link pointer
    // is handed to the caller.
    Callbacks* callbacks = link->m_callbacks.get();

    natsOptions* options = nullptr;
    // Each step runs only while s is NATS_OK, so the first failure skips the rest and is the one
    // reported.
    natsStatus s = natsOptions_Create(&options);
    std::vector<const char*> urls;
    for (const std::string& url : endpoint.servers)
        urls.push_back(url.c_str());
    if (s == NATS_OK)
        s = natsOptions_SetServers(options, urls.data(), static_cast<int>(urls.size()));
    if (s == NATS_OK && !endpoint.user.empty())
        s = natsOptions_SetUserInfo(options, endpoint.user.c_str(), endpoint.password.c_str());
    if (s == NATS_OK && !endpoint.clientName.empty())
        s = natsOptions_SetName(options, endpoint.clientName.c_str());
    if (s == NATS_OK && NeedsTls(endpoint.servers)) {
        s = natsOptions_SetSecure(options, true);
        if (s == NATS_OK && !endpoint.caFile.empty())
            s = natsOptions_LoadCATrustedCertificates(options, endpoint.caFile.c_str());
    }
    if (s == NATS_OK)
        s = natsOptions_SetNoRandomize(options, true); // the first address is the preferred one
    // A negative limit makes the client go on reconnecting for as long as the link lives.
    if (s == NATS_OK)
        s = natsOptions_SetMaxReconnect(options, -1);
    if (s == NATS_OK)
        s = natsOptions_SetReconnectWait(options, endpoint.reconnectWaitMs);
    if (s == NATS_OK)
        s = natsOptions_SetPingInterval(options, endpoint.pingIntervalMs);
    // Once more than two pings are unanswered the client treats the connection as dead and
    // reconnects, which catches a peer that vanished without closing.
    if (s == NATS_OK)
        s = natsOptions_SetMaxPingsOut(options, 2);
    if (s == NATS_OK)
        s = natsOptions_SetTimeout(options, 2000);
    if (s == NATS_OK)
        s = natsOptions_SetSendAsap(options, true); // a goal goes out at once, not with the next flush
    // Messages published while reconnecting wait in this buffer and go out afterwards; when it is
    // full, Publish fails.
    if (s == NATS_OK)
        s = natsOptions_SetReconnectBufSize(options, 64 * 1024);
    if (s == NATS_OK)
        s = natsOptions_SetDisconnectedCB(options, OnDown, callbacks);
    if (s == NATS_OK)
        s = natsOptions_SetReconnectedCB(options, OnUp, callbacks);
    if (s == NATS_OK)
        s = natsOptions_SetErrorHandler(options, OnAsyncError, callbacks);
    if (s == NATS_OK)
        s = natsOptions_SetClosedCB(options, OnClosed, callbacks);
    // OnUp is passed here as well, so a first connection made in the background is reported like a
    // reconnect.
    if (s == NATS_OK && waitForServer)
        s = natsOptions_SetRetryOnFailedConnect(options, true, OnUp, callbacks);
    if (s == NATS_OK) {
        s = natsConnection_Connect(&link->m_connection, options);
        if (s == NATS_NOT_YET_CONNECTED)
            s = NATS_OK; // retried in the background
    }
    // The connection works on its own copy, so the options are freed on success and failure alike.
    natsOptions_Destroy(options);
    if (s != NATS_OK) {
        error = StatusText(s);
        return nullptr;
    }
    // Reports a connection that is already up, on the caller's thread and before Connect returns.
    if (link->m_connection && natsConnection_Status(link->m_connection) == NATS_CONN_STATUS_CONNECTED)
        Tell(callbacks, true);
    return link;
}

NatsLink::~NatsLink() {
    // Null when Connect failed, in which case the library holds nothing of ours.
    if (!m_connection)
        return;
    {
        // Taking the gate waits for a running handler to finish. It is let go before the close,
        // because the library's closing callbacks need it.
        std::lock_guard<std::mutex> lock(m_callbacks->gate);
        m_callbacks->closing = true;
    }
    natsConnection_Close(m_connection);
    {
        // The library reports the close and each subscription's end from its own threads.
        std::unique_lock<std::mutex> lock(m_callbacks->gate);
        // The limit of five seconds keeps a missing report from hanging the shutdown.
        m_callbacks->released.wait_for(lock, std::chrono::seconds(5), [this] {
            return m_callbacks->connectionClosed && m_callbacks->subscriptionsHeld == 0;
        });
    }
    for (auto& subscription : m_subscriptions)
        natsSubscription_Destroy(subscription->sub);
    natsConnection_Destroy(m_connection);
}

// True means the client took the message, not that a subscriber got it.
bool NatsLink::Publish(const std::string& subject, const std::string& data) {
    return natsConnection_Publish(m_connection, subject.c_str(), data.data(),
                                  static_cast<int>(data.size())) == NATS_OK;
}

// With a queue name, the subscribers sharing that name split the messages, one receiver for each;
// without one, each subscriber gets them all.
bool NatsLink::Subscribe(const std::string& subject, MessageHandler handler, const std::string& queue) {
    auto subscription = std::make_unique<Subscription>();
    subscription->handler = std::move(handler);
    subscription->callbacks = m_callbacks.get();
    Subscription* closure = subscription.get();
    natsStatus s =
        queue.empty()
            ? natsConnection_Subscribe(&subscription->sub, m_connection, subject.c_str(), OnMessage, closure)
            : natsConnection_QueueSubscribe(&subscription->sub, m_connection, subject.c_str(), queue.c_str(),
                                            OnMessage, closure);
    if (s != NATS_OK)
        return false;
    {
        // Counted before the completion callback is set, since that callback may run at once on
        // another thread and takes one off.
        std::lock_guard<std::mutex> lock(m_callbacks->gate);
        ++m_callbacks->subscriptionsHeld;
    }
    s = natsSubscription_SetOnCompleteCB(subscription->sub, OnSubscriptionDone, closure);
    if (s != NATS_OK) {
        std::lock_guard<std::mutex> lock(m_callbacks->gate);
        --m_callbacks->subscriptionsHeld; // not told of its end: the wait at the close will not count it
    }
    m_subscriptions.push_back(std::move(subscription));
    return true;
}

// Waits for a round trip to the server, so true means that what was published before has reached
// it.
bool NatsLink::Flush(int timeoutMs) {
    return natsConnection_FlushTimeout(m_connection, timeoutMs) == NATS_OK;
}

// False while the client is reconnecting, even though m_connection is set.
bool NatsLink::Connected() const {
    return m_connection && natsConnection_Status(m_connection) == NATS_CONN_STATUS_CONNECTED;
}

std::string NatsLink::LastError() const {
    std::lock_guard<std::mutex> lock(m_callbacks->errorMutex);
    return m_callbacks->lastError;
}

} // namespace dk

#endif // DUNKAVOR_HAS_NATS
