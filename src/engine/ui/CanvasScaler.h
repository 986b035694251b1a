#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

// Scales a root canvas from the reference resolution to the screen: match 0
// keeps the reference width, 1 the reference height, between blends them
// (geometrically). Settable at run time (wide screens match height).
class CanvasScaler : public Component {
    ZORV_COMPONENT(CanvasScaler)
public:
    CanvasScaler() = default;

    glm::vec2 referenceResolution() const { return reference_; }
    void setReferenceResolution(glm::vec2 r) { reference_ = r; }
    float matchWidthOrHeight() const { return match_; }
    void setMatchWidthOrHeight(float m);

    // Reference units to screen pixels for a screen of this size.
    float scaleFor(glm::vec2 screen) const;

    // Screen shapes the layouts care about.
    static bool isNotch(glm::vec2 screen) { return screen.x > 0 && screen.y / screen.x > 2.0f; }
    static bool isWide(glm::vec2 screen) { return screen.x > 0 && screen.y / screen.x < 1.775f; }

    void readFields(const FieldReader& r) override;

private:
    glm::vec2 reference_{720, 1280};
    float match_ = 0;
};

}  // namespace engine
