#pragma once
#include "engine/core/Component.h"

namespace engine {
class Animator;
}

// Plays its animation state "huabing" once when it comes up.
class huaping : public engine::Component {
    ZORV_COMPONENT(huaping)
public:
    huaping() = default;
    huaping(const huaping& o) : Component(o) {}
    void Awake() override;

    engine::Animator* animator = nullptr;
};
