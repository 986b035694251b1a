#pragma once
#include <map>
#include <string>

#include "engine/core/Lifetime.h"
#include "engine/platform/AdsProvider.h"
#include "frame/core/ObjRef.h"

namespace engine {
class GameObject;
}
class AdPlaceholderUI;

// The desktop build's ad network: a clearly labelled placeholder "video" over the
// game that pays after a short countdown and can be closed early, and a placeholder
// interstitial that can be closed at once. The setting "ad_no_fill" (1/true) makes
// it report no fill, so the no-video paths can be seen and tested.
class DesktopAdsProvider : public engine::AdsProvider {
public:
    static constexpr const char* kNoFillSetting = "ad_no_fill";
    static constexpr float kVideoSeconds = 5.0f;
    static constexpr const char* kVideoPrefab = "UI/AdPlaceholderVideo";
    static constexpr const char* kInterstitialPrefab = "UI/AdPlaceholderInterstitial";

    using AdsProvider::AdsProvider;
    ~DesktopAdsProvider() override;

    void load(engine::AdFormat format) override;
    bool isReady(engine::AdFormat format) const override;
    void show(engine::AdFormat format, const std::string& placement) override;

    static bool noFill();
    // The placeholder on screen, or null.
    AdPlaceholderUI* openPage() const { return page_.get(); }

private:
    std::map<engine::AdFormat, bool> ready_;
    ObjRef<AdPlaceholderUI> page_;
    engine::Lifetime alive_;
};
