#pragma once
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The ten-hit badge of the shooting range ("Badge"): a localised title and the score picture.
class sub_badge : public engine::Component {
    ZORV_COMPONENT(sub_badge)
public:
    void visitRefs(engine::RefVisitor& v) override;
    void Awake() override;

    engine::Text* mUI_labelTitle = nullptr;
    engine::GameObject* mUI_imgScore = nullptr;
    engine::GameObject* mUI_imgScoreEn = nullptr;
};

// The miss pop-up of the shooting range ("Miss").
class sub_miss : public engine::Component {
    ZORV_COMPONENT(sub_miss)
public:
    void visitRefs(engine::RefVisitor& v) override;
    void Awake() override;

    engine::Text* mUI_labelTitle = nullptr;
};
