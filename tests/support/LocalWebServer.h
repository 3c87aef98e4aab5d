#pragma once

// A real HTTP (or HTTPS, with a fresh self-signed certificate) server on 127.0.0.1 in the test
// process, on a port of its own, over cpp-httplib.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace webtest {

struct ReceivedRequest {
    std::string method; // "GET", "POST"
    std::string path;
    std::string contentType;
    std::string body; // as sent, not decoded
};

struct Answer {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
};

class LocalWebServer {
public:
    using Handler = std::function<Answer(const ReceivedRequest&)>;

    enum class Scheme { Http, Https };
    explicit LocalWebServer(Scheme scheme = Scheme::Http);
    ~LocalWebServer(); // waits for handlers still running
    LocalWebServer(const LocalWebServer&) = delete;
    LocalWebServer& operator=(const LocalWebServer&) = delete;

    // Answers GET and POST of path; may be called at any time. Other paths answer 404. Handlers run on
    // the server's threads.
    void On(const std::string& path, Handler handler);
    // Shorthand: a fixed answer.
    void On(const std::string& path, int status, const std::string& body);

    std::string Url(const std::string& path = "") const;
    int Port() const;
    // Every request received so far, oldest first.
    std::vector<ReceivedRequest> Received() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// An address on 127.0.0.1 whose port was free a moment ago and has no listener: connecting is refused.
std::string RefusingUrl(const std::string& path = "");

} // namespace webtest
