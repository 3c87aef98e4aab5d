#include "services/HttpManager.h"

#include "platform/engine/Engine.h"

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
    OnHttpResponse.Raise(nID, *request); // errors are the callbacks' business
    request.reset();
}
