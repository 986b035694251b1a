/*
 * Hangs a page under the scene root that matches its mUIType and starts its opening animation.
 * SetLayer picks the root, placeUnder does the reparenting, and the roots are looked up by name
 * and remembered through root. A page of type None stays where it is.
 */
#include "frame/pages/UILayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "frame/core/UGUITools.h"
#include "frame/pages/UIBase.h"

engine::GameObject* UILayer::root(ObjRef<engine::GameObject>& slot, const char* name) {
    // Searches again only while the slot is empty or its object is gone, so a missing root can
    // still be picked up later.
    if (!slot) slot.set(engine::SceneManager::get().Find(name));
    return slot.get();
}

engine::GameObject* UILayer::FixedUI() { return root(mFixedUI, "FixedUI"); }
engine::GameObject* UILayer::NormalUI() { return root(mNormalUI, "NormalUI"); }
engine::GameObject* UILayer::PopUI() { return root(mPopUI, "PopUI"); }
engine::GameObject* UILayer::PopTopUI() { return root(mPopTopUI, "PopTopUI"); }

void UILayer::placeUnder(engine::GameObject* obj, engine::GameObject* parent) {
    // Without a layer root the page keeps its present parent and transform.
    if (!obj || !parent) return;
    obj->SetParent(parent, false);
    UGUITools::InitTransform(&obj->transform());
}

void UILayer::popIn(engine::GameObject* obj) {
    if (!obj) return;
    obj->transform().setLocalScale(0.1f);
    // Out-back runs slightly past full size before settling at 1.
    engine::DOScale(obj->transform(), 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
}

void UILayer::SetLayer(UIBase* ui) {
    if (!ui) return;
    engine::GameObject* page = &ui->gameObject();
    switch (ui->mUIType) {
        case UIType::Fixed: placeUnder(page, FixedUI()); break;
        case UIType::Normal: {
            engine::GameObject* layer = NormalUI();
            placeUnder(page, layer);
            auto* rt = page->rectTransform();
            auto* lrt = layer ? layer->rectTransform() : nullptr;
            if (rt && lrt) {
                // Same rectangle size as the layer root, whatever the page's anchors.
                const glm::vec2 anchorSpan = rt->anchorMax() - rt->anchorMin();
                // A size delta is the size beyond what the anchors span, so that span is
                // subtracted. In a 720 x 1280 layer, fully stretched anchors give 0 x 0 and point
                // anchors give 720 x 1280.
                rt->setSizeDelta(lrt->rect().size() - anchorSpan * lrt->rect().size());
            }
            break;
        }
        case UIType::Pop:
            placeUnder(page, PopUI());
            // popShow only matters for Pop; PopTop pages animate regardless of it.
            if (ui->popShow) popIn(page);
            break;
        case UIType::PopTop:
            placeUnder(page, PopTopUI());
            popIn(page);
            break;
        case UIType::None: break;
    }
}
