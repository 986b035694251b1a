#pragma once
#include <SDL.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Paths.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UI.h"

namespace uitest {

constexpr float kStep = 1.0f / 60.0f;

// An engine with one root canvas (720 x 1280 reference) and an event system;
// a headless renderer when pictures are wanted.
class UITestScene {
public:
    explicit UITestScene(bool withRenderer = false, int screenW = 720, int screenH = 1280) {
        engine::Paths::setAssetsDir(ZORV_ASSET_DIR);
        engine::UI::setScreenSize({float(screenW), float(screenH)});
        if (withRenderer) {
            SDL_Init(SDL_INIT_VIDEO);
            renderer = std::make_unique<engine::Renderer>();
            engine::RendererOptions o;
            o.headless = true;
            o.windowWidth = screenW;
            o.windowHeight = screenH;
            renderer->init(o);
        }
        canvasObject = engine::GameObject::CreateUI("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
        scaler = canvasObject->AddComponent<engine::CanvasScaler>();
        engine::UI::layout();
    }
    ~UITestScene() {
        if (renderer) renderer->shutdown();
    }

    // A child with anchors, pivot, anchored position and size.
    static engine::GameObject* make(const char* name, engine::GameObject* parent, glm::vec2 anchorMin,
                                    glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size) {
        engine::GameObject* o = engine::GameObject::CreateUI(name, parent);
        engine::RectTransform* rt = o->rectTransform();
        rt->setAnchors(anchorMin, anchorMax);
        rt->setPivot(pivot);
        rt->setAnchoredPosition(pos);
        rt->setSizeDelta(size);
        return o;
    }
    // A centred box with an image of the colour.
    static engine::Image* box(const char* name, engine::GameObject* parent, glm::vec2 pos, glm::vec2 size,
                              engine::Color c = engine::Color::white()) {
        engine::GameObject* o = make(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
        auto* img = o->AddComponent<engine::Image>();
        img->setColor(c);
        return img;
    }

    // Screen rect (y up) of an object.
    static engine::RectTransform::Rect screenRect(engine::GameObject* o) {
        glm::vec3 w[4];
        o->rectTransform()->GetWorldCorners(w);
        return {w[0].x, w[0].y, w[2].x - w[0].x, w[2].y - w[0].y};
    }

    // A point given top-left, y down (as people and scripts write them) on a 1280-high screen.
    static glm::vec2 topLeft(float x, float y, float screenH = 1280) { return {x, screenH - y}; }

    engine::Picture frame() {
        renderer->beginFrame(engine::Color::rgb8(10, 20, 30));
        engine::UI::render(*renderer);
        renderer->endFrame();
        return renderer->readPixels();
    }

    void tap(glm::vec2 p) {
        events.pointerDown(p);
        engine.tick(kStep);
        events.pointerUp(p);
        engine.tick(kStep);
    }

    engine::Engine engine;
    engine::EventSystem events;
    std::unique_ptr<engine::Renderer> renderer;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::CanvasScaler* scaler = nullptr;
};

}  // namespace uitest
