/*
 * Puts a dimming mask directly behind a page and takes it away again, with one mask object kept
 * per page name. SetMaskV2 loads the mask or reuses it, then sizes and orders it against the page.
 * RemoveMaskV2 fades it and leaves it inactive in the cache for the next opening. Both drive the
 * alpha through fade, so one tween at a time owns it.
 */
#include "frame/pages/MaskManager.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "frame/core/ResourceManager.h"
#include "frame/core/UGUITools.h"
#include "frame/pages/UIBase.h"
#include "frame/core/UIDefine.h"
#include "frame/pages/UIHelper.h"

namespace {

engine::CanvasGroup* groupOf(engine::GameObject* mask) {
    auto* g = mask->GetComponent<engine::CanvasGroup>();
    return g ? g : mask->AddComponent<engine::CanvasGroup>();
}

// Kills the tween still running on the group first, so a fade in and a fade out never pull the
// alpha both ways.
engine::Tween fade(engine::GameObject* mask, float to, float duration) {
    engine::CanvasGroup* g = groupOf(mask);
    engine::DOKill(g);
    return engine::To<float>([g] { return g->alpha(); }, [g](float a) { g->setAlpha(a); }, to, duration)
        .SetTarget(g)
        .SetOwner(g->lifetime());
}

}  // namespace

engine::GameObject* MaskManager::maskOf(const std::string& uiName) {
    auto it = mMaskCache.find(uiName);
    return it == mMaskCache.end() ? nullptr : it->second.get();
}

void MaskManager::SetMaskV2(const std::string& uiName, UIBase* uiBase) {
    if (!uiBase) return;
    engine::GameObject* mask = maskOf(uiName);
    if (!mask) {
        mask = ResourceManager::_Instance().LoadGameObjet(UIDefine::UIPath + "commonMask");
        if (!mask) return;
        mMaskCache[uiName].set(mask);
    }
    mask->SetActive(true);
    groupOf(mask)->setAlpha(0);
    fade(mask, kMaskAlpha, 0.5f).SetEase(engine::Ease::OutSine);

    engine::GameObject* page = &uiBase->gameObject();
    engine::GameObject* parent = page->parent();
    if (parent) mask->SetParent(parent, false);
    UGUITools::InitTransform(&mask->transform());
    // Stretched over the whole parent; a negative top offset lowers the upper edge, so WeaponStore
    // leaves a strip of 80 or 140 units undimmed.
    if (auto* rt = mask->rectTransform()) {
        rt->setAnchors({0, 0}, {1, 1});
        rt->setOffsetMin({0, 0});
        float top = 0;
        if (uiName == "WeaponStore") top = UIHelper::isNotchScreen() ? -140.0f : -80.0f;
        rt->setOffsetMax({0, top});
    }
    // The order matters: the page goes last after the mask, which leaves the mask just below it
    // and above the other siblings.
    mask->SetAsLastSibling();
    page->SetAsLastSibling();
}

void MaskManager::RemoveMaskV2(const std::string& uiName) {
    engine::GameObject* mask = maskOf(uiName);
    if (!mask || !mask->activeSelf()) return;
    // The mask may be destroyed during the 0.3 s, so the callback holds a reference it can test.
    ObjRef<engine::GameObject> ref(mask);
    fade(mask, 0.0f, 0.3f).SetEase(engine::Ease::InSine).OnComplete([ref] {
        if (auto* m = ref.get()) m->SetActive(false);
    });
}
