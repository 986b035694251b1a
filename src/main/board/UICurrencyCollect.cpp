/*
 * Plays a burst of icons that pop out of one point, scatter and fly to a target while they fade.
 * burst() clones the template under a temporary holder, gives each clone its own random delay and
 * sets a last timer that destroys the holder. isPlayingV2 stays set until that timer runs, so
 * bursts do not overlap. The starting point is the one given to setStartPos or, without one, the
 * component's own position.
 */
#include "main/board/UICurrencyCollect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/RefVisitor.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"
#include "frame/core/ZorvUtils.h"

ZORV_REGISTER_COMPONENT(UICurrencyCollect)

using engine::Ease;
using engine::GameObject;

void UICurrencyCollect::readFields(const engine::FieldReader& r) {
    r.get("maxIcon", maxIcon);
    r.get("minIcon", minIcon);
    r.get("maxCurrency", maxCurrency);
    r.get("range", range);
    r.get("timeToBoom", timeToBoom);
    r.get("timeToCollect", timeToCollect);
}

void UICurrencyCollect::visitRefs(engine::RefVisitor& v) {
    v.ref("iconTemplate", iconTemplate);
    v.ref("dollarDst", dollarDst);
}

void UICurrencyCollect::Start() {
    if (!startKnown_) setStartPos(transform().position());
    if (iconTemplate) iconTemplate->gameObject().SetActive(false);
}

void UICurrencyCollect::OnDestroy() { engine::Scheduler::main().cancelAll(this); }

int UICurrencyCollect::iconCount(int maxIcon, int minIcon, int maxCurrency) {
    // The integer division comes first: limits of 10 and 5 with a maxCurrency of 4 give 50, cut to
    // 10, while a maxCurrency of 25 gives 0, raised to 5. The inner min keeps clamp's bounds in
    // order if minIcon exceeds maxIcon.
    const int n = maxCurrency == 0 ? 0 : (20 / maxCurrency) * maxIcon;
    return std::clamp(n, std::min(minIcon, maxIcon), maxIcon);
}

void UICurrencyCollect::burst() {
    gameObject().SetAsLastSibling();
    if (isPlayingV2 || !iconTemplate) return;
    if (!startKnown_) setStartPos(transform().position());
    isPlayingV2 = true;
    GameObject* holder = GameObject::CreateUI("parentOfCurrency", &gameObject());
    holder->transform().setPosition(_startPos);
    holder->transform().setLocalScale({1, 1, 1});
    parentOfCurrency = holder;

    const int count = iconCount(maxIcon, minIcon, maxCurrency);
    float longest = 0;
    const glm::vec3 dst = dollarDst ? dollarDst->transform().position() : _startPos;
    for (int i = 0; i < count; ++i) {
        GameObject* icon = GameObject::Instantiate(iconTemplate->gameObject(), holder, false);
        icon->SetActive(true);
        icon->transform().setLocalPosition({0, 0, 0});
        icon->transform().setLocalScale({0.01f, 0.01f, 1});
        // A uniform point inside the circle.
        const float a = ZorvUtils::Random() * 6.2831853f;
        // Without the square root the icons would crowd the middle; a random 0.25 lands at half
        // the range.
        const float d = range * std::sqrt(ZorvUtils::Random());
        const glm::vec3 scatter{d * std::cos(a), d * std::sin(a), 0};
        const float delay = 0.3f * ZorvUtils::Random();
        longest = std::max(longest, delay);
        auto* img = icon->GetComponent<engine::Image>();
        const float boom = timeToBoom, collect = timeToCollect;
        engine::Scheduler::main().delay(delay, [icon, img, scatter, dst, boom, collect] {
            engine::DOScale(icon->transform(), 1.0f, boom).SetEase(Ease::OutBack);
            engine::DOLocalMove(icon->transform(), scatter, boom).SetEase(Ease::OutBack).OnComplete([icon, img, dst, collect] {
                engine::DOMove(icon->transform(), dst, collect).SetEase(Ease::InSine).OnComplete([icon] { icon->SetActive(false); });
                if (img) engine::DOFade(*img, 0.3f, collect).SetEase(Ease::InSine);
            });
        }, icon);
    }
    // Waits for the latest icon to arrive, at most 0.3 + 0.4 + 0.6 + 0.02 = 1.32 s with the
    // default times. Destroying the holder sooner would remove icons in mid-flight.
    engine::Scheduler::main().delay(longest + timeToBoom + timeToCollect + 0.02f, [this, holder] {
        GameObject::Destroy(holder);
        if (parentOfCurrency == holder) parentOfCurrency = nullptr;
        isPlayingV2 = false;
    }, this);
}
