#pragma once
#include "engine/core/Component.h"

// The strip of round cells at the top of the level: rounds played so far are marked,
// the last round shows its gem or unlock reward.
class NewShootLevelRound : public engine::Component {
    ZORV_COMPONENT(NewShootLevelRound)
public:
    void setRound(int n);
};
