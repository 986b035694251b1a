/*
 * Keeps one rewarded and one interstitial ad loaded through an ad provider and answers the callers
 * through stored callbacks. Awake creates the provider and starts the first loads once
 * initialization succeeds; from then on onAdEvent clears the loading flags, schedules retries and
 * asks for a replacement after a close. The static entry points reach the component through
 * instance and have no effect while it is null.
 */
#include "services/GoogleAdHelper.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "services/DesktopAdsProvider.h"

ZORV_REGISTER_COMPONENT(GoogleAdHelper)

GoogleAdHelper* GoogleAdHelper::instance = nullptr;

namespace {
GoogleAdHelper::ProviderFactory& factory() {
    static GoogleAdHelper::ProviderFactory f;
    return f;
}
}  // namespace

void GoogleAdHelper::setProviderFactory(ProviderFactory f) { factory() = std::move(f); }

// If a newer component has already run Awake, instance points to that one and must survive the end
// of this one.
GoogleAdHelper::~GoogleAdHelper() {
    if (instance == this) instance = nullptr;
}

void GoogleAdHelper::Awake() {
    instance = this;
    // Calling an unset std::function would throw, so it is tested first. A factory that returns
    // null ends in the same fallback below.
    provider_ = factory() ? factory()() : nullptr;
    if (!provider_) provider_ = std::make_unique<DesktopAdsProvider>();
    provider_->setListener([this](const engine::AdEvent& e) { onAdEvent(e); });
    const auto& settings = engine::Settings::global();
    provider_->setUnit(engine::AdFormat::Rewarded, settings.getString(engine::Settings::kAdRewardedUnit));
    provider_->setUnit(engine::AdFormat::Interstitial, settings.getString(engine::Settings::kAdInterstitialUnit));
    // The init callback may arrive after this component is gone, so the weak handle is tested
    // before anything touches this.
    std::weak_ptr<void> alive = weakHandle();
    provider_->initialize("", [this, alive](const std::string& error) {
        if (alive.expired()) return;
        if (!error.empty()) {
            engine::Log::error("[GoogleAd] init failed: " + error);
            return;
        }
        requestRewarded();
        requestInterstitial();
    });
}

void GoogleAdHelper::OnDestroy() {
    if (instance == this) instance = nullptr;
    // Retry tasks capture this and are registered under it as owner; left in the scheduler, they
    // would run on a destroyed component.
    engine::Scheduler::main().cancelAll(this);
    if (provider_) provider_->setListener(nullptr);
}

void GoogleAdHelper::requestRewarded() {
    if (!provider_ || rewardLoading_ || provider_->isReady(engine::AdFormat::Rewarded)) return;
    // Set before load: if the provider answers inside the call, onAdEvent clears the flag. Setting
    // it afterwards would leave it true and block later requests.
    rewardLoading_ = true;
    provider_->load(engine::AdFormat::Rewarded);
}

void GoogleAdHelper::requestInterstitial() {
    if (!provider_ || interstitialLoading_ || provider_->isReady(engine::AdFormat::Interstitial)) return;
    interstitialLoading_ = true;
    provider_->load(engine::AdFormat::Interstitial);
}

void GoogleAdHelper::onAdEvent(const engine::AdEvent& e) {
    using K = engine::AdEvent::Kind;
    auto& sched = engine::Scheduler::main();
    if (e.format == engine::AdFormat::Rewarded) {
        switch (e.kind) {
            case K::Loaded:
                rewardLoading_ = false;
                break;
            case K::LoadFailed:
                // Cleared before the retry is scheduled, or requestRewarded would stop at its own
                // guard when the 3 seconds are over.
                rewardLoading_ = false;
                engine::Log::info("[GoogleAd] rewarded load failed: " + e.error);
                sched.delay(kRetryDelay, [this] { requestRewarded(); }, this, engine::TimeMode::Unscaled);
                break;
            case K::Success:
                // Success is only noted here. The callback waits for Closed: Success then Closed
                // runs onComplete_, Closed alone does not.
                rewardEarned_ = true;
                break;
            case K::ShowFailed: {
                // Moved to a local and the members emptied before the call, so a callback that
                // starts another show does not have its new callbacks wiped.
                ErrorCallback cb = std::move(onError_);
                onError_ = nullptr;
                onComplete_ = nullptr;
                if (cb) cb("failedToShow");
                requestRewarded();
                break;
            }
            case K::Closed: {
                Callback done = std::move(onComplete_);
                const bool earned = rewardEarned_;
                onComplete_ = nullptr;
                onError_ = nullptr;
                rewardEarned_ = false;
                requestRewarded();
                if (earned && done) done();
                break;
            }
            case K::Shown:
                break;
        }
        return;
    }
    switch (e.kind) {
        case K::Loaded:
            interstitialLoading_ = false;
            break;
        case K::LoadFailed: {
            interstitialLoading_ = false;
            // Copied, not moved: the callback stays stored for later failed loads until
            // showIntersitialAd replaces it.
            ErrorCallback cb = onInterstitialError_;
            sched.delay(kRetryDelay, [this] { requestInterstitial(); }, this, engine::TimeMode::Unscaled);
            if (cb) cb("faildToLoad");
            break;
        }
        case K::Closed:
            requestInterstitial();
            break;
        case K::Shown:
        case K::Success:
        case K::ShowFailed:
            break;
    }
}

bool GoogleAdHelper::isRewardVideoLoaded() {
    return instance && instance->provider_ && instance->provider_->isReady(engine::AdFormat::Rewarded);
}

void GoogleAdHelper::showRewardVideo(Callback onComplete, ErrorCallback onError) {
    if (!instance) return;
    if (!isRewardVideoLoaded()) {
        getRewardVideo();
        return;
    }
    instance->onComplete_ = std::move(onComplete);
    instance->onError_ = std::move(onError);
    // Drops a success left from an earlier show, which would otherwise pay for this one.
    instance->rewardEarned_ = false;
    instance->provider_->show(engine::AdFormat::Rewarded, "rewarded");
}

bool GoogleAdHelper::isIntersitialAdLoaded() {
    return instance && instance->provider_ && instance->provider_->isReady(engine::AdFormat::Interstitial);
}

void GoogleAdHelper::showIntersitialAd(ErrorCallback onLoadError) {
    if (!instance) return;
    instance->onInterstitialError_ = std::move(onLoadError);
    if (isIntersitialAdLoaded()) instance->provider_->show(engine::AdFormat::Interstitial, "interstitial");
    else instance->requestInterstitial();
}

void GoogleAdHelper::getRewardVideo() {
    if (instance) instance->requestRewarded();
}
