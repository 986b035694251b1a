/*
 * Runs rewarded and interstitial ads over one provider and turns its events into the callers'
 * callbacks. Awake creates the provider and starts the first loads after a successful init; load
 * and reloadLater then keep both formats supplied, with reloads_ holding the waiting timer of a
 * format. A rewarded request stores its callbacks, Success sets m_rewardVideoWatchFinished, and
 * onRwardedVideoClosed reads that flag to choose success or error. With a live instance, rewarded
 * requests of new players and fake ones go through the same closing step without a show.
 */
#include "services/platformAdHelper.h"

#include <exception>

#include "engine/core/ComponentRegistry.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "frame/messages/MessageCenter.h"
#include "frame/pages/ToastMessage.h"
#include "services/DesktopAdsProvider.h"
#include "frame/host/GameHost.h"
#include "frame/messages/BoardMessages.h"

ZORV_REGISTER_COMPONENT(platformAdHelper)

platformAdHelper* platformAdHelper::instance = nullptr;

namespace {
// A function-local static is built on first use, so the factory can be set before a component
// exists.
platformAdHelper::ProviderFactory& factory() {
    static platformAdHelper::ProviderFactory f;
    return f;
}
}  // namespace

void platformAdHelper::setProviderFactory(ProviderFactory f) { factory() = std::move(f); }
bool platformAdHelper::isNewPlayer() { return GameHost::get().isNewPlayer(); }

// Clears the pointer only if it is still this component's; a newer one may have taken it in its
// Awake.
platformAdHelper::~platformAdHelper() {
    if (instance == this) instance = nullptr;
}

void platformAdHelper::Awake() {
    instance = this;
    provider_ = factory() ? factory()() : std::make_unique<DesktopAdsProvider>();
    // Catches a factory that returned null, so the calls below can use provider_ without a test.
    if (!provider_) provider_ = std::make_unique<DesktopAdsProvider>();
    // Attached before initialize, so events from the first loads already have a receiver.
    provider_->setListener([this](const engine::AdEvent& e) { onAdEvent(e); });
    provider_->setUnit(engine::AdFormat::Rewarded, engine::Settings::global().getString(engine::Settings::kAdRewardedUnit));
    provider_->setUnit(engine::AdFormat::Interstitial,
                       engine::Settings::global().getString(engine::Settings::kAdInterstitialUnit));
    std::weak_ptr<void> alive = weakHandle();
    provider_->initialize(engine::Settings::global().getString(engine::Settings::kAdAppKey),
                          [this, alive](const std::string& error) {
                              // Must stay the first test: the callback can come after the
                              // component is gone, and the lines below use this.
                              if (alive.expired()) return;
                              if (!error.empty()) {
                                  engine::Log::error("[PlatformAd] ad sdk init failed: " + error);
                                  return;
                              }
                              engine::Log::info("[PlatformAd] ad sdk init success");
                              // Has to precede the two loads, because load returns at once while
                              // the flag is false.
                              sdkReady_ = true;
                              load(engine::AdFormat::Rewarded);
                              load(engine::AdFormat::Interstitial);
                          });
}

void platformAdHelper::OnDestroy() {
    if (instance == this) instance = nullptr;
    // Drops the waiting reloads, which capture this and are registered under it as owner.
    engine::Scheduler::main().cancelAll(this);
    if (provider_) provider_->setListener(nullptr);
}

void platformAdHelper::load(engine::AdFormat format) {
    if (!provider_ || !sdkReady_) return;
    // A load now replaces the waiting one. After a failure at 0 s the timer is due at 10 s; a
    // request at 4 s cancels it and loads at once.
    if (auto it = reloads_.find(format); it != reloads_.end()) {
        engine::Scheduler::main().cancel(it->second);
        reloads_.erase(it);
    }
    if (provider_->isReady(format)) return;
    provider_->load(format);
}

void platformAdHelper::reloadLater(engine::AdFormat format) {
    // An entry alone does not prove that a timer is waiting, so the scheduler is asked too.
    // Testing count first keeps operator[] from inserting an empty handle.
    if (reloads_.count(format) && engine::Scheduler::main().isPending(reloads_[format])) return;
    reloads_[format] = engine::Scheduler::main().delay(
        kReloadDelay, [this, format] {
            // The entry goes before load runs, or load would find it and try to cancel the very
            // task that is running.
            reloads_.erase(format);
            load(format);
        },
        this, engine::TimeMode::Unscaled);
}

void platformAdHelper::onAdEvent(const engine::AdEvent& e) {
    if (e.format == engine::AdFormat::Rewarded) onRewardedEvent(e);
    else onInterstitialEvent(e);
}

void platformAdHelper::onRewardedEvent(const engine::AdEvent& e) {
    using K = engine::AdEvent::Kind;
    switch (e.kind) {
        case K::Loaded:
        case K::LoadFailed: {
            const bool available = e.kind == K::Loaded;
            engine::Log::info(std::string("[PlatformAd] rewarded video availability: ") + (available ? "true" : "false") +
                              (e.error.empty() ? "" : " (" + e.error + ")"));
            m_rewardVideoLoaded = available;
            // The network's load result is the platform side's word that a video is ready.
            if (available) onRewardVideoLoaded();
            else reloadLater(e.format);
            break;
        }
        case K::Shown:
            engine::Log::info("[PlatformAd] rewarded video showed: " + e.placement);
            break;
        case K::Success:
            // Only noted here; the reward is paid when Closed arrives.
            m_rewardVideoWatchFinished = true;
            break;
        case K::Closed:
            m_rewardVideoLoaded = false;
            onRwardedVideoClosed();
            // The refill follows the callbacks. If one of them has already led to a ready video,
            // load finds it and does nothing.
            load(e.format);
            break;
        case K::ShowFailed:
            break;
    }
}

void platformAdHelper::onInterstitialEvent(const engine::AdEvent& e) {
    using K = engine::AdEvent::Kind;
    switch (e.kind) {
        case K::Loaded:
        case K::LoadFailed:
            engine::Log::info(std::string("[PlatformAd] interstitial availability: ") +
                              (e.kind == K::Loaded ? "true" : "false"));
            if (e.kind == K::LoadFailed) reloadLater(e.format);
            break;
        case K::Closed:
            onInterstitialClosed();
            load(e.format);
            break;
        case K::Shown:
        case K::Success:
        case K::ShowFailed:
            break;
    }
}

void platformAdHelper::showRewardVideo(AdHost host, AdErrorHost errorHost, bool fake) {
    if (instance) {
        instance->showRewardVideoInline(std::move(host), std::move(errorHost), fake);
        return;
    }
    // No facade in the scene: no network either.
    if (isNewPlayer() || fake) {
        if (host) host();
        return;
    }
    ToastMessage::showToastKey("txt_today_no_ad");
    engine::Log::info("[PlatformAd] getRewardVideo");
    if (errorHost) errorHost(kErrorNoAd);
}

void platformAdHelper::showRewardVideoInline(AdHost host, AdErrorHost errorHost, bool fake) {
    // Stored before the branches, since each way out below, at once or through a later event,
    // takes the callbacks from these members.
    m_adHost = std::move(host);
    m_adErrorHost = std::move(errorHost);
    if (isNewPlayer() || fake) {
        // Stands for a video watched to the end, so the closing step picks the success callback
        // without the provider being involved.
        m_rewardVideoWatchFinished = true;
        onRwardedVideoClosed();
        return;
    }
    if (isRewardVideoLoaded()) {
        // Clears the mark of an earlier video; otherwise closing this one early would still pay.
        m_rewardVideoWatchFinished = false;
        provider_->show(engine::AdFormat::Rewarded, "rewarded");
        return;
    }
    ToastMessage::showToastKey("txt_today_no_ad");
    getRewardVideo();
    load(engine::AdFormat::Rewarded);
    // Comes last because the error callback may make a new request, which then finds the load
    // already started.
    onRewardVideoShowError(kErrorNoAd);
}

bool platformAdHelper::isRewardVideoLoaded() {
    // Asks the provider itself instead of the m_rewardVideoLoaded flag. A true answer also proves
    // that provider_ is set, which showRewardVideoInline relies on when it calls show.
    return instance && instance->provider_ && instance->provider_->isReady(engine::AdFormat::Rewarded);
}

void platformAdHelper::getRewardVideo() { engine::Log::info("[PlatformAd] getRewardVideo"); }

void platformAdHelper::onRewardVideoLoaded() {
    // Set here as well because the method is public and can be entered without a Loaded event. It
    // comes before the message, so receivers already see the new state.
    m_rewardVideoLoaded = true;
    MessageCenter::_Instance().SendMsg(msg::AD_rewardAdLoaded);
}

void platformAdHelper::showIntersitialAd(AdHost adHost) {
    if (instance) instance->showIntersitialInline(std::move(adHost));
}

void platformAdHelper::showIntersitialInline(AdHost adHost) {
    m_adInterstitialHost = std::move(adHost);
    engine::Log::info("show intersitial");
    if (isNewPlayer()) return;
    // A std::exception from the provider ends as a warning, so the caller's flow goes on without
    // the advert.
    try {
        if (provider_ && provider_->isReady(engine::AdFormat::Interstitial))
            provider_->show(engine::AdFormat::Interstitial, "interstitial");
        else
            load(engine::AdFormat::Interstitial);
    } catch (const std::exception& e) {
        engine::Log::warn(std::string("[PlatformAd] interstitial failed: ") + e.what());
    }
}

void platformAdHelper::onRewardVideoShowError(const std::string& errorType) {
    if (!m_adErrorHost) return;
    // Both members are emptied before the call. A callback that asks for another video stores new
    // ones, and clearing afterwards would wipe them.
    AdErrorHost errorHost = std::move(m_adErrorHost);
    m_adErrorHost = nullptr;
    m_adHost = nullptr;
    errorHost(errorType);
}

void platformAdHelper::onRwardedVideoClosed() {
    // Take the callbacks first: a callback may ask for the next video at once.
    AdHost host = std::move(m_adHost);
    AdErrorHost errorHost = std::move(m_adErrorHost);
    // Read before the reset below, and reset before the callbacks run. Success then Closed gives
    // true and runs host; Closed alone gives false and reports kErrorClosed.
    const bool finished = m_rewardVideoWatchFinished;
    m_adHost = nullptr;
    m_adErrorHost = nullptr;
    m_rewardVideoWatchFinished = false;
    if (finished) {
        if (host) host();
    } else if (errorHost) {
        errorHost(kErrorClosed);
    }
}

void platformAdHelper::onInterstitialClosed() {
    if (!m_adInterstitialHost) return;
    // Taken out before the call, so it runs once per stored request and may itself store the next
    // one.
    AdHost host = std::move(m_adInterstitialHost);
    m_adInterstitialHost = nullptr;
    host();
}

void platformAdHelper::flurryEvent(const std::string&, const std::map<std::string, std::string>*) {}
void platformAdHelper::flurryStartTimeEvent(const std::string&, const std::map<std::string, std::string>*) {}
void platformAdHelper::flurryEndTimeEvent(const std::string&, const std::map<std::string, std::string>*) {}

void platformAdHelper::PKX_showRatingDialog() {
    engine::Log::info("[PlatformAd] store rating requested; no store on this platform");
}
