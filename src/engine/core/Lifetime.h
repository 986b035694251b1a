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

    std::weak_ptr<void> weak() const { return token_; }
    bool alive() const { return token_ != nullptr; }
    void expire() { token_.reset(); }

private:
    std::shared_ptr<char> token_;
};

}  // namespace engine
