/*
 * Carries calls between the game and its host in both directions. Callbacks from the host are
 * posted to the engine's mailbox and later run by object name or behaviour type, passing an
 * optional watcher on the way. The host and the watcher are both engine services, looked up at
 * each use.
 */
#include "platform/host/Host.h"

#include "platform/engine/Engine.h"

#include <cctype>

namespace dk {

namespace {
// Does nothing when no watcher is installed or its function is empty.
void Seen(Engine& engine, bool toType, const std::string& address, const std::string& method,
          const std::string& text) {
    if (HostCallbackWatcher* watcher = engine.Service<HostCallbackWatcher>(); watcher && watcher->seen)
        watcher->seen(toType, address, method, text);
}
} // namespace

int RunHostCallback(Engine& engine, const std::string& objectName, const std::string& method,
                    const std::string& text) {
    // Called before the delivery, so the watcher sees the callback ahead of its effects and even
    // when nobody receives it.
    Seen(engine, false, objectName, method, text);
    const int delivered = engine.operations().CallOnObjectNamed(engine, objectName, method, text);
    if (delivered == 0)
        engine.log().Write("host callback not delivered: " + objectName + "." + method);
    return delivered;
}

void DeliverHostCallback(Engine& engine, const std::string& objectName, const std::string& method,
                         const std::string& text) {
    // The texts are copied because the caller's strings may be gone when the work runs; the engine
    // is held by reference and must still exist then.
    engine.mailbox().Post(
        [&engine, objectName, method, text] { RunHostCallback(engine, objectName, method, text); });
}

void DeliverHostCallbackToType(Engine& engine, const std::string& typeName, const std::string& method,
                               const std::string& text) {
    engine.mailbox().Post(
        [&engine, typeName, method, text] { RunHostCallbackOnType(engine, typeName, method, text); });
}

bool RunHostCallbackOnType(Engine& engine, const std::string& typeName, const std::string& method,
                           const std::string& text, bool quietMiss) {
    std::string why;
    if (!engine.operations().CallOnType(engine, typeName, method, text, &why)) {
        if (!quietMiss)
            engine.log().Write("host callback not delivered: " + typeName + "." + method + " (" + why + ")");
        return false;
    }
    // Reached only after a behaviour took the call, so here the watcher is told after the effects.
    Seen(engine, true, typeName, method, text);
    return true;
}

void WatchHostCallbacks(Engine& engine, std::shared_ptr<HostCallbackWatcher> watcher) {
    engine.SetService<HostCallbackWatcher>(std::move(watcher));
}

namespace {
// The small whole number at `from` that ends at a bar ("125|3|0": 125 from 0, 3 from 4), or -1.
int NumberBeforeBar(const std::string& text, size_t from) {
    // At most four digits are read, so the number can't overflow. "12345|" stops at the 5, finds
    // no bar and gives -1.
    int number = 0;
    size_t i = from;
    for (; i < text.size() && i - from < 4 && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        number = number * 10 + (text[i] - '0');
    return i > from && i < text.size() && text[i] == '|' ? number : -1;
}
} // namespace

int MessageKindOf(const std::string& text) { return NumberBeforeBar(text, 0); }

int MessageFirstNumberOf(const std::string& text) {
    const size_t bar = text.find('|');
    // The number needs its own closing bar: "125|3" gives -1.
    return bar == std::string::npos ? -1 : NumberBeforeBar(text, bar + 1);
}

void InstallHost(Engine& engine, std::shared_ptr<Host> host) {
    engine.SetService<Host>(std::move(host));
}

Host& HostOf(Engine& engine) {
    // One stateless object serves all engines without a host, so callers need no null check.
    static NullHost nullHost;
    Host* host = engine.Service<Host>();
    return host ? *host : nullHost;
}

} // namespace dk
