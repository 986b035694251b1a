/*
 * Answers advert requests with local placeholder pages and reports each stage through emit. A
 * format must be loaded before show, and showing uses up that load. The page's callbacks then
 * report the end: a full countdown gives Success followed by Closed, an early close gives Closed
 * alone.
 */
#include "services/DesktopAdsProvider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "services/AdPlaceholderUI.h"

DesktopAdsProvider::~DesktopAdsProvider() {
    // The page must not outlive the network that answers for it.
    if (AdPlaceholderUI* p = page_.get()) engine::GameObject::Destroy(&p->gameObject());
}

bool DesktopAdsProvider::noFill() {
    const std::string v = engine::Settings::global().getString(kNoFillSetting);
    // The match is exact and case-sensitive, so "TRUE" does not turn it on.
    return v == "1" || v == "true" || v == "yes";
}

void DesktopAdsProvider::load(engine::AdFormat format) {
    if (noFill()) {
        ready_[format] = false;
        emit({engine::AdEvent::Kind::LoadFailed, format, "", "no fill"});
        return;
    }
    ready_[format] = true;
    emit({engine::AdEvent::Kind::Loaded, format, "", ""});
}

bool DesktopAdsProvider::isReady(engine::AdFormat format) const {
    auto it = ready_.find(format);
    // An open placeholder blocks both formats, even one that is already loaded.
    return it != ready_.end() && it->second && !page_.get();
}

void DesktopAdsProvider::show(engine::AdFormat format, const std::string& placement) {
    using K = engine::AdEvent::Kind;
    if (!isReady(format)) {
        emit({K::ShowFailed, format, placement, "no ad loaded"});
        return;
    }
    const bool video = format == engine::AdFormat::Rewarded;
    engine::GameObject* obj = engine::Prefab::Instantiate(video ? kVideoPrefab : kInterstitialPrefab);
    AdPlaceholderUI* page = obj ? obj->GetComponent<AdPlaceholderUI>() : nullptr;
    if (!page) {
        // The prefab was made but lacks the component, so it is removed rather than left on
        // screen.
        if (obj) engine::GameObject::Destroy(obj);
        engine::Log::error("[DesktopAds] the placeholder page could not be made");
        emit({K::ShowFailed, format, placement, "no placeholder page"});
        return;
    }
    ready_[format] = false;  // an ad shows once; the next one is loaded after it closes
    page_.set(page);
    emit({K::Shown, format, placement, ""});
    // The callbacks hold a raw this, so they check the weak handle first and do nothing once the
    // provider is gone.
    std::weak_ptr<void> alive = alive_.weak();
    page->begin(
        video ? kVideoSeconds : 0.0f,
        [this, alive, format, placement] {
            if (alive.expired()) return;
            emit({K::Success, format, placement, ""});
            emit({K::Closed, format, placement, ""});
        },
        [this, alive, format, placement] {
            if (alive.expired()) return;
            emit({K::Closed, format, placement, ""});
        });
}
