#pragma once
#include "engine/core/Component.h"

namespace engine {

// Sizes its rect to what its content prefers (its text, or its layout group's children).
class ContentSizeFitter : public Component {
    ZORV_COMPONENT(ContentSizeFitter)
public:
    enum class Fit { Unconstrained, PreferredSize };
    ContentSizeFitter() = default;
    Fit horizontalFit = Fit::Unconstrained;
    Fit verticalFit = Fit::Unconstrained;

    void fit();
    void readFields(const FieldReader& r) override;
};

}  // namespace engine
