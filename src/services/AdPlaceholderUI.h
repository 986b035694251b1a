#pragma once
#include <functional>

#include "engine/core/Component.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

// The desktop placeholder advert on screen: counts down (on unscaled time, so a
// paused game still plays it), then reports the reward; the close button ends it at
// any moment. With no countdown it is an interstitial that only waits to be closed.
class AdPlaceholderUI : public engine::Component {
    ZORV_COMPONENT(AdPlaceholderUI)
public:
    void visitRefs(engine::RefVisitor& v) override;
    void methods(engine::MethodSink& m) override;
    void Update(float dt) override;

    // finished runs when the countdown runs out, closed when the player closes it
    // first; either way the page then goes.
    void begin(float seconds, std::function<void()> finished, std::function<void()> closed);
    void close();

    float remaining() const { return remaining_; }
    bool running() const { return running_; }

    engine::Text* mLabelCountdown = nullptr;
    engine::Image* mProgressBar = nullptr;

private:
    void refresh();
    void finish(bool watched);

    float total_ = 0;
    float remaining_ = 0;
    bool running_ = false;
    std::function<void()> finished_;
    std::function<void()> closed_;
};
