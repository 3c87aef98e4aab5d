/*
 * Runs an HTTP or HTTPS server inside the process and records what it receives. The constructor
 * binds a port, starts a thread for the accept loop and returns once that loop runs. Each GET or
 * POST then goes through Impl::Serve, which logs the request, looks up a handler by path and sends
 * its answer. The handler map and the log are shared between the server's threads and the test's,
 * so both are touched only under Impl's mutex. The destructor stops the loop and joins the thread
 * before Impl is destroyed.
 */
#include "tests/support/LocalWebServer.h"

#include <arpa/inet.h>
#include <httplib.h> // built with OpenSSL support (its pkg-config flags say so)
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace webtest {

namespace {

// A self-signed certificate for 127.0.0.1, valid for an hour: no client trusts it unless told to.
struct SelfSigned {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;

    SelfSigned() {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        if (!key || !cert)
            throw std::runtime_error("cannot make a test certificate");
        // X.509 counts versions from zero: 2 means version 3, the one that may carry extensions
        // such as the one added below.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        // This name belongs to the certificate, so it is edited in place and not freed here.
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
        // Clients that connect to an IP address match it against an IP entry in this extension.
        if (X509_EXTENSION* san =
                X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1")) {
            X509_add_ext(cert, san, -1);
            // X509_add_ext stored a copy, so this one still has to be freed.
            X509_EXTENSION_free(san);
        }
        // Signing comes last because the signature covers the fields set above.
        X509_sign(cert, key, EVP_sha256());
    }
    ~SelfSigned() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

} // namespace

struct LocalWebServer::Impl {
    // Null for plain HTTP; Url() picks the scheme by it.
    std::unique_ptr<SelfSigned> certificate;
    std::unique_ptr<httplib::Server> server;
    int port = -1;
    std::thread thread;
    mutable std::mutex mutex;
    std::map<std::string, Handler> handlers;
    std::vector<ReceivedRequest> received;

    void Serve(const httplib::Request& request, httplib::Response& response) {
        ReceivedRequest seen{request.method, request.path, request.get_header_value("Content-Type"),
                             request.body};
        // Copied under the lock but called outside it, so a handler may itself call On() or
        // Received() without deadlock.
        Handler handler;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Logged before the answer goes out, unknown paths included, so a client that has its
            // reply will find its request in Received().
            received.push_back(seen);
            auto it = handlers.find(request.path);
            if (it != handlers.end())
                handler = it->second;
        }
        const Answer answer = handler ? handler(seen) : Answer{404, "not found"};
        response.status = answer.status;
        response.set_content(answer.body, answer.contentType.c_str());
    }
};

LocalWebServer::LocalWebServer(Scheme scheme) : m_impl(std::make_unique<Impl>()) {
    Impl& impl = *m_impl;
    if (scheme == Scheme::Https) {
        impl.certificate = std::make_unique<SelfSigned>();
        impl.server = std::make_unique<httplib::SSLServer>(impl.certificate->cert, impl.certificate->key);
    } else {
        impl.server = std::make_unique<httplib::Server>();
    }
    auto serve = [&impl](const httplib::Request& request, httplib::Response& response) {
        impl.Serve(request, response);
    };
    // One request per connection: stopping the server never waits for an idle client's keep-alive.
    impl.server->set_keep_alive_max_count(1);
    impl.server->Get(".*", serve);
    impl.server->Post(".*", serve);
    impl.port = impl.server->bind_to_any_port("127.0.0.1"); // listening from here on
    // Thrown before the thread starts: a constructor that throws skips the destructor, and
    // destroying a joinable std::thread ends the process.
    if (impl.port <= 0)
        throw std::runtime_error("the test web server cannot bind a port");
    impl.thread = std::thread([&impl] { impl.server->listen_after_bind(); });
    // stop() only reaches a server whose accept loop has begun; until then it does nothing and the
    // loop would block the destructor's join for ever.
    while (!impl.server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalWebServer::~LocalWebServer() {
    m_impl->server->stop();
    m_impl->thread.join();
}

void LocalWebServer::On(const std::string& path, Handler handler) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    // A second call for the same path replaces the first handler.
    m_impl->handlers[path] = std::move(handler);
}

void LocalWebServer::On(const std::string& path, int status, const std::string& body) {
    On(path, [status, body](const ReceivedRequest&) { return Answer{status, body}; });
}

std::string LocalWebServer::Url(const std::string& path) const {
    return std::string(m_impl->certificate ? "https" : "http") +
           "://127.0.0.1:" + std::to_string(m_impl->port) + path;
}

int LocalWebServer::Port() const {
    return m_impl->port;
}

std::vector<ReceivedRequest> LocalWebServer::Received() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->received;
}

std::string RefusingUrl(const std::string& path) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so sin_port is 0 and bind picks a free port, which getsockname then reads back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Stays in the URL if a socket call fails.
    int port = 1;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        ::close(fd); // bound but never listening, and now closed
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

} // namespace webtest
