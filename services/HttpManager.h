#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/net/WebClient.h"
#include "services/AdEvent.h"

#include <functional>
#include <memory>
#include <string>

// The general web request service: numbered GET and form POST requests whose finished requests go
// to every subscribed response callback, on the game thread. One per app, on its own object
// "HttpManager" that survives scene loads.
class HttpManager : public dk::Behaviour {
public:
    // A finished request and the number its caller chose.
    using HttpResponseDelegate = std::function<void(int nID, const dk::WebRequest& request)>;

    // Every finished request, failed ones too (read the request's error to tell them apart).
    AdEvent<int, const dk::WebRequest&> OnHttpResponse;

private:
    [[maybe_unused]] int _nRequestID = 0; // not used
public:
    // The registered manager, else a new object "HttpManager" (surviving scene loads) carrying one.
    static HttpManager* Instance();

    void Get(int nID, const std::string& strUrl);
    // A form with one field per entry of data, in its order.
    void Post(int nID, const std::string& strUrl, const dk::FormFields& data);

    // Get and Post by name (console, scene data), in one text: "nID|url" and
    // "nID|url|name=value|name=value..." (each field split at its first "="). Bad text is logged.
    void GetArgs(const std::string& args);
    void PostArgs(const std::string& args);

private:
    dk::Sequence WaitForRequest(int nID, std::shared_ptr<dk::WebRequest> request);
};
