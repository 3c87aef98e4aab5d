// The browser's web client: the same WebClient as the desktop's, with the page's fetch doing the
// transfers. The browser finishes a fetch between frames; the answer is kept until Poll, so requests
// still finish only at the start of a frame, on the game thread.
#include "platform/engine/Engine.h"
#include "platform/net/WebClient.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <emscripten/fetch.h>
#include <string_view>

namespace dk {

namespace {

bool HasWebScheme(const std::string& url) {
    auto startsWith = [&url](std::string_view scheme) {
        if (url.size() < scheme.size())
            return false;
        for (size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i])
                return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

// RFC 3986 unreserved characters stay, every other byte becomes %XX (as curl_easy_escape does).
std::string Escape(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    // The bytes are read as unsigned because a negative char would be an invalid argument to
    // isalnum and a negative index into kHex. The two bytes C3 A9 become "%C3%A9", and a space
    // becomes "%20" rather than "+".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

} // namespace

WebRequest::WebRequest(Method method, std::string url) : m_method(method), m_url(std::move(url)) {}

void WebRequest::Finish(int status, std::string body, std::string error) {
    m_done = true;
    m_status = status;
    m_body = std::move(body);
    m_error = std::move(error);
}

// One fetch in flight. The request is held weakly: when its starter lets go, the fetch is aborted.
struct FetchTransfer {
    // Null once the fetch has been closed; a non-null pointer still has to be closed by Poll or
    // the destructor.
    emscripten_fetch_t* fetch = nullptr;
    std::weak_ptr<WebRequest> request;
    std::string body; // the form body; fetch reads it when the transfer starts
    size_t maxBody = 0;
    bool over = false;
    int status = 0;
    std::string answer;
    std::string error;
};

struct WebClient::Impl : std::enable_shared_from_this<WebClient::Impl> {
    explicit Impl(Mailbox& m) : mailbox(m) {}
    // Requests whose transfer is still listed are finished here, so a starter that outlives the
    // client doesn't wait forever. That includes a transfer whose answer arrived but was not yet
    // polled: it also ends as "cancelled" with status 0.
    ~Impl() {
        for (auto& transfer : transfers) {
            if (transfer->fetch)
                emscripten_fetch_close(transfer->fetch);
            if (auto request = transfer->request.lock())
                request->Finish(0, {}, "cancelled");
        }
    }

    // Serves as both the success and the error callback. It only stores the outcome in the
    // transfer; the request itself is touched later, in Poll.
    static void Over(emscripten_fetch_t* fetch) {
        auto* transfer = static_cast<FetchTransfer*>(fetch->userData);
        transfer->over = true;
        transfer->status = fetch->status;
        // The first error set wins: a 404 with an oversized body reports the size, yet keeps
        // status 404. A body of exactly maxBody bytes is accepted. A 404 within the limit keeps
        // its body as the answer next to the error "HTTP 404".
        if (fetch->numBytes > transfer->maxBody)
            transfer->error = "the answer is larger than " + std::to_string(transfer->maxBody) + " bytes";
        else if (fetch->data)
            transfer->answer.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        if (transfer->error.empty() && fetch->status == 0)
            transfer->error = "Couldn't connect to server";
        else if (transfer->error.empty() && (fetch->status < 200 || fetch->status > 299))
            transfer->error = "HTTP " + std::to_string(fetch->status);
        // Closing frees the fetch and its data, so status and bytes must be copied out before
        // this.
        emscripten_fetch_close(fetch);
        transfer->fetch = nullptr;
    }

    void Schedule() {
        if (scheduled)
            return;
        scheduled = true;
        // The posted task holds the Impl weakly, so a task still waiting in the mailbox neither
        // keeps a destroyed client alive nor touches it.
        std::weak_ptr<Impl> self = shared_from_this();
        mailbox.Post([self] {
            if (auto impl = self.lock()) {
                // Cleared before Poll, because Poll calls Schedule again while transfers remain.
                // With the flag still set, that call would return early and polling would stop.
                impl->scheduled = false;
                impl->Poll();
            }
        });
    }

    void Poll() {
        for (auto& [request, why] : failedAtStart)
            if (auto alive = request.lock())
                alive->Finish(0, {}, why);
        failedAtStart.clear();
        for (auto it = transfers.begin(); it != transfers.end();) {
            FetchTransfer& transfer = **it;
            auto request = transfer.request.lock();
            // A transfer leaves the list when its answer is in or when nobody holds the request
            // any more. The lock taken above keeps the request alive until Finish returns.
            if (!request || transfer.over) {
                if (transfer.fetch)
                    emscripten_fetch_close(transfer.fetch); // nobody waits for it: abort
                if (request)
                    request->Finish(transfer.status, std::move(transfer.answer), std::move(transfer.error));
                it = transfers.erase(it);
            } else {
                ++it;
            }
        }
        if (!transfers.empty())
            Schedule();
    }

    Mailbox& mailbox;
    std::vector<std::unique_ptr<FetchTransfer>> transfers;
    std::vector<std::pair<std::weak_ptr<WebRequest>, std::string>> failedAtStart;
    bool scheduled = false;
};

WebClient::WebClient(Mailbox& mailbox) : m_impl(std::make_shared<Impl>(mailbox)) {}

WebClient::~WebClient() = default;

std::shared_ptr<WebRequest> WebClient::Get(const std::string& url, const WebRequestOptions& options) {
    return Start(std::make_shared<WebRequest>(WebRequest::Method::Get, url), {}, options);
}

std::shared_ptr<WebRequest> WebClient::PostForm(const std::string& url, const FormFields& fields,
                                                const WebRequestOptions& options) {
    return Start(std::make_shared<WebRequest>(WebRequest::Method::PostForm, url), EncodeForm(fields),
                 options);
}

// Returns a request even when the address is refused; that failure is delivered by the next Poll,
// like any other result. The caller has to keep the returned pointer, since the client holds only
// weak references and drops the transfer without it.
std::shared_ptr<WebRequest> WebClient::Start(std::shared_ptr<WebRequest> request, const std::string& body,
                                             const WebRequestOptions& options) {
    Impl& impl = *m_impl;
    if (!HasWebScheme(request->url())) {
        impl.failedAtStart.emplace_back(request, "not an http or https address: \"" + request->url() + "\"");
        impl.Schedule();
        return request;
    }
    // Held by unique_ptr so that its address stays fixed when the vector grows or erases: the
    // fetch keeps it as userData, and requestData points into its body.
    auto transfer = std::make_unique<FetchTransfer>();
    transfer->request = request;
    transfer->maxBody = options.maxBodyBytes;
    transfer->body = body;
    // Name and value alternate, and the null ends the list.
    static const char* kFormHeaders[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    const bool post = request->method() == WebRequest::Method::PostForm;
    std::strcpy(attr.requestMethod, post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // At least 1 ms, because a timeout of 0 would mean no limit at all. 2.5 seconds gives 2500.
    attr.timeoutMSecs = static_cast<unsigned>(std::max(options.timeoutSeconds, 0.001) * 1000.0);
    attr.onsuccess = &Impl::Over;
    attr.onerror = &Impl::Over;
    attr.userData = transfer.get();
    if (post) {
        attr.requestHeaders = kFormHeaders;
        attr.requestData = transfer->body.data();
        attr.requestDataSize = transfer->body.size();
    }
    transfer->fetch = emscripten_fetch(&attr, request->url().c_str());
    impl.transfers.push_back(std::move(transfer));
    impl.Schedule();
    return request;
}

void WebClient::Poll() {
    m_impl->Poll();
}

size_t WebClient::InFlight() const {
    // Includes transfers that are over but not yet handed out by Poll, and refused addresses
    // waiting for it.
    return m_impl->transfers.size() + m_impl->failedAtStart.size();
}

std::string WebClient::EncodeForm(const FormFields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        // A pair adds at least "=", so an empty body means the first field, even if its name is
        // empty. The fields (a, "1 2") and (b, "&") give "a=1%202&b=%26".
        if (!body.empty())
            body += '&';
        body += Escape(name) + "=" + Escape(value);
    }
    return body;
}

void InstallWebClient(Engine& engine, std::shared_ptr<WebClient> client) {
    engine.SetService<WebClient>(std::move(client));
}

WebClient& WebClientOf(Engine& engine) {
    // Creates and installs a client on first use. The local pointer ends with this function, so
    // the returned reference relies on the engine holding the service.
    if (WebClient* client = engine.Service<WebClient>())
        return *client;
    auto client = std::make_shared<WebClient>(engine.mailbox());
    InstallWebClient(engine, client);
    return *client;
}

} // namespace dk
