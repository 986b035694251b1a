#pragma once
#include <map>
#include <string>
#include <vector>

#include "frame/core/ObjRef.h"
#include "frame/core/Singleton.h"
#include "guide/FINGER_EMOTION.h"
#include "guide/ZORV_DIRECTION.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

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

// The one-off pointers at a single control, outside the step tracks.
enum class PAGE_GUIDE : int { Close = 0, Speedup = 1, SupplyBox = 2, ShootAgain = 3 };

// The tutorial's state: the current step, what the overlay shows for it and the rules
// for moving on. The pages where the player acts check the step and finish it; the
// overlay hears every set-up as messages and is asked to show itself by the page that
// owns the control. The step is not stored: each start rebuilds it from the player
// record (startGuide).
class GuideMnger : public Singleton<GuideMnger> {
public:
    GuideMnger();

    // The instruction text key of each step.
    std::map<GUIDE_STEP, std::string> GuideText;
    // Steps whose instruction text is not shown.
    std::vector<GUIDE_STEP> GuideHideTip;

    GUIDE_STEP Step() const { return mStep; }
    // The step change: sets the overlay up for s and, unless the step is delayed, asks
    // the main screen to trigger its pointer.
    void setStep(GUIDE_STEP s);
    // The beginner track (steps 1 to 7).
    bool isInGuide() const { return int(mStep) >= 1 && int(mStep) <= 7; }
    // The range's point-gun track (steps 9 and 10).
    bool isInPointGunGuide() const { return mStep == GUIDE_STEP::NEW_SHOOT_FIRE || mStep == GUIDE_STEP::NEW_SHOOT_REWARD; }
    // Moves on when step is the current one, and reports it; otherwise nothing.
    void finishStep(GUIDE_STEP step);
    // Rebuilds the step of a new player from the player record.
    void startGuide();
    // Sets the overlay up again for a beginner step without a new pointer trigger.
    void refreshGuideParam();
    // Ends the beginner track at once, without the step change (no messages, "isNew"
    // stays as it is).
    void forceFinishAllGuide();
    // Hides the overlay and gives the top pop-up layer back its drawing order.
    void hideGuideUI();

    // The overlay hands over its two pop-up layers and its finger.
    void setCanvasInit(engine::Canvas* pop, engine::Canvas* popTop);
    void setGuideFinger(engine::GameObject* finger);
    bool isGuideFingerShow() const;

    // Points the overlay at one control outside the tracks.
    void showPageGuide(PAGE_GUIDE kind, engine::GameObject* target);

    // Whether the current step is set up without its pointer trigger.
    bool isDelayShow() const { return mIsDelayShow; }

    // "NEW_BUY1" and so on; "" for a value outside the table.
    static const char* stepName(GUIDE_STEP s);

    // The drawing orders of the two pop-up layers as the overlay handed them over (the
    // built-in ones until then), the layers themselves and the overlay's finger.
    int mPopTopCanvasOrder = 30;
    int mPopCanvasOrder = 20;
    ObjRef<engine::Canvas> mPopCanvas, mPopTopCanvas;
    ObjRef<engine::GameObject> mGuideFinger;

private:
    bool hidesTip(GUIDE_STEP s) const;
    void lowerPopTopCanvas();

    GUIDE_STEP mStep = GUIDE_STEP::NEW_DONE;
    bool mIsDelayShow = false;
};
