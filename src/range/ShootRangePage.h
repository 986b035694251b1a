#pragma once
#include "frame/pages/UIBase.h"

class KeyAndValue;
class RangeBottom;
class RangeHeader;
class RangeTargetUI;
class RangeAimUI;
class RangeBonusGem;

// The 60-second shooting range: owns the start and end of a round and the way out;
// its five panels and the two pages after a round do the rest.
class ShootRangePage : public UIBase {
    ZORV_COMPONENT(ShootRangePage)
public:
    static constexpr const char* kName = "ShootRangePage";

    void Init() override;
    void Start() override;
    void refreshOpenPage() override;

    void startRound();
    void onRangeOver(const KeyAndValue* kv);
    void onRemoveResult(const KeyAndValue* kv);

    RangeBottom* mBottom = nullptr;
    RangeHeader* mHeader = nullptr;
    RangeTargetUI* mTargetPanel = nullptr;
    RangeAimUI* mAimPanel = nullptr;
    RangeBonusGem* mTargetBigGem = nullptr;

private:
    void decideStart();
    void onGuideComplete(const KeyAndValue* kv);
    bool inited_ = false;
};
