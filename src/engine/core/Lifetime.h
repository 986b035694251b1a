#pragma once
#include <memory>

namespace engine {

// A liveness token. An owner (a game object, a page) holds one; tweens, timers
// and message handlers keep a weak copy and drop themselves once it expires.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) : Lifetime() {}  // a copy is a new owner
    Lifetime& operator=(const Lifetime&) { return *this; }
    ~Lifetime() = default;

    // After expire() this is still the same owner's token, only expired: an empty
    // one would read as "no owner" and a tween or task started on a dying object
    // would outlive it.
    std::weak_ptr<void> weak() const {
        if (token_) return token_;
        return gone_;
    }
    bool alive() const { return token_ != nullptr; }
    void expire() {
        if (token_) gone_ = token_;
        token_.reset();
    }

private:
    std::shared_ptr<char> token_;
    std::weak_ptr<char> gone_;
};

}  // namespace engine
