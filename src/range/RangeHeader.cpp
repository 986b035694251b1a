/*
 * Listens to the range's messages and turns them into texts, tweens and visibility, while a
 * one-second task drives the round clock. Awake finds the objects, registers the handlers and then
 * calls refreshOpenPage. A round starts the clock through shoot_start; timerStep lowers the time
 * in RangeModel, whose timer message comes back to onTimer for drawing, and once the time is used
 * up it sets the state OVER. The pause button stops the clock and asks for the mask, and the pause
 * page's answers continue, restart or leave the round. Mask requests are counted, so overlapping
 * ones share a single dim image.
 */
#include "range/RangeHeader.h"

#include <string>

#include "config/GameConfigMnger.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/RefVisitor.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "frame/text/GameText.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/sound/MediaManager.h"
#include "frame/messages/MessageCenter.h"
#include "frame/core/UGUIEventSystem.h"
#include "frame/pages/UIManager.h"
#include "frame/core/ZorvUtils.h"
#include "guide/GuideMnger.h"
#include "player/PlayerDataModel.h"
#include "range/RangeFx.h"
#include "range/RangeModel.h"
#include "services/AdStatistics.h"
#include "services/platformAdHelper.h"
#include "frame/messages/RangeMessages.h"
#include "frame/messages/ModeMessages.h"

ZORV_REGISTER_COMPONENT(RangeHeader)

namespace {
constexpr const char* kLeaveInterstitial = "退出靶场";  // "left the range"
const engine::Color kClockWhite = engine::Color::white();
const engine::Color kClockRed = engine::Color::fromHex("#ff3b3b").value_or(engine::Color::white());
}  // namespace

// mMask comes in through the ref visitor, while the other objects are looked up by name in Awake.
void RangeHeader::visitRefs(engine::RefVisitor& v) { v.ref("mMask", mMask); }

void RangeHeader::Awake() {
    // A second run would add the click and message handlers again.
    if (inited_) return;
    inited_ = true;
    engine::GameObject& go = gameObject();
    dollarText = go.Find("DollarText");
    scoreText = go.Find("ScoreText");
    timerText = go.Find("timeText");
    mTargetScoreText = go.Find("TargetScoreText");
    mLabelGemNum = go.Find("Diamond_Text");
    mGemTargetPanel = go.Find("GemTarget");
    mCombo = go.Find("Combo");
    mGemNumPanel = go.Find("Diamond");
    mTimerPanel = go.Find("cdBg");
    mScorePanel = go.Find("ScoreCount");
    mDollarPanel = go.Find("DollarCount");
    // The game speaks English: the English badge is the one in use.
    mImageReach = go.Find("ReachEn");
    // The badge's slide ends at the position of Reach even when ReachEn is the one shown. Without
    // ReachEn, Reach itself serves as the badge.
    if (engine::GameObject* other = go.Find("Reach")) {
        if (const engine::RectTransform* rt = other->rectTransform()) mReachPos = rt->anchoredPosition();
        if (mImageReach) other->SetActive(false);
        else mImageReach = other;
    }
    mCombo10 = go.Find("Combo10");
    mComboXCount = go.Find("ComboXCount");
    // The light is looked up under the parent, not under this panel. With no parent it stays null
    // and onShootFire does nothing.
    if (go.parent()) shootLight = go.parent()->Find("ShootLight");
    mLabelTitleSec = go.Find("sec");
    if (auto* t = RangeFx::text(mLabelTitleSec)) t->setText(GameText::getText("newl_level_second_short"));
    if (mMask) mMask->gameObject().SetActive(false);

    if (engine::GameObject* pause = go.Find("Pause"))
        UGUIEventSystem::Get(pause)->onClickHandler.push_back([this](engine::GameObject*) { onClickPause(); });

    auto& mc = MessageCenter::_Instance();
    mc.AddListener(msg::shoot_fire, MsgHandler(this, &RangeHeader::onShootFire));
    mc.AddListener(msg::targetGemScoreSet, MsgHandler(this, &RangeHeader::onTargetGemScoreSet));
    mc.AddListener(msg::targetScoreReach, MsgHandler(this, &RangeHeader::onTargetScoreReach));
    mc.AddListener(msg::UI_showTargetBigGem, MsgHandler(this, &RangeHeader::onShowTargetBigGem));
    mc.AddListener(msg::rangeDollar, MsgHandler(this, &RangeHeader::onRangeDollar));
    mc.AddListener(msg::rangeGem, MsgHandler(this, &RangeHeader::onRangeGem));
    mc.AddListener(msg::rangeScore, MsgHandler(this, &RangeHeader::onRangeScore));
    mc.AddListener(msg::timer, MsgHandler(this, &RangeHeader::onTimer));
    mc.AddListener(msg::shoot_start, MsgHandler(this, &RangeHeader::onShootStart));
    mc.AddListener(msg::range_over, MsgHandler(this, &RangeHeader::onRangeOver));
    mc.AddListener(msg::combo, MsgHandler(this, &RangeHeader::onCombo));
    mc.AddListener(msg::breakCombo, MsgHandler(this, &RangeHeader::onBreakCombo));
    mc.AddListener(msg::UI_range_addMask, MsgHandler(this, &RangeHeader::onAddMask));
    mc.AddListener(msg::UI_range_removeMask, MsgHandler(this, &RangeHeader::onRemoveMask));
    mc.AddListener(msg::UI_removeMask, MsgHandler(this, &RangeHeader::onUIRemoveMask));
    mc.AddListener(msg::UI_pause_continue, MsgHandler(this, &RangeHeader::onPauseContinue));
    mc.AddListener(msg::UI_pause_restart, MsgHandler(this, &RangeHeader::onPauseRestart));
    mc.AddListener(msg::UI_pause_exit, MsgHandler(this, &RangeHeader::onPauseExit));
    // Has to come after the listeners are in place, because the target score set there returns to
    // this component as the message targetGemScoreSet.
    refreshOpenPage();
}

// Puts the panel into its look for the start of a round. The gem target is hidden first and shows
// again only if setTargetScore announces a score above 0.
void RangeHeader::refreshOpenPage() {
    if (mImageReach) mImageReach->SetActive(false);
    if (mGemTargetPanel) mGemTargetPanel->SetActive(false);
    if (mGemNumPanel) mGemNumPanel->SetActive(false);
    if (mCombo) mCombo->SetActive(false);
    if (mTimerPanel) mTimerPanel->SetActive(true);
    if (mDollarPanel) mDollarPanel->SetActive(true);
    if (mScorePanel) mScorePanel->SetActive(true);
    // Passing the full length takes away the red colour and the pulse that a round run down to its
    // last seconds leaves behind.
    styleClock(RangeModel::roundLength());
    PlayerDataModel& player = PlayerDataModel::_Instance();
    // The player must be past gemLevelLimit, not just at it, to get a target: with a limit of 3,
    // an unlock of 3 gives 0 and an unlock of 4 gives the next gem level's score.
    RangeModel::_Instance().setTargetScore(player.getMaxUnlock() > GameConfigMnger::gemLevelLimit
                                               ? player.GetNextGemLevelScore()
                                               : 0);
}

bool RangeHeader::timerRunning() const { return engine::Scheduler::main().isPending(timer_); }

// Starts the countdown, except in the NEW_SHOOT guide step, where the call returns before it
// touches any timer.
void RangeHeader::startTimer() {
    if (GuideMnger::_Instance().Step() == GUIDE_STEP::NEW_SHOOT) return;
    // A second timer would run the clock at double speed.
    stopTimer();
    timer_ = engine::Scheduler::main().repeat(1.0f, [this] { timerStep(); }, 0.0f, this);
}

void RangeHeader::stopTimer() {
    engine::Scheduler::main().cancel(timer_);
    timer_ = {};
}

// Zero is tested before the subtraction, so the clock shows 0 for one step before the round ends:
// from 2, the steps give 1, then 0, and the third sets OVER.
void RangeHeader::timerStep() {
    RangeModel& m = RangeModel::_Instance();
    if (m.time <= 0) {
        // The clock stops before the state changes, so the handlers of range_over already find it
        // stopped.
        stopTimer();
        m.setGameState(SHOOT_STATE::OVER);
        return;
    }
    m.setTime(m.time - 1);
}

void RangeHeader::styleClock(int seconds) {
    auto* t = RangeFx::text(timerText);
    if (!t) return;
    const bool last = seconds >= 1 && seconds <= 5;
    t->setColor(last ? kClockRed : kClockWhite);
    engine::Transform& tr = timerText->transform();
    // The old pulse has to go first, or it would keep writing the scale that the next line resets.
    engine::DOKill(&tr);
    tr.setLocalScale(1.0f);
    if (last) {
        // Growing for 0.2 s and shrinking for 0.3 s makes 0.5 s, so a pulse ends before the next
        // second arrives. The sequence's target is the transform, which lets the DOKill above find
        // it.
        engine::Sequence::Create()
            .Append(engine::DOScale(tr, 1.35f, 0.2f).SetEase(engine::Ease::OutSine))
            .Append(engine::DOScale(tr, 1.0f, 0.3f).SetEase(engine::Ease::InSine))
            .SetTarget(&tr)
            .SetOwner(timerText->weakHandle());
    }
}

void RangeHeader::onClickPause() {
    RangeModel& m = RangeModel::_Instance();
    // Only a round in progress can be paused; a tap in another state is ignored.
    if (m.gameState != SHOOT_STATE::SHOOTING && m.gameState != SHOOT_STATE::GEM_BONUS) return;
    UIManager::_Instance().OpenUIWithoutMask("PausePage", gameObject().parent());
    MessageCenter::_Instance().SendMsg(msg::UI_pause_start);
    // This raises the count in onAddMask by one, so one removal has to follow before the mask can
    // clear.
    MessageCenter::_Instance().SendMsg(msg::UI_range_addMask);
    stopTimer();
}

void RangeHeader::onShootFire(const KeyAndValue*) {
    const SHOOT_STATE s = RangeModel::_Instance().gameState;
    if (!shootLight || (s != SHOOT_STATE::SHOOTING && s != SHOOT_STATE::GEM_BONUS)) return;
    shootLight->SetActive(true);
    if (auto* g = RangeFx::group(shootLight)) {
        // In continuous fire a shot can come while the light still fades, so the old fade is
        // dropped and a new one starts from full alpha.
        engine::DOKill(g);
        g->setAlpha(1);
        engine::DOFade(*g, 0, 0.35f).SetEase(engine::Ease::OutSine);
    }
}

void RangeHeader::onTargetGemScoreSet(const KeyAndValue* kv) {
    // A missing payload counts as 0, which hides the panel and leaves its old text in place.
    const int v = kv ? kv->getOr<int>(0) : 0;
    if (!mGemTargetPanel) return;
    mGemTargetPanel->SetActive(v > 0);
    if (v > 0) RangeFx::setText(mTargetScoreText, std::to_string(v));
}

void RangeHeader::onTargetScoreReach(const KeyAndValue*) {
    if (mImageReach) {
        mImageReach->SetActive(true);
        engine::CanvasGroup* g = RangeFx::group(mImageReach);
        engine::DOKill(g);
        g->setAlpha(0);
        engine::DOFade(*g, 1, 0.65f).SetEase(engine::Ease::OutBack);
        if (engine::RectTransform* rt = mImageReach->rectTransform()) {
            engine::DOKill(rt);
            // Starts 100 units to the right of the resting place and slides back to it. mReachPos
            // is used because the current position may be halfway through an earlier slide.
            rt->setAnchoredPosition(mReachPos.x + 100, mReachPos.y);
            engine::DOAnchorPosX(*rt, mReachPos.x, 0.65f).SetEase(engine::Ease::OutBack);
        }
    }
    MediaManager::PlaySound(RES_SOUND_TYPE::FINISH_GEM_TAEGET);
}

// Clears the round's counters away and leaves the gem count in view. refreshOpenPage later brings
// back the clock, dollar and score panels.
void RangeHeader::onShowTargetBigGem(const KeyAndValue*) {
    for (engine::GameObject* o : {mDollarPanel, mScorePanel, mGemTargetPanel, mTimerPanel, mCombo})
        if (o) o->SetActive(false);
    if (mGemNumPanel) mGemNumPanel->SetActive(true);
}

void RangeHeader::onRangeDollar(const KeyAndValue* kv) { RangeFx::setText(dollarText, RangeFx::valueText(kv)); }

void RangeHeader::onRangeGem(const KeyAndValue* kv) { RangeFx::setText(mLabelGemNum, RangeFx::valueText(kv)); }

void RangeHeader::onRangeScore(const KeyAndValue* kv) {
    const std::string s = RangeFx::valueText(kv);
    // A score of 0 comes from RangeModel::restart and takes the reach badge away; other scores
    // make the number punch.
    if (scoreText && s != "0") {
        engine::Transform& t = scoreText->transform();
        engine::DOKill(&t);
        // Without this reset, a score arriving in the middle of a punch could take the enlarged
        // size as its base.
        t.setLocalScale(1.0f);
        engine::DOPunchScale(t, {1.5f, 1.5f, 0}, 1.0f, 2, 0.3f);
    } else if (s == "0" && mImageReach) {
        mImageReach->SetActive(false);
    }
    RangeFx::setText(scoreText, s);
}

void RangeHeader::onTimer(const KeyAndValue* kv) {
    const int v = kv ? kv->getOr<int>(0) : 0;
    RangeFx::setText(timerText, std::to_string(v));
    styleClock(v);
}

void RangeHeader::onShootStart(const KeyAndValue*) { startTimer(); }

void RangeHeader::onRangeOver(const KeyAndValue*) { stopTimer(); }

void RangeHeader::onCombo(const KeyAndValue* kv) {
    const int v = kv ? kv->getOr<int>(0) : 0;
    RangeFx::setText(mComboXCount, "x" + std::to_string(v));
    if (!mCombo) return;
    mCombo->SetActive(true);
    engine::CanvasGroup* g = RangeFx::group(mCombo);
    // A fade from onBreakCombo may still be running. It must not go on and empty the counter that
    // was just shown.
    engine::DOKill(g);
    g->setAlpha(1);
    if (mComboXCount) {
        engine::Transform& t = mComboXCount->transform();
        engine::DOKill(&t);
        t.setLocalScale(1.0f);
        engine::Sequence::Create()
            .Append(engine::DOScale(t, 1.5f, 0.25f).SetEase(engine::Ease::OutSine))
            .Append(engine::DOScale(t, 1.0f, 0.55f).SetEase(engine::Ease::OutSine))
            .SetTarget(&t)
            .SetOwner(mComboXCount->weakHandle());
    }
    // This second pulse belongs to a count of 1 only; later counts pulse just the number.
    if (v == 1 && mCombo10) {
        engine::Transform& t = mCombo10->transform();
        engine::DOKill(&t);
        t.setLocalScale(1.0f);
        engine::Sequence::Create()
            .Append(engine::DOScale(t, 1.6f, 0.25f).SetEase(engine::Ease::OutSine))
            .Append(engine::DOScale(t, 1.0f, 0.35f).SetEase(engine::Ease::OutSine))
            .SetTarget(&t)
            .SetOwner(mCombo10->weakHandle());
    }
}

void RangeHeader::onBreakCombo(const KeyAndValue*) {
    // restart sends breakCombo even when there was no combo, so a counter already hidden is left
    // alone.
    if (!mCombo || !mCombo->activeSelf()) return;
    engine::CanvasGroup* g = RangeFx::group(mCombo);
    engine::DOKill(g);
    engine::GameObject* combo = mCombo;
    // The group's alpha goes back to 1 at the end, so that the object is hidden by its active flag
    // alone and not by a leftover transparency.
    engine::DOFade(*g, 0, 0.35f).SetEase(engine::Ease::OutSine).OnComplete([g, combo] {
        g->setAlpha(1);
        combo->SetActive(false);
    });
}

void RangeHeader::onAddMask(const KeyAndValue* kv) {
    // Counted before the null test, so requests are tracked even without a mask image.
    ++mMaskInvokeCount;
    if (!mMask) return;
    engine::DOKill(mMask);
    mMask->gameObject().SetActive(true);
    // Each request starts again from clear black. A payload may choose the darkness: 0.5 fades to
    // 0.5, while no value, or one that is not a number, fades to 0.9.
    mMask->setColor(engine::Color{0, 0, 0, 0});
    if (kv && kv->hasValue()) engine::DOFade(*mMask, RangeFx::valueFloat(kv, 0.9f), 0.35f).SetEase(engine::Ease::InSine);
    else engine::DOFade(*mMask, 0.9f, 0.35f).SetEase(engine::Ease::OutSine);
}

void RangeHeader::onRemoveMask(const KeyAndValue* kv) {
    --mMaskInvokeCount;
    // Only the removal that brings the count to 0 clears the mask: after two requests, the first
    // removal leaves it dark and the second fades it out.
    if (mMaskInvokeCount > 0 || !mMask) return;
    // A removal without a matching request leaves the count at zero, not below.
    mMaskInvokeCount = 0;
    // Stops a fade-in that is still running, which would otherwise work against the fade-out.
    engine::DOKill(mMask);
    engine::Image* mask = mMask;
    const bool valued = kv && kv->hasValue();
    engine::DOFade(*mMask, 0, 0.2f)
        .SetEase(valued ? engine::Ease::OutSine : engine::Ease::InSine)
        .OnComplete([mask] { mask->gameObject().SetActive(false); });
}

void RangeHeader::onUIRemoveMask(const KeyAndValue*) {
    // Passes the general mask message on as the range's own. A hidden panel stays out of it, so
    // that pages closed elsewhere do not lower the count.
    if (gameObject().activeInHierarchy()) MessageCenter::_Instance().SendMsg(msg::UI_range_removeMask);
}

void RangeHeader::onPauseContinue(const KeyAndValue*) {
    // The shooting level sends the same pause messages, so a hidden panel must not start the
    // range's clock.
    if (!gameObject().activeInHierarchy()) return;
    if (RangeModel::_Instance().gameState == SHOOT_STATE::SHOOTING) startTimer();
}

void RangeHeader::onPauseRestart(const KeyAndValue*) {
    RangeModel& m = RangeModel::_Instance();
    if (m.gameState != SHOOT_STATE::SHOOTING && m.gameState != SHOOT_STATE::GEM_BONUS) return;
    // The view is reset first, then the counts. The state comes last, because SHOOTING sends
    // shoot_start, on which the clock starts, and it should find the time already reset.
    refreshOpenPage();
    m.restart();
    m.setGameState(SHOOT_STATE::SHOOTING);
}

void RangeHeader::onPauseExit(const KeyAndValue*) {
    RangeModel& m = RangeModel::_Instance();
    if (m.gameState != SHOOT_STATE::SHOOTING && m.gameState != SHOOT_STATE::GEM_BONUS) return;
    UIManager::_Instance().CloseUI("ShootRangePage");
    // This sends no message, so onRangeOver does not run and the clock has to be stopped by the
    // call below.
    m.setGameStateQuiet(SHOOT_STATE::INIT);
    stopTimer();
    // Here the limit itself is enough: with a limit of 5, an unlock of 5 already shows the ad.
    if (PlayerDataModel::_Instance().getMaxUnlock() >= GameConfigMnger::shootRange_InterstitialAdGunLimit) {
        AdStatistics::StatCustomEvent_interstitialAd(kLeaveInterstitial);
        platformAdHelper::showIntersitialAd({});
    }
    platformAdHelper::reportShowLeaderboard();
    if (GuideMnger::_Instance().isInPointGunGuide()) GuideMnger::_Instance().setStep(GUIDE_STEP::NEW_DONE);
}
