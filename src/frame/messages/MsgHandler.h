#pragma once
#include <array>
#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <typeinfo>

class KeyAndValue;

// A message handler with an identity: the owner object plus the method (or a
// named slot for a lambda). Two handlers are equal when both match, which is
// what RemoveListener looks for. Owners that expose weakHandle() (game objects,
// components) are tracked: once the owner is gone the handler is skipped.
class MsgHandler {
public:
    using Fn = std::function<void(const KeyAndValue*)>;

    template <class T>
    MsgHandler(T* owner, void (T::*method)(const KeyAndValue*))
        : owner_(owner), methodType_(&typeid(method)) {
        static_assert(sizeof(method) <= sizeof(method_), "member pointer too large");
        std::memcpy(method_.data(), &method, sizeof(method));
        fn_ = [owner, method](const KeyAndValue* kv) { (owner->*method)(kv); };
        track(owner);
    }

    // A plain function; its address is the identity.
    MsgHandler(void (*fn)(const KeyAndValue*)) : methodType_(&typeid(fn)) {  // NOLINT: reads naturally
        std::memcpy(method_.data(), &fn, sizeof(fn));
        fn_ = fn;
    }

    // A callable under a named slot of an owner: (owner, slot) is the identity.
    template <class T, class F>
        requires std::invocable<F&, const KeyAndValue*>
    static MsgHandler slot(T* owner, std::string_view slotName, F&& f) {
        MsgHandler h;
        h.owner_ = owner;
        h.slot_ = slotName;
        h.fn_ = Fn(std::forward<F>(f));
        h.track(owner);
        return h;
    }

    // Ties the handler to a liveness token other than the owner's own.
    MsgHandler& tiedTo(std::weak_ptr<void> life) {
        life_ = std::move(life);
        tracked_ = true;
        return *this;
    }

    bool sameAs(const MsgHandler& o) const {
        return owner_ == o.owner_ && methodType_ == o.methodType_ && method_ == o.method_ && slot_ == o.slot_;
    }
    // False once a tracked owner has gone.
    bool alive() const { return !tracked_ || !life_.expired(); }
    void operator()(const KeyAndValue* kv) const { fn_(kv); }
    const void* owner() const { return owner_; }

private:
    MsgHandler() = default;

    template <class T>
    void track(T* owner) {
        if constexpr (requires { owner->weakHandle(); }) {
            if (owner) {
                life_ = owner->weakHandle();
                tracked_ = true;
            }
        }
    }

    const void* owner_ = nullptr;
    const std::type_info* methodType_ = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method_{};
    std::string_view slot_;
    Fn fn_;
    std::weak_ptr<void> life_;
    bool tracked_ = false;
};
