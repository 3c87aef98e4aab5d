/*
 * Sends GET and form POST requests and hands each finished one to the subscribers of
 * OnHttpResponse. Get and Post both end in WaitForRequest; GetArgs and PostArgs parse one text and
 * then call them. The number travels with the request unchanged, so subscribers can tell answers
 * apart.
 */
#include "services/HttpManager.h"

#include "platform/engine/Engine.h"
#include "services/BarFields.h"
#include "state/ValueText.h"

#include <vector>

namespace {

// The request number and the address of "nID|url[|...]"; false when either is missing.
bool NumberAndUrl(const std::vector<std::string>& parts, int32_t& id) {
    // The size test must come first, as it guards the reads of parts[0] and parts[1].
    return parts.size() >= 2 && !parts[1].empty() && ParseInt32(parts[0], id);
}

} // namespace

HttpManager* HttpManager::Instance() {
    return dk::Engine::Current()->Singleton<HttpManager>("HttpManager", true);
}

void HttpManager::Get(int nID, const std::string& strUrl) {
    StartSequence("WaitForRequest", WaitForRequest(nID, dk::WebClientOf(engine()).Get(strUrl)));
}

void HttpManager::Post(int nID, const std::string& strUrl, const dk::FormFields& data) {
    StartSequence("WaitForRequest", WaitForRequest(nID, dk::WebClientOf(engine()).PostForm(strUrl, data)));
}

dk::Sequence HttpManager::WaitForRequest(int nID, std::shared_ptr<dk::WebRequest> request) {
    dk::WaitUntil finished{[request] { return request->IsDone(); }}; // named: see WaitUntil
    co_await std::move(finished);
    // Handlers get a reference to a request that is released right after, so they should copy what
    // they need.
    OnHttpResponse.Raise(nID, *request); // errors are the callbacks' business
    request.reset();
}

void HttpManager::GetArgs(const std::string& args) {
    const std::vector<std::string> parts = SplitAtBars(args);
    int32_t id = 0;
    // Exactly two fields are accepted, so an address that itself contains "|" is refused.
    if (parts.size() != 2 || !NumberAndUrl(parts, id)) {
        engine().log().Write("HttpManager - Get: '" + args + "' is not NID|URL");
        return;
    }
    Get(id, parts[1]);
}

void HttpManager::PostArgs(const std::string& args) {
    const std::vector<std::string> parts = SplitAtBars(args);
    int32_t id = 0;
    dk::FormFields fields;
    bool good = NumberAndUrl(parts, id);
    // The loop stops at the first bad field and nothing is sent. "a=b=c" gives a the value "b=c",
    // "n=" gives n an empty value, and "=x" is refused.
    for (size_t i = 2; good && i < parts.size(); ++i) {
        const size_t equals = parts[i].find('=');
        good = equals != std::string::npos && equals > 0;
        if (good)
            fields.emplace_back(parts[i].substr(0, equals), parts[i].substr(equals + 1));
    }
    if (!good) {
        engine().log().Write("HttpManager - Post: '" + args + "' is not NID|URL|NAME=VALUE...");
        return;
    }
    Post(id, parts[1], fields);
}
