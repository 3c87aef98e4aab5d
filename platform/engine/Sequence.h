#pragma once

#include "platform/engine/SequencePool.h"

#include <coroutine>
#include <functional>
#include <utility>

namespace dk {

// What a running sequence is waiting for. Checked by the engine once per frame, after EveryFrame.
struct SequenceWait {
    enum class Kind { None, ScaledSeconds, UnscaledSeconds, Frames, Until };
    Kind kind = Kind::None;
    double until = 0.0;         // seconds on the matching clock (scaled or unscaled game time)
    long long untilFrame = 0;   // frame count at which a frame wait ends
    std::function<bool()> condition;
    long long setOnFrame = 0;   // a wait never ends in the frame it was set
};

// Awaitables for use inside a Sequence body.
struct WaitSeconds {
    float seconds; // scaled game time: stands still at time scale 0
};
struct WaitUnscaledSeconds {
    float seconds; // real frame time, unaffected by the time scale
};
struct WaitFrames {
    int frames;
};
// Hazard (GCC 12): a lambda that captures a local by copy inside `co_await WaitUntil{...}` frees that
// local. Name the wait first: `WaitUntil done{[r] {...}}; co_await std::move(done);`.
struct WaitUntil {
    std::function<bool()> condition;
};

class Engine;

// A timed sequence: a C++20 coroutine started on a behaviour with Behaviour::StartSequence. It runs at
// once up to its first co_await, then the engine resumes it when the wait is over.
class Sequence {
public:
    struct promise_type {
        // Frames come from the sequence pool: starting a sequence in steady play takes no heap.
        static void* operator new(std::size_t size) { return SequencePool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { SequencePool::Free(frame, size); }

        SequenceWait wait;
        Engine* engine = nullptr;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Awaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitSeconds w);
        Awaiter await_transform(WaitUnscaledSeconds w);
        Awaiter await_transform(WaitFrames w);
        Awaiter await_transform(WaitUntil w);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : m_handle(h) {}
    Sequence(Sequence&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    bool Valid() const { return static_cast<bool>(m_handle); }
    bool Done() const { return !m_handle || m_handle.done(); }
    Handle handle() const { return m_handle; }

private:
    void Reset() {
        if (m_handle)
            m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

} // namespace dk
