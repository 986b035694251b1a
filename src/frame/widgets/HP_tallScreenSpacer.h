#pragma once
#include "engine/core/Component.h"

// On a screen taller than the 720 x 1280 design, the object moves down by its share of the
// extra height, so the empty band is spread between the controls instead of gathering
// above the bottom row. Follows the screen when its shape changes.
class HP_tallScreenSpacer : public engine::Component {
    ZORV_COMPONENT(HP_tallScreenSpacer)
public:
    static constexpr float kDesignHeight = 1280.0f;

    void Awake() override { apply(); }
    void LateUpdate(float) override { apply(); }
    void readFields(const engine::FieldReader& r) override;

    float share() const { return share_; }
    void setShare(float s) { share_ = s; }
    // How far it is moved down now, in layout units.
    float applied() const { return applied_; }

private:
    void apply();
    float share_ = 0.5f;
    float applied_ = 0;
};
