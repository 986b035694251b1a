#pragma once
#include <memory>

#include "app/AppDelegate.h"

namespace engine {
class Engine;
class GameObject;
class Text;
class Image;
}  // namespace engine

// The toolkit's own page (assets/UI/TestScreen.json) drawn through canvases
// and widgets: a panel, text, and a button that counts taps.
class TestScreen : public AppDelegate {
public:
    TestScreen();
    ~TestScreen() override;

    bool start(App& app) override;
    void fixedUpdate(float dt) override;
    void render(engine::Renderer& renderer) override;

    int taps() const { return taps_; }
    engine::GameObject* root() const { return root_; }

private:
    std::unique_ptr<engine::Engine> engine_;
    engine::GameObject* root_ = nullptr;
    engine::Text* tapsText_ = nullptr;
    engine::Image* fill_ = nullptr;
    int taps_ = 0;
    float time_ = 0;
};
