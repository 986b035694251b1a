/*
 * Holds the view objects of the range's top panel and the two pieces of state behind them, the
 * repeating timer task and the count of mask requests. The object pointers are null until Awake
 * looks them up, except mMask, which the ref visitor supplies. A pointer stays null when the
 * object is not found, so the handlers test it or go through helpers that accept null.
 */
#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/time/Scheduler.h"

class KeyAndValue;
namespace engine {
class GameObject;
class Image;
}  // namespace engine

// The range's top panel: score, money, clock, gem target and combo counter, the round
// timer, the pause button with the pause page's answers, and the dim mask behind
// reloads and the pages that open over the range.
class RangeHeader : public engine::Component {
    ZORV_COMPONENT(RangeHeader)
public:
    void Awake() override;
    void visitRefs(engine::RefVisitor& v) override;
    void refreshOpenPage();

    // Replaces a running timer, so that calling it twice still gives one tick per second.
    void startTimer();
    void stopTimer();
    bool timerRunning() const;
    void onClickPause();

    // The number of open requests, not whether the mask can be seen: a mask that is fading out
    // already counts 0.
    int maskRequests() const { return mMaskInvokeCount; }

    engine::Image* mMask = nullptr;
    engine::GameObject* dollarText = nullptr;
    engine::GameObject* scoreText = nullptr;
    engine::GameObject* timerText = nullptr;
    engine::GameObject* mTargetScoreText = nullptr;
    engine::GameObject* mLabelGemNum = nullptr;
    engine::GameObject* mGemTargetPanel = nullptr;
    engine::GameObject* mCombo = nullptr;
    engine::GameObject* mGemNumPanel = nullptr;
    engine::GameObject* mTimerPanel = nullptr;
    engine::GameObject* mScorePanel = nullptr;
    engine::GameObject* mDollarPanel = nullptr;
    engine::GameObject* mImageReach = nullptr;
    engine::GameObject* mCombo10 = nullptr;
    engine::GameObject* mComboXCount = nullptr;
    engine::GameObject* shootLight = nullptr;
    // Resting place of the reach badge, read once in Awake before any slide has moved it.
    glm::vec2 mReachPos{0, 0};
    engine::GameObject* mLabelTitleSec = nullptr;
    int mMaskInvokeCount = 0;

private:
    void onShootFire(const KeyAndValue* kv);
    void onTargetGemScoreSet(const KeyAndValue* kv);
    void onTargetScoreReach(const KeyAndValue* kv);
    void onShowTargetBigGem(const KeyAndValue* kv);
    void onRangeDollar(const KeyAndValue* kv);
    void onRangeGem(const KeyAndValue* kv);
    void onRangeScore(const KeyAndValue* kv);
    void onTimer(const KeyAndValue* kv);
    void onShootStart(const KeyAndValue* kv);
    void onRangeOver(const KeyAndValue* kv);
    void onCombo(const KeyAndValue* kv);
    void onBreakCombo(const KeyAndValue* kv);
    void onAddMask(const KeyAndValue* kv);
    void onRemoveMask(const KeyAndValue* kv);
    void onUIRemoveMask(const KeyAndValue* kv);
    void onPauseContinue(const KeyAndValue* kv);
    void onPauseRestart(const KeyAndValue* kv);
    void onPauseExit(const KeyAndValue* kv);
    void timerStep();
    // The clock's last seconds: red and pulsing.
    void styleClock(int seconds);

    bool inited_ = false;
    // Emptied by stopTimer; timerRunning asks the scheduler whether it is still pending.
    engine::TaskHandle timer_;
};
