#pragma once
#include "app/AppDelegate.h"

// A plain screen drawn through the engine: proves loop, window and PNG output.
class TestScreen : public AppDelegate {
public:
    void fixedUpdate(float dt) override { time_ += dt; }
    void render(engine::Renderer& renderer) override;

private:
    float time_ = 0;
};
