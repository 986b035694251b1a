#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

// Makes the meshes of its object and everything below it pulse towards a colour.
// Flashing can be switched off (a destroyed target stops glowing); the object's
// position is the effect's reference point.
class Highlight : public Component {
    ZORV_COMPONENT(Highlight)
public:
    void readFields(const FieldReader& r) override;
    Color color{1.0f, 0.95f, 0.6f, 1.0f};
    float period = 0.8f;    // seconds per pulse
    float strength = 0.45f; // peak added brightness
    bool flashing = true;

    void Update(float dt) override;
    void OnDisable() override;

    void SetFlashing(bool on);
    bool IsFlashing() const { return flashing; }
    // The current added brightness, 0..strength.
    float level() const { return level_; }

private:
    void apply(float amount);
    float phase_ = 0;
    float level_ = 0;
};

}  // namespace engine
