/*
 * Builds the page from a prefab, keeps pointers to the widgets it changes, and lets the button's
 * callback update the tap count. Each fixed step moves the progress bar before ticking the engine;
 * render then draws the canvases.
 */
#include "app/TestScreen.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

TestScreen::TestScreen() : engine_(std::make_unique<engine::Engine>()) {}

TestScreen::~TestScreen() = default;

bool TestScreen::start(App&) {
    root_ = engine::Prefab::Instantiate("UI/TestScreen");
    if (!root_) return false;
    // A missing label or bar leaves a null pointer, and the page runs without it.
    tapsText_ = root_->Find("Taps") ? root_->Find("Taps")->GetComponent<engine::Text>() : nullptr;
    engine::GameObject* fill = root_->Find("Progress/Fill");
    fill_ = fill ? fill->GetComponent<engine::Image>() : nullptr;
    // The button names this method in the prefab; the canvas on the root carries it.
    root_->GetComponent<engine::Canvas>()->registerMethod("onClickButton", [this] {
        ++taps_;
        if (tapsText_) tapsText_->setText("Taps: " + std::to_string(taps_));
    });
    return true;
}

void TestScreen::fixedUpdate(float dt) {
    time_ += dt;
    // The bar fills every four seconds and starts over: at 5 s, 1.25 wraps to 0.25.
    if (fill_) fill_->setFillAmount(std::fmod(time_ / 4.0f, 1.0f));
    engine_->tick(dt);
}

void TestScreen::render(engine::Renderer& r) { engine::UI::render(r); }
