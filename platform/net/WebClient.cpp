/*
 * Runs HTTP requests over one curl multi handle, driven from the game thread by polls posted to
 * the mailbox. Start checks a request, sets up its curl handle and queues a poll; Poll drops
 * abandoned transfers, advances the rest, finishes those that are over and posts itself again
 * while transfers remain. Requests that fail before curl takes them wait in a second list, so they
 * too finish in a poll and not inside the call that started them. The client holds requests
 * weakly, so the caller must keep the returned pointer until the request is done.
 */
#include "platform/net/WebClient.h"

#include "platform/engine/Engine.h"

#include <algorithm>
#include <cctype>
#include <curl/curl.h>
#include <mutex>
#include <string_view>

namespace dk {

namespace {

constexpr const char* kUserAgent = "Dunkavor/1.0";
constexpr const char* kProtocols = "http,https";
constexpr long kMaxRedirects = 5;

// curl's global setup must come before other curl use. Both the constructor and the static
// EncodeForm call this, as a form can be encoded before any client exists.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool HasWebScheme(const std::string& url) {
    auto startsWith = [&url](std::string_view scheme) {
        if (url.size() < scheme.size())
            return false;
        // std::tolower is undefined for negative values, which a plain char above 127 can be;
        // hence the cast.
        for (size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i])
                return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

} // namespace

WebRequest::WebRequest(Method method, std::string url) : m_method(method), m_url(std::move(url)) {}

// Succeeded looks only at the error text, so whoever reports a failure must pass a non-empty one,
// whatever the status is.
void WebRequest::Finish(int status, std::string body, std::string error) {
    m_done = true;
    m_status = status;
    m_body = std::move(body);
    m_error = std::move(error);
}

// One transfer in flight. The request is held weakly: when its starter lets go, the transfer stops.
struct Transfer {
    // Freed by hand in Remove, in ~Impl or on Start's failure path; destroying the Transfer does
    // not release it.
    CURL* easy = nullptr;
    std::weak_ptr<WebRequest> request;
    std::string body;
    size_t maxBody = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

// Must be owned by a shared_ptr, since Schedule hands the mailbox a weak reference. A poll still
// queued when the client is destroyed then finds nothing to lock and does nothing.
struct WebClient::Impl : std::enable_shared_from_this<WebClient::Impl> {
    explicit Impl(Mailbox& m) : mailbox(m), multi(curl_multi_init()) {}
    ~Impl() {
        // Each easy handle leaves the multi handle before it is freed, and the multi handle goes
        // last. Requests still held by their starters are finished, so code waiting on IsDone does
        // not wait for ever.
        for (auto& transfer : transfers) {
            curl_multi_remove_handle(multi, transfer->easy);
            curl_easy_cleanup(transfer->easy);
            if (auto request = transfer->request.lock())
                request->Finish(0, {}, "cancelled");
        }
        for (auto& [weak, error] : failedAtStart)
            if (auto request = weak.lock())
                request->Finish(0, {}, "cancelled");
        curl_multi_cleanup(multi);
    }

    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        // The limit itself is allowed: with maxBody 10 and 8 bytes stored, a block of 2 is kept
        // and a block of 3 stops the transfer. The flag lets Complete name the size as the cause
        // instead of curl's general write error.
        if (transfer->body.size() + bytes > transfer->maxBody) {
            transfer->tooLarge = true;
            return 0; // curl aborts the transfer
        }
        transfer->body.append(data, bytes);
        return bytes;
    }

    void Schedule() {
        // Several requests started between two polls share one posted poll.
        if (pollScheduled)
            return;
        pollScheduled = true;
        mailbox.Post([weak = weak_from_this()] {
            if (auto impl = weak.lock())
                impl->Poll();
        });
    }

    void Remove(std::vector<std::unique_ptr<Transfer>>::iterator it) {
        curl_multi_remove_handle(multi, (*it)->easy);
        curl_easy_cleanup((*it)->easy);
        transfers.erase(it);
    }

    void Complete(CURL* easy, CURLcode result) {
        auto it =
            std::find_if(transfers.begin(), transfers.end(), [easy](auto& t) { return t->easy == easy; });
        if (it == transfers.end())
            return;
        // The order of the tests matters: an oversized answer also gives a curl error, and a
        // failed transfer may already have a good status. An answer of 500 keeps its body and gets
        // the error "HTTP 500"; one cut off for its size can keep status 200 but still carries an
        // error.
        Transfer& transfer = **it;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        std::string error;
        if (transfer.tooLarge)
            error = "answer larger than " + std::to_string(transfer.maxBody) + " bytes";
        else if (result != CURLE_OK)
            error = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(result);
        else if (status < 200 || status > 299)
            error = "HTTP " + std::to_string(status);
        // Whatever Finish needs is taken out first, because Remove destroys the Transfer that the
        // reference points to.
        std::shared_ptr<WebRequest> request = transfer.request.lock();
        std::string body = std::move(transfer.body);
        Remove(it);
        if (request)
            request->Finish(static_cast<int>(status), std::move(body), std::move(error));
    }

    void Poll() {
        // Cleared first, so that the Schedule call at the end can post the next poll.
        pollScheduled = false;
        // Transfers nobody waits for any more stop here.
        for (size_t i = 0; i < transfers.size();)
            if (transfers[i]->request.expired())
                Remove(transfers.begin() + static_cast<std::ptrdiff_t>(i));
            else
                ++i;
        if (!transfers.empty()) {
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            // Complete frees the easy handle, after which the message is no longer valid; its
            // fields are read as arguments before the call and not touched afterwards.
            while (CURLMsg* message = curl_multi_info_read(multi, &left))
                if (message->msg == CURLMSG_DONE)
                    Complete(message->easy_handle, message->data.result);
        }
        // The list is swapped for an empty one, so each early failure is reported in a single
        // poll.
        for (auto& [weak, error] : std::exchange(failedAtStart, {}))
            if (auto request = weak.lock())
                request->Finish(0, {}, error);
        // With no transfers left the polling stops, until Start schedules it again.
        if (!transfers.empty())
            Schedule();
    }

    Mailbox& mailbox;
    CURLM* multi;
    std::vector<std::unique_ptr<Transfer>> transfers;
    std::vector<std::pair<std::weak_ptr<WebRequest>, std::string>> failedAtStart; // finish at the next poll
    bool pollScheduled = false;
};

WebClient::WebClient(Mailbox& mailbox) {
    GlobalInit();
    m_impl = std::make_shared<Impl>(mailbox);
}

WebClient::~WebClient() = default;

std::shared_ptr<WebRequest> WebClient::Get(const std::string& url, const WebRequestOptions& options) {
    return Start(std::make_shared<WebRequest>(WebRequest::Method::Get, url), {}, options);
}

std::shared_ptr<WebRequest> WebClient::PostForm(const std::string& url, const FormFields& fields,
                                                const WebRequestOptions& options) {
    return Start(std::make_shared<WebRequest>(WebRequest::Method::PostForm, url), EncodeForm(fields),
                 options);
}

// Returns the same request on success and on failure; a caller learns of a failure only from the
// request, after a later poll.
std::shared_ptr<WebRequest> WebClient::Start(std::shared_ptr<WebRequest> request, const std::string& body,
                                             const WebRequestOptions& options) {
    Impl& impl = *m_impl;
    auto fail = [&](const std::string& why) {
        impl.failedAtStart.emplace_back(request, why);
        impl.Schedule();
        return request;
    };
    if (!impl.multi)
        return fail("the web client could not start");
    if (!HasWebScheme(request->url())) // curl would guess a scheme for "host/path"; we fetch nothing unnamed
        return fail("not an http or https address: \"" + request->url() + "\"");
    auto transfer = std::make_unique<Transfer>();
    transfer->easy = curl_easy_init();
    if (!transfer->easy)
        return fail("the web client could not start");
    transfer->request = request;
    transfer->maxBody = options.maxBodyBytes;
    CURL* easy = transfer->easy;
    // curl takes a timeout of 0 as no limit, so the value is kept to at least one millisecond: 30
    // seconds gives 30000, while 0 or a negative value gives 1.
    const long timeoutMs = static_cast<long>(std::max(options.timeoutSeconds, 0.001) * 1000.0);
    // After the first option that fails, the && chain skips the others and the request is refused
    // below, so no transfer runs with only part of its settings, such as the protocol limits.
    bool ok = curl_easy_setopt(easy, CURLOPT_URL, request->url().c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kProtocols) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, options.verifyTls ? 1L : 0L) == CURLE_OK;
    // For curl, 2 means that the certificate must match the host name; 0 turns that check off.
    ok = ok && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, options.verifyTls ? 2L : 0L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "") == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::Write) == CURLE_OK;
    // curl keeps this raw pointer and the one to errorText. They stay valid when the vector grows,
    // because it moves the unique_ptr and not the Transfer.
    ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get()) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText) == CURLE_OK;
    if (request->method() == WebRequest::Method::PostForm) {
        // The size must be set before COPYPOSTFIELDS, which copies that many bytes at once. The
        // copy is needed because body is a temporary made in PostForm.
        ok = ok && curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size())) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str()) == CURLE_OK;
    }
    if (!ok || curl_multi_add_handle(impl.multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        return fail("the request could not be set up");
    }
    impl.transfers.push_back(std::move(transfer));
    impl.Schedule();
    return request;
}

void WebClient::Poll() {
    m_impl->Poll();
}

// Counts early failures until the next poll reports them, and abandoned transfers until a poll
// removes them.
size_t WebClient::InFlight() const {
    return m_impl->transfers.size() + m_impl->failedAtStart.size();
}

std::string WebClient::EncodeForm(const FormFields& fields) {
    GlobalInit();
    std::string body;
    auto escape = [](const std::string& text) {
        std::string out;
        if (char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()))) {
            out = escaped;
            curl_free(escaped);
        }
        return out;
    };
    // Names and values are escaped separately, so separators inside them stay data: the field q
    // with value "a&b=c" becomes q=a%26b%3Dc. Each field adds at least "=", so body is empty only
    // before the first one.
    for (const auto& [name, value] : fields) {
        if (!body.empty())
            body += '&';
        body += escape(name) + "=" + escape(value);
    }
    return body;
}

void InstallWebClient(Engine& engine, std::shared_ptr<WebClient> client) {
    engine.SetService<WebClient>(std::move(client));
}

WebClient& WebClientOf(Engine& engine) {
    if (WebClient* client = engine.Service<WebClient>())
        return *client;
    // Uses the engine's own mailbox, which is what makes the polls run on the game thread.
    auto client = std::make_shared<WebClient>(engine.mailbox());
    InstallWebClient(engine, client);
    return *client;
}

} // namespace dk
