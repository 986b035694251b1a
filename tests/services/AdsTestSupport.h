#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/MainQueue.h"
#include "engine/platform/TestAdsProvider.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"
#include "frame/FrameScene.h"
#include "services/platformAdHelper.h"
#include "support/TestHost.h"

// The main scene with an advertising facade on a scripted network, a pointer to
// tap with and a frame loop that also delivers the network's events.
class AdsScene {
public:
    explicit AdsScene(bool scripted = true) {
        if (scripted)
            platformAdHelper::setProviderFactory([this] {
                auto p = std::make_unique<engine::TestAdsProvider>();
                network = p.get();
                return p;
            });
        else
            platformAdHelper::setProviderFactory(nullptr);
        host_ = std::make_unique<testsupport::TestHost>();
        host_->newPlayer = [this] { return newPlayer; };
        scene.loadMain();
        ads = scene.main->GetComponent<platformAdHelper>();
        run(0.1f);
    }
    ~AdsScene() {
        platformAdHelper::setProviderFactory(nullptr);
        host_.reset();
        engine::MainQueue::main().clear();
    }

    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60.0f + 0.5f); i < n; ++i) {
            engine::MainQueue::main().pump();
            scene.engine.tick(FrameScene::kStep);
        }
        engine::MainQueue::main().pump();
    }
    // Presses and releases the pointer on the middle of the named active object.
    bool tap(const std::string& name) {
        engine::GameObject* obj = engine::GameObject::FindGlobal(name);
        if (!obj || !obj->activeInHierarchy() || !obj->rectTransform()) return false;
        engine::UI::layout();
        glm::vec3 w[4];
        obj->rectTransform()->GetWorldCorners(w);
        const glm::vec2 p = (glm::vec2(w[0]) + glm::vec2(w[2])) * 0.5f;
        events.pointerDown(p);
        run(1.0f / 60.0f);
        events.pointerUp(p);
        run(1.0f / 60.0f);
        return true;
    }
    int toasts() {
        engine::GameObject* layer = engine::GameObject::FindGlobal("ToastPopUI");
        if (!layer) return 0;
        int n = 0;
        countNamed(layer, "ToastMessage", n);
        return n;
    }

    FrameScene scene;
    engine::EventSystem events;
    engine::TestAdsProvider* network = nullptr;
    platformAdHelper* ads = nullptr;
    bool newPlayer = false;

private:
    std::unique_ptr<testsupport::TestHost> host_;
    static void countNamed(engine::GameObject* o, const std::string& name, int& n) {
        for (const auto& child : o->children()) {
            engine::GameObject* c = child.get();
            if (c->name() == name && c->activeInHierarchy()) ++n;
            countNamed(c, name, n);
        }
    }
};
