#pragma once
#include "range/RangeSight.h"

class KeyAndValue;

// The practice sight of the combo-gun guide: the same drift and recoil, no round,
// no ammunition, never a miss.
class RangeAimUILite : public RangeSight {
    ZORV_COMPONENT(RangeAimUILite)
public:
    void Awake() override;
    void fire();

private:
    void onFire(const KeyAndValue* kv);
    void onPress(const KeyAndValue* kv);
    void onStart(const KeyAndValue* kv);
    void onComplete(const KeyAndValue* kv);
    bool inited_ = false;
};
