#include "platform/host/Host.h"

#include "platform/engine/Engine.h"

namespace dk {

void DeliverHostCallback(Engine& engine, const std::string& objectName, const std::string& method,
                         const std::string& text) {
    engine.mailbox().Post([&engine, objectName, method, text] {
        if (engine.operations().CallOnObjectNamed(engine, objectName, method, text) == 0)
            engine.log().Write("host callback not delivered: " + objectName + "." + method);
    });
}

Host& HostOf(Engine& engine) {
    static NullHost nullHost;
    Host* host = engine.Service<Host>();
    return host ? *host : nullHost;
}

} // namespace dk
