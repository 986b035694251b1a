/*
 * Defines a coroutine type whose body can pause for some seconds, for a frame or until a condition
 * holds. Each co_await on one of the awaitables goes through the promise, which notes the kind of
 * wait with its data and suspends; the holder of the handle reads that note and decides when to
 * resume. The Coroutine object owns the frame until release() hands it over.
 */
#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// Awaitables for Scheduler coroutines.
struct WaitSeconds {
    float seconds;
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};

// The return type of a coroutine run by Scheduler::start:
//   engine::Coroutine Seat::earnLoop() {
//       while (true) { co_await engine::WaitSeconds{3.0f / rate}; earn(); }
//   }
// It runs at once up to its first co_await; the Scheduler resumes it after.
class Coroutine {
public:
    enum class Wait { None, Seconds, Frame, Until };
    struct promise_type {
        Wait wait = Wait::None;
        float seconds = 0;
        std::function<bool()> until;
        std::exception_ptr error;

        Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // The body does not start until the first resume(), so the handle can be stored before any
        // of it runs.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Stopping at the end keeps the frame alive, so that done() and error can still be read
        // after the body has ended.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        // Because the promise declares await_transform, co_await on a type without an overload
        // here does not compile.
        std::suspend_always await_transform(WaitSeconds w) {
            wait = Wait::Seconds;
            seconds = w.seconds;
            return {};
        }
        std::suspend_always await_transform(NextFrame) {
            wait = Wait::Frame;
            return {};
        }
        std::suspend_always await_transform(WaitUntil w) {
            wait = Wait::Until;
            until = std::move(w.condition);
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : h_(h) {}
    Coroutine(Coroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() {
        if (h_) h_.destroy();
    }

    // The caller must destroy the frame from here on; this object is left empty.
    Handle release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

}  // namespace engine
