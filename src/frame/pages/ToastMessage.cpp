/*
 * Builds a toast from its template, sizes it to its text and runs its whole life on tweens, ending
 * with its own destruction. Showing one goes through makeUnder and then showToastMsg, which fits
 * the background and starts the tweens. On the ToastPopUI route moveClearOfFigures follows and may
 * replace the movement, relying on the size and on the leaving time that showToastMsg has just
 * set. Toasts over LevelCanvas skip that last step.
 */
#include "frame/pages/ToastMessage.h"

#include <algorithm>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/RefVisitor.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "frame/text/GameText.h"
#include "frame/core/ObjRef.h"
#include "frame/core/ResourceManager.h"
#include "frame/core/UIDefine.h"

ZORV_REGISTER_COMPONENT(ToastMessage)

namespace {
// Counts UTF-8 characters by skipping continuation bytes (binary 10xxxxxx). "é5" is three bytes
// but counts as 2, so accented text does not stay longer than plain text.
size_t codePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

struct Box {
    float x0, y0, x1, y1;  // world units, y up
    // The comparisons are strict, so boxes that merely share an edge do not overlap.
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Takes the extremes of all four corners rather than two opposite ones, so the box also encloses a
// rotated or mirrored rectangle.
Box worldBox(const engine::RectTransform& rt) {
    glm::vec3 c[4];
    rt.GetWorldCorners(c);
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const auto& p : c) {
        b.x0 = std::min(b.x0, p.x), b.x1 = std::max(b.x1, p.x);
        b.y0 = std::min(b.y0, p.y), b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

bool hasDigit(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// Every figure on screen outside the toast layer: money, gems, prices, counts.
void collectFigures(const engine::GameObject& o, const engine::GameObject* skip, std::vector<Box>& out) {
    // Returning here drops the whole subtree, so nothing below the toast layer or below an
    // inactive object is collected.
    if (&o == skip || !o.activeInHierarchy()) return;
    // Text with a colour alpha of 0.3 or less counts as unseen. The box is the text's rectangle,
    // which can be larger than the drawn digits.
    if (const auto* t = o.GetComponent<engine::Text>(); t && t->color().a > 0.3f && hasDigit(t->text()))
        if (const auto* rt = o.rectTransform()) out.push_back(worldBox(*rt));
    for (const auto& c : o.children()) collectFigures(*c, skip, out);
}
}  // namespace

void ToastMessage::visitRefs(engine::RefVisitor& v) {
    v.ref("txtChat", txtChat);
    v.ref("bg", bg);
}

void ToastMessage::Awake() {
    // The lookups by name only fill references that are still unset. If either stays null,
    // fitToText leaves the sizes alone, and without bg the toast is not moved either.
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

// Returns null when the parent is missing, the template does not load, or it has no ToastMessage.
// In the last case the loaded object is destroyed so that it does not stay on screen. Callers must
// expect null.
ToastMessage* ToastMessage::makeUnder(engine::GameObject* parent) {
    if (!parent) return nullptr;
    engine::GameObject* obj = ResourceManager::_Instance().LoadGameObjet(UIDefine::UIPath + "ToastMessage", parent);
    if (!obj) return nullptr;
    auto* toast = obj->GetComponent<ToastMessage>();
    if (!toast) engine::GameObject::Destroy(obj);
    return toast;
}

ToastMessage* ToastMessage::showToast(const std::string& txt, bool longTime) {
    // A level on screen takes precedence, and its toasts keep their place whatever figures they
    // cover.
    if (engine::SceneManager::get().Find("LevelCanvas")) return showLevelToast(txt, longTime, 0);
    engine::GameObject* layer = engine::SceneManager::get().Find("ToastPopUI");
    engine::GameObject* canvas = nullptr;
    if (layer) {
        auto* c = layer->GetComponentInChildren<engine::Canvas>();
        // The toast goes under the first canvas inside the layer, or under the layer itself when
        // it has none.
        canvas = c ? &c->gameObject() : layer;
    }
    ToastMessage* toast = makeUnder(canvas);
    if (toast) {
        toast->showToastMsg(txt, longTime, 0);
        // Must come after showToastMsg, which sizes bg, sets outAt_ and starts the tweens that
        // this call may replace.
        toast->moveClearOfFigures(layer);
    }
    return toast;
}

// A toast in the middle of the screen may land on the very money or price it speaks of
// (a page's reward figure, a store row's price): it moves up or down, in steps of its own
// height, to the nearest place where it covers no figure, staying on screen.
void ToastMessage::moveClearOfFigures(const engine::GameObject* layer) {
    if (!bg || !bg->rectTransform()) return;
    std::vector<Box> figures;
    for (engine::Canvas* c : engine::Canvas::ordered())
        if (c->isRootCanvas()) collectFigures(c->gameObject(), layer, figures);
    engine::Transform& t = gameObject().transform();
    const glm::vec3 scale = t.localScale();
    // showToastMsg has just shrunk the toast to 0.01, so the background is measured at full scale
    // and the small scale is put back for the pop-up.
    t.setLocalScale(1.0f);
    const Box at = worldBox(*bg->rectTransform());
    t.setLocalScale(scale);
    const float h = at.y1 - at.y0;
    const glm::vec2 screen = engine::UI::screenSize();
    // Dividing the toast's own scale out of its total scale leaves that of its parents. With
    // parents scaled by 2, a shift of 76 world units becomes 38 local ones. The floors of 0.001
    // prevent a division by zero.
    const float localPerWorld = 1.0f / std::max(1e-3f, t.lossyScale().y / std::max(1e-3f, scale.y));
    for (int step = 0; step <= 8; ++step) {
        // Tries 0, then one step up, one down, two up, two down, as far as four each way. With a
        // background 60 high a step is 76, giving 0, 76, -76, 152, -152 up to -304. The first
        // candidate that passes wins; if none does, the toast keeps its original movement.
        const float dy = (step % 2 ? 1.0f : -1.0f) * float((step + 1) / 2) * (h + 16.0f);
        // The toast rises 30 units as it fades: keep that clear too.
        const Box b{at.x0, at.y0 + dy, at.x1, at.y1 + dy + 30.0f};
        if (b.y0 < 8.0f || b.y1 > screen.y - 150.0f) continue;  // not under the top bar
        if (std::any_of(figures.begin(), figures.end(), [&](const Box& f) { return f.overlaps(b); })) continue;
        if (dy != 0.0f) {
            const float off = dy * localPerWorld;
            // This also stops the scaling started by showToastMsg, so the pop-up is started again
            // here along with both moves. The alpha fade targets the CanvasGroup and runs on, and
            // the delay of outAt_ keeps the new rise in step with it.
            engine::DOKill(&t);
            t.setLocalPosition(0, off - 100.0f, 0);
            engine::DOLocalMoveY(t, off, 0.3f).SetEase(engine::Ease::OutSine);
            engine::DOScale(t, 1.0f, 0.3f).SetEase(engine::Ease::OutSine);
            engine::DOLocalMoveY(t, off + 30.0f, 0.85f).SetDelay(outAt_).SetEase(engine::Ease::InSine);
        }
        return;
    }
}

ToastMessage* ToastMessage::showToastKey(const std::string& key, bool longTime) {
    return showToast(GameText::getText(key), longTime);
}

ToastMessage* ToastMessage::showLevelToast(const std::string& txt, bool longTime, float upOffset) {
    ToastMessage* toast = makeUnder(engine::SceneManager::get().Find("LevelCanvas"));
    if (toast) toast->showToastMsg(txt, longTime, upOffset);
    return toast;
}

// Sizes the text and its background. Wrapping is switched off first so that preferredWidth gives
// the unwrapped width. A text 300 wide gets a background of 300 + 2 * 28 = 356.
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
    // The width has to be set before the height is asked for, because the number of wrapped lines
    // depends on it. The text gets 500 - 2 * 28 = 444.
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
    // The toast lets touches through to whatever lies beneath it.
    group->setBlocksRaycasts(false);
    t.setLocalScale(0.01f);
    t.setLocalPosition(0, upOffset - 100.0f, 0);
    group->setAlpha(0);

    // Entry takes 0.3 s, then the stay, then 0.85 s to leave. A short toast of 20 characters stays
    // 0.5 s, starts to leave at 0.8 s and is destroyed at 1.65 s.
    const float stay = stayTime(txt, longTime);
    const float outAt = 0.3f + stay;
    outAt_ = outAt;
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
