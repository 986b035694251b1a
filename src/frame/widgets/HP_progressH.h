#pragma once
#include "engine/core/Component.h"

namespace engine {
class Image;
class RefVisitor;
}  // namespace engine

// A horizontal bar filled from the left.
class HP_progressH : public engine::Component {
    ZORV_COMPONENT(HP_progressH)
public:
    void Awake() override;
    void visitRefs(engine::RefVisitor& v) override;
    // Animates the fill to value in 0.3 s, or sets it at once.
    void SetProgressValue(float value, bool withAction);

    engine::Image* progressBar = nullptr;
    bool isInit = false;
};
