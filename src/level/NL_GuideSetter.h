#pragma once
#include "engine/core/Component.h"

// Marks an obstacle as a tutorial obstacle: the first time it comes up, the obstacle on
// the same object goes into guide mode, where a hit only warns.
class NL_GuideSetter : public engine::Component {
    ZORV_COMPONENT(NL_GuideSetter)
public:
    void OnEnable() override;
    bool applied() const { return mApplied; }

private:
    bool mApplied = false;
};
