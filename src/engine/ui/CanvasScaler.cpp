/*
 * Computes a canvas scale by blending the width and height ratios as logarithms.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"

ZORV_REGISTER_COMPONENT(engine::CanvasScaler)

namespace engine {

void CanvasScaler::readFields(const FieldReader& r) {
    r.get("referenceResolution", reference_);
    float m = match_;
    if (r.get("match", m)) setMatchWidthOrHeight(m);
}

void CanvasScaler::setMatchWidthOrHeight(float m) { match_ = std::clamp(m, 0.0f, 1.0f); }

float CanvasScaler::scaleFor(glm::vec2 screen) const {
    if (screen.x <= 0 || screen.y <= 0 || reference_.x <= 0 || reference_.y <= 0) return 1.0f;
    // With reference 720 x 1280 and screen 1440 x 1280 the logs are 1 and 0, so match 0.5 gives
    // about 1.41.
    float lw = std::log2(screen.x / reference_.x), lh = std::log2(screen.y / reference_.y);
    return std::exp2(lw + (lh - lw) * match_);
}

}  // namespace engine
