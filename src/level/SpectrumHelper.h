#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

// A decorative bar that jumps: its height goes to a random share of maxHeight over
// half a second, keeping its width, again and again for as long as it lives.
class SpectrumHelper : public engine::Component {
    ZORV_COMPONENT(SpectrumHelper)
public:
    void readFields(const engine::FieldReader& r) override;

    int maxHeight = 100;
    static constexpr float kJumpSeconds = 0.5f;

    void Start() override;
    void OnDestroy() override;
    bool jumping() const { return mJump.IsActive(); }

private:
    void jump();
    engine::Tween mJump;
};
