#pragma once
#include "engine/core/Component.h"

namespace engine {

// Overrides what layout groups and fitters read for this object; -1 leaves a value alone.
class LayoutElement : public Component {
    ZORV_COMPONENT(LayoutElement)
public:
    LayoutElement() = default;
    float preferredWidth = -1;
    float preferredHeight = -1;
    bool ignoreLayout = false;
    void readFields(const FieldReader& r) override;
};

}  // namespace engine
