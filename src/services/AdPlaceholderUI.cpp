#include "services/AdPlaceholderUI.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RefVisitor.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/text/GameText.h"

ZORV_REGISTER_COMPONENT(AdPlaceholderUI)

void AdPlaceholderUI::visitRefs(engine::RefVisitor& v) {
    v.ref("mLabelCountdown", mLabelCountdown);
    v.ref("mProgressBar", mProgressBar);
}

void AdPlaceholderUI::methods(engine::MethodSink& m) { m.add("onClickClose", [this] { close(); }); }

void AdPlaceholderUI::begin(float seconds, std::function<void()> finished, std::function<void()> closed) {
    total_ = remaining_ = seconds;
    finished_ = std::move(finished);
    closed_ = std::move(closed);
    running_ = true;
    refresh();
}

void AdPlaceholderUI::Update(float) {
    if (!running_ || total_ <= 0) return;
    remaining_ -= engine::Time::unscaledDeltaTime();
    if (remaining_ <= 1e-4f) {
        remaining_ = 0;
        refresh();
        finish(true);
        return;
    }
    refresh();
}

void AdPlaceholderUI::refresh() {
    if (total_ <= 0) return;
    if (mLabelCountdown) {
        // The small offset absorbs rounding error: 4.00005 seconds left shows 4, not 5, while a
        // full 5 still shows 5.
        const std::string secs = std::to_string(static_cast<int>(std::ceil(remaining_ - 1e-4f)));
        mLabelCountdown->setText(GameText::formatKey("ad_placeholder_countdown", {secs}));
    }
    if (mProgressBar) mProgressBar->setFillAmount(1.0f - remaining_ / total_);
}

void AdPlaceholderUI::close() { finish(false); }

void AdPlaceholderUI::finish(bool watched) {
    if (!running_) return;
    // Cleared before the callback runs, so a close from inside it does nothing. The callback is
    // moved to a local because both members are emptied first.
    running_ = false;
    auto cb = watched ? std::move(finished_) : std::move(closed_);
    finished_ = nullptr;
    closed_ = nullptr;
    engine::GameObject::Destroy(&gameObject());
    if (cb) cb();
}
