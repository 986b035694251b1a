#pragma once
#include "range/RangeSight.h"

class KeyAndValue;

enum class SHOW_TYPE : int { RANGE = 0, LEVEL = 1 };

// The range's sight: fires when the fire control asks, ray-casts the target's
// graphics at its own screen point and reports a hit, a gem hit or a miss. In its
// LEVEL use it serves the timed level instead: every shot is announced with the
// sight's world point and the targets judge it themselves.
class RangeAimUI : public RangeSight {
    ZORV_COMPONENT(RangeAimUI)
public:
    void Awake() override;
    void readFields(const engine::FieldReader& r) override;
    void methods(engine::MethodSink& m) override;
    void refreshOpenPage();
    void fire();
    // LEVEL: the sight rests at world y, keeping its world x.
    void restAtWorldY(float y);

    SHOW_TYPE mShowType = SHOW_TYPE::RANGE;
    engine::GameObject* targetGem = nullptr;

private:
    void onShootFire(const KeyAndValue* kv);
    void onShootPress(const KeyAndValue* kv);
    void onShootStart(const KeyAndValue* kv);
    void onPauseExit(const KeyAndValue* kv);
    void onLevelStart(const KeyAndValue* kv);
    void onRefreshPosY(const KeyAndValue* kv);
    void fireAtLevel();
    bool inited_ = false;
};
