#pragma once
#include "engine/core/Component.h"

namespace engine {

// Clips the drawing of its object's children to its rect, and keeps touches
// outside the rect from reaching them.
class RectMask : public Component {
    ZORV_COMPONENT(RectMask)
public:
    RectMask() = default;
};

}  // namespace engine
