#pragma once
#include "engine/core/Component.h"

// A bullet hole or a spark that returns itself to its pool: after lifeTime seconds,
// or at once when the thing it sits on breaks. Once per placement.
class DecalDestroyer : public engine::Component {
    ZORV_COMPONENT(DecalDestroyer)
public:
    void readFields(const engine::FieldReader& r) override;

    float lifeTime = 5;

    // Called each time the effect is placed.
    void StartWork();
    // Cancels the pending return and returns the effect now.
    void forceRecycle();
    bool isWorking() const { return mWorking; }

private:
    void recycle();
    engine::TaskHandle mTask;
    bool mWorking = false;
};
