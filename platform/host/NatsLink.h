#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct __natsConnection;
struct __natsSubscription;

namespace dk {

// Where and as whom a NATS client connects.
struct NatsEndpoint {
    std::vector<std::string> servers; // "nats://HOST:PORT"; several for a cluster
    std::string user;                 // empty: no user (a server without authorisation)
    std::string password;
    // PEM file of the authority that signed the server's certificate. A server off 127.0.0.1 is only
    // reached over TLS with a verified certificate (see NeedsTls); without this file the system's
    // trusted authorities are used.
    std::string caFile;
    std::string clientName;
    int reconnectWaitMs = 100; // between two attempts on the same server
    int pingIntervalMs = 1000; // the client notices a silent server after two missed pings
};

// True when any of the addresses names a host other than 127.0.0.1 (or ::1): such a server is not
// on this machine, so its traffic crosses a network and must be encrypted.
bool NeedsTls(const std::vector<std::string>& servers);

// "user=NAME", "password=SECRET" and optionally "ca=PATH" lines (a relative ca is relative to the
// file) into the endpoint; false with the reason for a missing file or a line of another shape.
bool ReadCredentials(const std::string& path, NatsEndpoint& endpoint, std::string& error);

// One connection to a NATS server with the client library's own threads behind it. Handlers run on
// those threads: whoever needs the game thread hands the work on through the engine's mailbox.
// The connection reconnects by itself, forever, across the servers of the endpoint and the ones a
// cluster announces; Publish while disconnected is buffered by the client library.
class NatsLink {
public:
    using MessageHandler = std::function<void(const std::string& subject, const std::string& data)>;
    // true: (re)connected; false: the connection dropped (the library keeps trying).
    using StateHandler = std::function<void(bool connected)>;

    // Connects; with `waitForServer` a server that is not up yet is retried in the background
    // (the state handler says when it comes). Null with the reason when the endpoint is refused.
    static std::unique_ptr<NatsLink> Connect(const NatsEndpoint& endpoint, StateHandler onState,
                                             bool waitForServer, std::string& error);
    ~NatsLink();
    NatsLink(const NatsLink&) = delete;
    NatsLink& operator=(const NatsLink&) = delete;

    bool Publish(const std::string& subject, const std::string& data);
    // A subscription for the life of the link; with a queue name, one member of the group gets each message.
    bool Subscribe(const std::string& subject, MessageHandler handler, const std::string& queue = "");
    // Waits until the server has seen everything published so far.
    bool Flush(int timeoutMs);
    bool Connected() const;
    // The last asynchronous error the server reported (a permissions violation, say), or "".
    std::string LastError() const;

    __natsConnection* Raw() { return m_connection; }

    // Reached from the library's threads: the state handler, the last error, the close gate; and
    // one handler per subscription.
    struct Callbacks;
    struct Subscription;

private:
    NatsLink() = default;

    __natsConnection* m_connection = nullptr;
    std::unique_ptr<Callbacks> m_callbacks;
    std::vector<std::unique_ptr<Subscription>> m_subscriptions;
};

} // namespace dk
