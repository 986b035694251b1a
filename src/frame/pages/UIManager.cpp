/*
 * Pages live in two maps by name: those built so far and those open now, both holding references
 * that turn null when a page is destroyed. Opening and closing calls first prune dead entries; an
 * opening then reuses the cached page and loads a new one only on a miss. Closing takes the name
 * out of the open map alone, so the next opening finds the same object again. The masked and
 * maskless routes share both maps but place, animate and hide pages differently.
 */
#include "frame/pages/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/time/Scheduler.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "frame/core/ObjRef.h"
#include "frame/pages/MaskManager.h"
#include "frame/core/ResourceManager.h"
#include "frame/core/UGUITools.h"
#include "frame/core/UIDefine.h"
#include "frame/pages/UILayer.h"

// Once an entry is dropped, the next lookup of its name misses and loads a new page. The close
// methods also rely on this: after pruning they use the page they find without a null test.
void UIManager::prune() {
    std::erase_if(mUICache, [](const auto& kv) { return !kv.second; });
    std::erase_if(mUIOPen, [](const auto& kv) { return !kv.second; });
}

// Does not prune, so it tests the reference too: an entry whose page was destroyed counts as not
// open.
bool UIManager::isOpen(const std::string& name) {
    auto it = mUIOPen.find(name);
    return it != mUIOPen.end() && it->second;
}

std::vector<std::string> UIManager::openNames() {
    prune();
    std::vector<std::string> names;
    for (const auto& [name, page] : mUIOPen)
        if (page) names.push_back(name);
    return names;
}

namespace {
// Counts the object itself plus its whole subtree, so a root with two childless children gives 3.
long treeSize(const engine::GameObject& o) {
    long n = 1;
    for (const auto& c : o.children()) n += treeSize(*c);
    return n;
}
}  // namespace

int UIManager::cachedCount() {
    prune();
    return static_cast<int>(mUICache.size());
}

long UIManager::cachedObjectCount() {
    prune();
    long n = 0;
    for (const auto& [name, page] : mUICache)
        if (page) n += treeSize(page->gameObject());
    return n;
}

bool UIManager::isCached(const std::string& name) { return cachedPage(name) != nullptr; }

// An unknown name and an entry whose page has gone both give null, so callers handle them alike.
UIBase* UIManager::cachedPage(const std::string& name) {
    auto it = mUICache.find(name);
    return it == mUICache.end() ? nullptr : it->second.get();
}

// The root is searched for by name only while the reference is empty or its object has gone. The
// result can still be null, which callers test before parking.
engine::GameObject* UIManager::mainScene() {
    if (!mMainScene) mMainScene.set(engine::SceneManager::get().Find("PopTopUI"));
    return mMainScene.get();
}

// Touches neither map; the caller registers the page under its name.
UIBase* UIManager::LoadUI(const std::string& name) {
    engine::GameObject* obj = ResourceManager::_Instance().LoadGameObjet(UIDefine::UIPath + name);
    if (!obj) return nullptr;
    auto* page = obj->GetComponent<UIBase>();
    if (!page) {
        engine::Log::warn("请检查是否挂载脚本");  // "check that the page script is attached"
        // The instance already exists here, so it is destroyed rather than left behind with no
        // page to manage it.
        engine::GameObject::Destroy(obj);
        return nullptr;
    }
    return page;
}

// Opening a page that is already open takes the cached branch as well. Only that branch calls
// refreshOpenPage, after Show; a newly loaded page gets Show alone. The mask is filed under the
// page name, which CloseUI later uses to remove it.
UIBase* UIManager::OpenUI(const std::string& name, int /*maskId*/) {
    prune();
    if (UIBase* page = cachedPage(name)) {
        mUIOPen[name].set(page);
        UILayer::_Instance().SetLayer(page);
        if (page->mUIType == UIType::Pop) MaskManager::_Instance().SetMaskV2(name, page);
        page->Show();
        page->refreshOpenPage();
        return page;
    }
    UIBase* page = LoadUI(name);
    if (!page) return nullptr;
    mUICache[name].set(page);
    mUIOPen[name].set(page);
    UILayer::_Instance().SetLayer(page);
    if (page->mUIType == UIType::Pop) MaskManager::_Instance().SetMaskV2(name, page);
    page->Show();
    return page;
}

// A page already in the cache is returned untouched, whether it is open or hidden.
UIBase* UIManager::PrepareUI(const std::string& name) {
    prune();
    if (UIBase* page = cachedPage(name)) return page;
    UIBase* page = LoadUI(name);
    if (!page) return nullptr;
    mUICache[name].set(page);
    UILayer::_Instance().SetLayer(page);
    // Live for two frames, drawn all but invisibly and never hit: its rows are made and
    // laid out, its pictures read and its texts measured, then it waits hidden.
    engine::GameObject& obj = page->gameObject();
    auto* group = obj.GetComponent<engine::CanvasGroup>();
    const bool ownGroup = group == nullptr;
    if (ownGroup) group = obj.AddComponent<engine::CanvasGroup>();
    // Both values are read before they are overwritten, so the delayed task can put them back.
    const float alpha = group->alpha();
    const bool blocks = group->blocksRaycasts();
    group->setAlpha(0.002f);
    group->setBlocksRaycasts(false);
    page->Show();
    ObjRef<UIBase> ref(page);
    // The task keeps a reference instead of the raw pointer, because the page may be destroyed
    // during the delay. The saved group state is captured by value, since this call has returned
    // by then.
    engine::Scheduler::main().delay(
        0.03f,
        [this, ref, name, ownGroup, alpha, blocks] {
            UIBase* p = ref.get();
            if (!p) return;
            if (auto* g = p->gameObject().GetComponent<engine::CanvasGroup>()) {
                // A group added above is removed again; one the page brought along gets its former
                // alpha and raycast setting back.
                if (ownGroup) {
                    engine::GameObject::Destroy(g);
                } else {
                    g->setAlpha(alpha);
                    g->setBlocksRaycasts(blocks);
                }
            }
            // If the page was really opened during the delay, it is in the open map and must stay
            // visible.
            if (!isOpen(name)) p->Hide();
        },
        engine::TaskOwner(&page->gameObject()));
    return page;
}

UIBase* UIManager::OpenUIWithoutMask(const std::string& name, engine::GameObject* parent) {
    prune();
    UIBase* page = cachedPage(name);
    // Noted before loading, because afterwards a reused page and a new one look the same, and only
    // a reused one is refreshed.
    const bool cached = page != nullptr;
    if (!page) {
        page = LoadUI(name);
        if (!page) return nullptr;
        mUICache[name].set(page);
    }
    mUIOPen[name].set(page);
    engine::GameObject* obj = &page->gameObject();
    // With a null parent the page stays under its present one.
    if (parent) obj->SetParent(parent, false);
    UGUITools::InitTransform(&obj->transform());
    page->Show();
    if (cached) page->refreshOpenPage();
    if (page->popShow) UILayer::popIn(obj);
    return page;
}

void UIManager::CloseUI(const std::string& name) {
    prune();
    auto it = mUIOPen.find(name);
    if (it == mUIOPen.end()) {
        engine::Log::info("该UI未打开" + name);  // "this page is not open"
        return;
    }
    // The pointer is taken before the erase, which invalidates the iterator. The name is thus
    // already closed when Hide runs, while the cache still holds the page.
    UIBase* page = it->second.get();
    mUIOPen.erase(it);
    page->Hide();
    MaskManager::_Instance().RemoveMaskV2(name);
}

void UIManager::CloseUIWithoutMask(const std::string& name) {
    prune();
    auto it = mUIOPen.find(name);
    if (it == mUIOPen.end()) {
        engine::Log::info("该UI未打开");  // "this page is not open"
        return;
    }
    UIBase* page = it->second.get();
    mainScene();  // looked up now, while the scene is as the page left it
    // Runs either at once or when the tween completes, so it holds a reference and gives up if the
    // page has gone by then.
    auto finish = [this, name, ref = ObjRef<UIBase>(page)] {
        UIBase* p = ref.get();
        if (!p) return;
        p->Hide();
        if (engine::GameObject* parking = mainScene()) p->gameObject().SetParent(parking, false);
        // Searched for again because the map may have changed during the tween. The entry is
        // erased only if it still refers to this page.
        auto open = mUIOPen.find(name);
        if (open != mUIOPen.end() && open->second.get() == p) mUIOPen.erase(open);
    };
    if (!page->popShow) {
        finish();
        return;
    }
    // Until the 0.35 s shrink completes, the page stays in the open map and isOpen still returns
    // true for it.
    engine::DOScale(page->gameObject().transform(), glm::vec3(0.01f, 0.01f, 1.0f), 0.35f)
        .SetEase(engine::Ease::OutSine)
        .OnComplete(finish);
}

void UIManager::UnblindUIImmedialy(const std::string& name) {
    prune();
    auto it = mUIOPen.find(name);
    if (it == mUIOPen.end()) {
        engine::Log::info("该UI未打开");  // "this page is not open"
        return;
    }
    if (engine::GameObject* park = mainScene()) it->second->gameObject().SetParent(park, false);
}
