#pragma once
#include "engine/core/Component.h"

// Sets a carrier moving that the round population never fills (the carrier of a
// scene's own obstacle): once when it first becomes active and again on restart().
class BlockMotionHelper : public engine::Component {
    ZORV_COMPONENT(BlockMotionHelper)
public:
    void Start() override;
    // Chooses and shows a movement when the carrier is not set up yet.
    void restart();
};
