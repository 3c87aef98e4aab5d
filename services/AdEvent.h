#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// A notification that code can subscribe to and unsubscribe from. Raising it with no handler does
// nothing; handlers run in subscription order, each on a copy of the list, so a handler may
// subscribe or unsubscribe while it runs.
template <class... Args> class AdEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Token = uint64_t; // 0 is never handed out

    Token Subscribe(Handler handler) {
        if (!handler)
            return 0;
        m_handlers.push_back({++m_lastToken, std::move(handler)});
        return m_lastToken;
    }
    void Unsubscribe(Token token) {
        std::erase_if(m_handlers, [token](const Entry& e) { return e.token == token; });
    }
    // Replaces every handler with this one (none clears the event).
    Token Assign(Handler handler) {
        m_handlers.clear();
        return Subscribe(std::move(handler));
    }
    void Clear() { m_handlers.clear(); }
    bool HasHandlers() const { return !m_handlers.empty(); }

    // Moves the handlers out, leaving the event empty: for one-shot continuations, which may set a
    // new continuation while they run.
    AdEvent Take() {
        AdEvent taken;
        taken.m_handlers = std::exchange(m_handlers, {});
        taken.m_lastToken = m_lastToken;
        return taken;
    }

    void Raise(Args... args) const {
        if (m_handlers.empty())
            return;
        const std::vector<Entry> handlers = m_handlers;
        for (const Entry& e : handlers)
            e.handler(args...);
    }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    std::vector<Entry> m_handlers;
    Token m_lastToken = 0;
};
