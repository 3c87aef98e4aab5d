#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dk {

class Engine;
class Mailbox;

// One form field of a POST, in order.
using FormFields = std::vector<std::pair<std::string, std::string>>;

struct WebRequestOptions {
    double timeoutSeconds = 30.0;              // whole request, connecting included
    bool verifyTls = true;                     // check the server's certificate and name on https
    size_t maxBodyBytes = 32u * 1024u * 1024u; // a longer answer fails the request
};

// A web request as its starter sees it. It finishes only inside WebClient::Poll, on the game thread,
// so its state never changes under game code. Dropping the last reference to an unfinished request
// cancels its transfer.
class WebRequest {
public:
    enum class Method { Get, PostForm };

    WebRequest(Method method, std::string url);

    Method method() const { return m_method; }
    const std::string& url() const { return m_url; }
    bool IsDone() const { return m_done; }
    // Finished with an HTTP answer from 200 to 299.
    bool Succeeded() const { return m_done && m_error.empty(); }
    int StatusCode() const { return m_status; } // 0 when no answer came
    // The downloaded bytes: the answer's body, also of an HTTP error answer.
    const std::string& bytes() const { return m_body; }
    const std::string& text() const { return m_body; }
    // "" on success; else why it failed ("HTTP 500", "Couldn't connect to server", ...).
    const std::string& error() const { return m_error; }

private:
    friend class WebClient;
    void Finish(int status, std::string body, std::string error);

    Method m_method;
    std::string m_url;
    bool m_done = false;
    int m_status = 0;
    std::string m_body;
    std::string m_error;
};

// Asynchronous GET and form POST over libcurl's multi interface. Transfers advance without blocking
// in Poll, which the client schedules on its own through the engine's mailbox once per frame while any
// request is in flight; so requests finish at the start of a frame, on the game thread. Only addresses
// that begin with http:// or https:// are fetched (redirects included; anything else fails without a
// connection); https certificates are verified unless a request's options say otherwise.
class WebClient {
public:
    explicit WebClient(Mailbox& mailbox);
    ~WebClient(); // unfinished requests fail with "cancelled"
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    std::shared_ptr<WebRequest> Get(const std::string& url, const WebRequestOptions& options = {});
    // An application/x-www-form-urlencoded body with the fields in the given order.
    std::shared_ptr<WebRequest> PostForm(const std::string& url, const FormFields& fields,
                                         const WebRequestOptions& options = {});

    // Advances every transfer and finishes those that are over. Runs by itself from the mailbox;
    // calling it directly is harmless.
    void Poll();
    size_t InFlight() const;

    // "a=1&b=x%20y": the form body PostForm sends.
    static std::string EncodeForm(const FormFields& fields);

private:
    struct Impl;
    std::shared_ptr<WebRequest> Start(std::shared_ptr<WebRequest> request, const std::string& body,
                                      const WebRequestOptions& options);
    std::shared_ptr<Impl> m_impl;
};

// Installs the engine's web client.
void InstallWebClient(Engine& engine, std::shared_ptr<WebClient> client);
// The engine's web client, made on first use.
WebClient& WebClientOf(Engine& engine);

} // namespace dk
