#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class GameObject;
}

// The aiming pad: the crosshair follows the finger's movement (not its position) and
// stays inside the pad; a finger on the pad lets the level fire.
class FreeLookTouchPad : public engine::Component {
    ZORV_COMPONENT(FreeLookTouchPad)
public:
    void readFields(const engine::FieldReader& r) override;
    void visitRefs(engine::RefVisitor& v) override;
    void Start() override;
    void OnDestroy() override;

    engine::GameObject* archorView = nullptr;
    engine::GameObject* mAimRect = nullptr;
    glm::vec2 mLastPos{1, 1};
    engine::GameObject* mRect = nullptr;
    float MIN_SPEED = 260;
    float MAX_SPEED = 440;
    float USE_SPEED = 350;

    void onPress(engine::GameObject* obj);
    void onRelease(engine::GameObject* obj);
    void onBeginDrag(const engine::PointerEventData& e);
    void onDrag(const engine::PointerEventData& e);

    // The crosshair move for a finger movement over one frame of frameSeconds.
    glm::vec2 moveFor(glm::vec2 delta, float frameSeconds) const;

private:
    bool mBound = false;
};
