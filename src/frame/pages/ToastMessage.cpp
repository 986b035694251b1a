#include "frame/pages/ToastMessage.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RefVisitor.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "frame/text/GameText.h"
#include "frame/core/ObjRef.h"
#include "frame/core/ResourceManager.h"
#include "frame/core/UIDefine.h"

ZORV_REGISTER_COMPONENT(ToastMessage)

namespace {
size_t codePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

void ToastMessage::visitRefs(engine::RefVisitor& v) {
    v.ref("txtChat", txtChat);
    v.ref("bg", bg);
}

void ToastMessage::Awake() {
    if (!txtChat) {
        if (auto* t = gameObject().Find("txtChat")) txtChat = t->GetComponent<engine::Text>();
    }
    if (!bg) bg = gameObject().Find("bg");
}

float ToastMessage::stayTime(const std::string& txt, bool longTime) {
    // 0.1 s (0.2 s long) per character, a quarter of that in English.
    const float perChar = (longTime ? 0.2f : 0.1f) / 4.0f;
    return static_cast<float>(codePoints(txt)) * perChar;
}

ToastMessage* ToastMessage::makeUnder(engine::GameObject* parent) {
    if (!parent) return nullptr;
    engine::GameObject* obj = ResourceManager::_Instance().LoadGameObjet(UIDefine::UIPath + "ToastMessage", parent);
    if (!obj) return nullptr;
    auto* toast = obj->GetComponent<ToastMessage>();
    if (!toast) engine::GameObject::Destroy(obj);
    return toast;
}

ToastMessage* ToastMessage::showToast(const std::string& txt, bool longTime) {
    if (engine::SceneManager::get().Find("LevelCanvas")) return showLevelToast(txt, longTime, 0);
    engine::GameObject* layer = engine::SceneManager::get().Find("ToastPopUI");
    engine::GameObject* canvas = nullptr;
    if (layer) {
        auto* c = layer->GetComponentInChildren<engine::Canvas>();
        canvas = c ? &c->gameObject() : layer;
    }
    ToastMessage* toast = makeUnder(canvas);
    if (toast) toast->showToastMsg(txt, longTime, 0);
    return toast;
}

ToastMessage* ToastMessage::showToastKey(const std::string& key, bool longTime) {
    return showToast(GameText::getText(key), longTime);
}

ToastMessage* ToastMessage::showLevelToast(const std::string& txt, bool longTime, float upOffset) {
    ToastMessage* toast = makeUnder(engine::SceneManager::get().Find("LevelCanvas"));
    if (toast) toast->showToastMsg(txt, longTime, upOffset);
    return toast;
}

void ToastMessage::fitToText() {
    if (!txtChat || !bg) return;
    auto* textRect = txtChat->gameObject().rectTransform();
    auto* bgRect = bg->rectTransform();
    if (!textRect || !bgRect) return;
    txtChat->setWrap(false);
    const float w = txtChat->preferredWidth();
    if (w < kWrapWidth) {
        // Narrow: the container fits the text.
        textRect->setSizeDelta(w, txtChat->preferredHeight());
        bgRect->setSizeDelta(w + 2 * kPadX, txtChat->preferredHeight() + 2 * kPadTop);
        return;
    }
    txtChat->setWrap(true);
    textRect->setSizeDelta(kWrapWidth - 2 * kPadX, 0);
    const float h = txtChat->preferredHeight();
    textRect->setSizeDelta(kWrapWidth - 2 * kPadX, h);
    bgRect->setSizeDelta(kWrapWidth, h + 2 * kPadTop);
}

void ToastMessage::showToastMsg(const std::string& txt, bool longTime, float upOffset) {
    if (txtChat) txtChat->setText(txt);
    fitToText();
    engine::Transform& t = gameObject().transform();
    auto* group = gameObject().GetComponent<engine::CanvasGroup>();
    if (!group) group = gameObject().AddComponent<engine::CanvasGroup>();
    group->setBlocksRaycasts(false);
    t.setLocalScale(0.01f);
    t.setLocalPosition(0, upOffset - 100.0f, 0);
    group->setAlpha(0);

    const float stay = stayTime(txt, longTime);
    const float outAt = 0.3f + stay;
    engine::DOLocalMoveY(t, upOffset, 0.3f).SetEase(engine::Ease::OutSine);
    engine::DOScale(t, 1.0f, 0.3f).SetEase(engine::Ease::OutSine);
    auto fade = [group](float to, float d) {
        return engine::To<float>([group] { return group->alpha(); }, [group](float a) { group->setAlpha(a); }, to, d)
            .SetTarget(group)
            .SetOwner(group->lifetime());
    };
    fade(1.0f, 0.3f).SetEase(engine::Ease::OutSine);
    engine::DOLocalMoveY(t, upOffset + 30.0f, 0.85f).SetDelay(outAt).SetEase(engine::Ease::InSine);
    ObjRef<engine::GameObject> self(&gameObject());
    fade(0.0f, 0.85f).SetDelay(outAt).SetEase(engine::Ease::InSine).OnComplete([self] {
        engine::GameObject::Destroy(self.get());
    });
}
