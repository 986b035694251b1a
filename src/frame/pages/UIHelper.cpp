/*
 * Collects stateless helpers for pages, apart from mainCamera, which remembers the object it
 * found. The screen shape tests both build on screenSize, and the coordinate conversions come down
 * to the parent's transform, since screen and UI world points are the same here.
 */
#include "frame/pages/UIHelper.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Text.h"
#include "engine/core/SceneManager.h"
#include "frame/text/GameText.h"
#include "frame/core/ObjRef.h"
#include "frame/core/ResourceManager.h"
#include "frame/core/UGUITools.h"
#include "frame/pages/UILayer.h"

std::pair<int, int> UIHelper::screenSize() {
    if (engine::Renderer* r = engine::Renderer::current()) {
        auto s = r->screenSize();
        // A size with a zero side is refused, because the shape tests divide by the width.
        if (s.first > 0 && s.second > 0) return s;
    }
    return {engine::Renderer::kCanvasWidth, engine::Renderer::kCanvasHeight};
}

bool UIHelper::isNotchScreen() {
    auto [w, h] = screenSize();
    // Exactly 2.0 does not count: 1080 x 2160 is no notch screen, 1080 x 2340 (about 2.17) is.
    return static_cast<float>(h) / static_cast<float>(w) > 2.0f;
}

bool UIHelper::isFatScreen() {
    auto [w, h] = screenSize();
    // The limit lies just below 16:9, so 720 x 1280 (about 1.778) is not fat, while 768 x 1024
    // (about 1.33) is.
    return static_cast<float>(h) / static_cast<float>(w) < 1.775f;
}

namespace {
std::string two(int32_t n) { return n < 10 ? std::string("0").append(std::to_string(n)) : std::to_string(n); }
}  // namespace

std::string UIHelper::getTimeFormatString(int32_t timeS, bool hourMode) {
    // 3725 s gives m = 62 and s = 5, shown as "62:05", or as "01:02:05" in hour mode.
    const int32_t m = timeS / 60, s = timeS % 60;
    if (!hourMode) return two(m) + ":" + two(s);
    return two(m / 60) + ":" + two(m % 60) + ":" + two(s);
}

void UIHelper::UI_EnImageReplace(engine::GameObject* normalView, engine::GameObject* enView) {
    if (enView) enView->SetActive(true);
    if (normalView) normalView->SetActive(false);
}

void UIHelper::addViewJellyAction(engine::GameObject* view, float scaleRatio) {
    if (!view) return;
    engine::Transform& t = view->transform();
    // Stops a jelly still running, so quick repeats do not leave two tweens scaling the view. The
    // view always springs back to scale 1, not to the scale it had before.
    engine::DOKill(&t);
    t.setLocalScale({1.0f + scaleRatio, 1.0f + 0.7f * scaleRatio, 1.0f});
    engine::DOScale(t, 1.0f, 1.0f).SetEase(engine::Ease::OutElastic);
}

void UIHelper::popIn(engine::GameObject* temp) { UILayer::popIn(temp); }

void UIHelper::checkSetWeaponView(engine::GameObject* weaponView, const std::string& path) {
    if (!weaponView) return;
    // The old children go before the load, so a path that fails to load leaves the view empty.
    UGUITools::removeAllChildren(weaponView);
    engine::GameObject* gun = ResourceManager::_Instance().LoadGameObjet(path, weaponView);
    if (!gun) return;
    gun->transform().setLocalPosition(0, 0, 0);
    gun->transform().setLocalScale(1.0f);
}

void UIHelper::LabelTextReplace(engine::Text* label) {
    if (!label) return;
    // The key is overwritten by its text, so a second call would look up the localised text as if
    // it were a key.
    label->setText(GameText::getText(label->text()));
}

glm::vec2 UIHelper::WorldToLocal(const engine::GameObject* parent, glm::vec2 world) {
    if (!parent) return world;
    return glm::vec2(parent->transform().InverseTransformPoint(glm::vec3(world, 0)));
}

glm::vec2 UIHelper::LocalToWorld(const engine::GameObject* parent, glm::vec2 local) {
    if (!parent) return local;
    return glm::vec2(parent->transform().TransformPoint(glm::vec3(local, 0)));
}

glm::vec2 UIHelper::ScreenToLocal(const engine::GameObject* parent, glm::vec2 screen) {
    return WorldToLocal(parent, WorldToScreen(screen));
}

// The camera argument is ignored; the result is in the space of rect.
glm::vec2 UIHelper::ScreenToLocalV2(const engine::GameObject*, const engine::GameObject* rect, glm::vec2 screen) {
    return ScreenToLocal(rect, screen);
}

glm::vec3 UIHelper::ScreenToWorld(const engine::GameObject* parent, glm::vec2 screen) {
    const float z = parent ? parent->transform().position().z : 0.0f;
    return {screen, z};
}

glm::vec2 UIHelper::WorldToScreen(glm::vec2 world) { return world; }

engine::GameObject* UIHelper::mainCamera() {
    // Shared by all calls. While no camera is found, every call searches again.
    static ObjRef<engine::GameObject> mMainCamera;
    if (!mMainCamera) mMainCamera.set(engine::SceneManager::get().Find("Main Camera"));
    return mMainCamera.get();
}
