#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/AdsProvider.h"
#include "engine/time/Scheduler.h"

// A direct adapter for one ad network, loading one rewarded ad and one interstitial
// by unit id (settings "ad_rewarded_unit" and "ad_interstitial_unit"). A failed load
// is retried after 3 s; a closed ad is replaced by a fresh load. The game shows its
// adverts through platformAdHelper; this adapter stands ready beside it.
class GoogleAdHelper : public engine::Component {
    ZORV_COMPONENT(GoogleAdHelper)
public:
    using ProviderFactory = std::function<std::unique_ptr<engine::AdsProvider>()>;
    using Callback = std::function<void()>;
    using ErrorCallback = std::function<void(const std::string&)>;
    static constexpr float kRetryDelay = 3.0f;

    GoogleAdHelper() = default;
    GoogleAdHelper(const GoogleAdHelper& o) : Component(o) {}
    ~GoogleAdHelper() override;

    // The network the next adapter starts with; unset means the desktop placeholder network.
    static void setProviderFactory(ProviderFactory factory);
    static GoogleAdHelper* instance;

    void Awake() override;
    void OnDestroy() override;

    static bool isRewardVideoLoaded();
    static void showRewardVideo(Callback onComplete = {}, ErrorCallback onError = {});
    static bool isIntersitialAdLoaded();
    static void showIntersitialAd(ErrorCallback onLoadError = {});
    static void getRewardVideo();

    engine::AdsProvider* provider() const { return provider_.get(); }
    bool rewardLoading() const { return rewardLoading_; }

private:
    void onAdEvent(const engine::AdEvent& e);
    void requestRewarded();
    void requestInterstitial();

    std::unique_ptr<engine::AdsProvider> provider_;
    bool rewardLoading_ = false;
    bool interstitialLoading_ = false;
    bool rewardEarned_ = false;
    Callback onComplete_;
    ErrorCallback onError_;
    ErrorCallback onInterstitialError_;
};
