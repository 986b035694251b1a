#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "frame/core/ObjRef.h"
#include "frame/core/Singleton.h"

enum class GUIDE_STEP : int {
    NEW_INIT = 0,
    NEW_SHOOT = 1,
    NEW_BUY1 = 2,
    NEW_MERGE = 3,
    NEW_UNLOCK = 4,
    NEW_SHOW = 5,
    NEW_SHOOT2 = 6,
    NEW_BUY2 = 7,
    NEW_DONE = 8,
    NEW_SHOOT_FIRE = 9,
    NEW_SHOOT_REWARD = 10,
    NEW_DONE2 = 11,
    NEW_SHOOT2_FIRE = 12,
    NEW_SHOOT2_REWARD = 13,
};

enum class PAGE_GUIDE : int { Close = 0, Speedup = 1, SupplyBox = 2, ShootAgain = 3 };

// The tutorial's gates as the main screen asks them. Until the tutorial itself runs
// here no track is active: every gate reports "not in a guide" and the pointers do
// nothing.
class GuideMnger : public Singleton<GuideMnger> {
public:
    GUIDE_STEP Step() const { return step_; }
    void setStep(GUIDE_STEP s) { step_ = s; }
    bool isInGuide() const { return int(step_) >= 1 && int(step_) <= 7; }
    bool isInPointGunGuide() const { return step_ == GUIDE_STEP::NEW_SHOOT_FIRE || step_ == GUIDE_STEP::NEW_SHOOT_REWARD; }
    void finishStep(GUIDE_STEP step) {
        if (step == step_) step_ = GUIDE_STEP(int(step) + 1);
    }
    void startGuide() {}
    void refreshGuideParam() {}
    void forceFinishAllGuide() { step_ = GUIDE_STEP::NEW_DONE; }
    void hideGuideUI() {}
    void showPageGuide(PAGE_GUIDE, engine::GameObject*) {}
    // The overlay hands over the two pop-up layers (and their drawing orders now) and its finger.
    void setCanvasInit(engine::Canvas* pop, engine::Canvas* popTop) {
        mPopCanvas = pop;
        mPopTopCanvas = popTop;
        if (pop) mPopCanvasOrder = pop->sortOrder();
        if (popTop) mPopTopCanvasOrder = popTop->sortOrder();
    }
    void setGuideFinger(engine::GameObject* finger) { mGuideFinger = finger; }
    bool isGuideFingerShow() const {
        engine::GameObject* f = mGuideFinger.get();
        return f && f->activeInHierarchy();
    }

    int mPopTopCanvasOrder = 30;
    int mPopCanvasOrder = 20;
    ObjRef<engine::Canvas> mPopCanvas, mPopTopCanvas;
    ObjRef<engine::GameObject> mGuideFinger;

private:
    GUIDE_STEP step_ = GUIDE_STEP::NEW_DONE;
};
