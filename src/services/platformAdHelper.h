#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/AdsProvider.h"
#include "engine/time/Scheduler.h"

// The one door to advertising: rewarded videos that pay when watched to the end and
// interstitials at a few exits. It turns the ad network's events into exactly one
// success or one error callback per request. Players who count as new never see an
// advert: their rewarded requests succeed at once and their interstitials are skipped.
class platformAdHelper : public engine::Component {
    ZORV_COMPONENT(platformAdHelper)
public:
    using ProviderFactory = std::function<std::unique_ptr<engine::AdsProvider>()>;
    using AdHost = std::function<void()>;
    using AdErrorHost = std::function<void(const std::string& errorType)>;

    static constexpr const char* kErrorNoAd = "errorNoAd";
    static constexpr const char* kErrorClosed = "errorClosed";
    // Seconds before another load after a failed one.
    static constexpr float kReloadDelay = 10.0f;

    platformAdHelper() = default;
    platformAdHelper(const platformAdHelper& o) : Component(o) {}
    ~platformAdHelper() override;

    // The network the next facade starts with; unset means the desktop placeholder network.
    static void setProviderFactory(ProviderFactory factory);
    // Whether the player counts as new (the game host's answer).
    static bool isNewPlayer();

    static platformAdHelper* instance;

    void Awake() override;
    void OnDestroy() override;

    static void showRewardVideo(AdHost host, AdErrorHost errorHost, bool fake = false);
    static bool isRewardVideoLoaded();
    static void getRewardVideo();
    static void showIntersitialAd(AdHost adHost);

    // Entry for the network's platform side: a rewarded video has loaded.
    void onRewardVideoLoaded();
    void onRewardVideoShowError(const std::string& errorType);
    void onRwardedVideoClosed();
    void onInterstitialClosed();

    // Platform hooks this game leaves without effect.
    static void flurryEvent(const std::string& name, const std::map<std::string, std::string>* param);
    static void flurryStartTimeEvent(const std::string& name, const std::map<std::string, std::string>* param);
    static void flurryEndTimeEvent(const std::string& name, const std::map<std::string, std::string>* param);
    static void showLeaderboard() {}
    static void reportShowLeaderboard() {}
    static void reportLeaderboardScore(int) {}
    static void PKX_levelStart(int) {}
    static void PKX_levelFail(int, int) {}
    static void PKX_levelComplete(int, int) {}
    static void PKX_highestLevel(int) {}
    static void PKX_highestScore(int) {}
    static void PKX_ReportRelive() {}
    // The desktop build has no store to rate in: the request is only logged.
    static void PKX_showRatingDialog();
    static void initAd() {}
    static void tryReloadAd() {}
    static void LoadExpressRewardAd() {}
    static void ShowExpressRewardAd() {}
    static void onSDKInitComplete() {}

    engine::AdsProvider* provider() const { return provider_.get(); }
    bool sdkReady() const { return sdkReady_; }
    bool hasPendingReward() const { return static_cast<bool>(m_adHost) || static_cast<bool>(m_adErrorHost); }

    bool m_rewardVideoLoaded = false;
    bool m_rewardVideoWatchFinished = false;
    AdHost m_adHost;
    AdErrorHost m_adErrorHost;
    AdHost m_adInterstitialHost;
    int AdType = 1;

private:
    void onAdEvent(const engine::AdEvent& e);
    void onRewardedEvent(const engine::AdEvent& e);
    void onInterstitialEvent(const engine::AdEvent& e);
    void load(engine::AdFormat format);
    void reloadLater(engine::AdFormat format);
    void showRewardVideoInline(AdHost host, AdErrorHost errorHost, bool fake);
    void showIntersitialInline(AdHost adHost);

    std::unique_ptr<engine::AdsProvider> provider_;
    bool sdkReady_ = false;
    std::map<engine::AdFormat, engine::TaskHandle> reloads_;
};
