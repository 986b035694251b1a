#pragma once
#include "range/RangeSight.h"

class KeyAndValue;

enum class SHOW_TYPE : int { RANGE = 0, LEVEL = 1 };

// The range's sight: fires when the fire control asks, ray-casts the target's
// graphics at its own screen point and reports a hit, a gem hit or a miss.
class RangeAimUI : public RangeSight {
    ZORV_COMPONENT(RangeAimUI)
public:
    void Awake() override;
    void readFields(const engine::FieldReader& r) override;
    void refreshOpenPage();
    void fire();

    SHOW_TYPE mShowType = SHOW_TYPE::RANGE;
    engine::GameObject* targetGem = nullptr;

private:
    void onShootFire(const KeyAndValue* kv);
    void onShootPress(const KeyAndValue* kv);
    void onShootStart(const KeyAndValue* kv);
    void onPauseExit(const KeyAndValue* kv);
    bool inited_ = false;
};
