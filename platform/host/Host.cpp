#include "platform/host/Host.h"

#include "platform/engine/Engine.h"

namespace dk {

int RunHostCallback(Engine& engine, const std::string& objectName, const std::string& method,
                    const std::string& text) {
    const int delivered = engine.operations().CallOnObjectNamed(engine, objectName, method, text);
    if (delivered == 0)
        engine.log().Write("host callback not delivered: " + objectName + "." + method);
    return delivered;
}

void DeliverHostCallback(Engine& engine, const std::string& objectName, const std::string& method,
                         const std::string& text) {
    engine.mailbox().Post(
        [&engine, objectName, method, text] { RunHostCallback(engine, objectName, method, text); });
}

void DeliverHostCallbackToType(Engine& engine, const std::string& typeName, const std::string& method,
                               const std::string& text) {
    engine.mailbox().Post([&engine, typeName, method, text] {
        std::string why;
        if (!engine.operations().CallOnType(engine, typeName, method, text, &why))
            engine.log().Write("host callback not delivered: " + typeName + "." + method + " (" + why + ")");
    });
}

void InstallHost(Engine& engine, std::shared_ptr<Host> host) {
    engine.SetService<Host>(std::move(host));
}

Host& HostOf(Engine& engine) {
    static NullHost nullHost;
    Host* host = engine.Service<Host>();
    return host ? *host : nullHost;
}

} // namespace dk
