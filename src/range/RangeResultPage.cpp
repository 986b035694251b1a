/*
 * Shows the result of a range round and hands its money and gems to the player. Init looks up the
 * objects once and calls refreshOpenPage, which pays the round's reward straight away and arranges
 * the panels by whether the gem target was reached. The get and return buttons therefore only
 * close the page, while the double button pays the same amounts a second time after a video. open_
 * is true from refreshOpenPage until close, and the button handlers use it to ignore late taps.
 * Closing also takes back the range's mask and tells the listeners whether the reward was doubled.
 */
#include "range/RangeResultPage.h"

#include <any>
#include <map>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/time/Scheduler.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/sound/MediaManager.h"
#include "frame/pages/UIHelper.h"
#include "frame/pages/UIManager.h"
#include "frame/core/ZorvUtils.h"
#include "guide/GuideMnger.h"
#include "main/rewards/RewardHelper.h"
#include "player/PlayerDataModel.h"
#include "range/RangeFx.h"
#include "range/RangeModel.h"
#include "services/AdStatistics.h"
#include "services/RewardVideo.h"
#include "services/platformAdHelper.h"
#include "frame/messages/RangeMessages.h"
#include "frame/messages/TutorialMessages.h"

ZORV_REGISTER_COMPONENT(RangeResultPage)

namespace {
constexpr const char* kFinishEvent = "完成靶场";  // "finished the range"

engine::RectTransform* rectOf(engine::GameObject* o) { return o ? o->rectTransform() : nullptr; }
// Moves the object sideways only; its own y is read back and kept.
void setX(engine::GameObject* o, float x) {
    if (auto* rt = rectOf(o)) rt->setAnchoredPosition(x, rt->anchoredPosition().y);
}
void place(engine::GameObject* o, glm::vec2 at) {
    if (auto* rt = rectOf(o)) rt->setAnchoredPosition(at);
}
void show(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void RangeResultPage::Init() {
    if (inited_) return;
    inited_ = true;
    // Prefers the object with the En suffix and falls back to the plain one, so the result is null
    // only if both are absent.
    auto pick = [this](const char* name) {
        engine::GameObject* normal = findChild(name);
        engine::GameObject* en = findChild(std::string(name) + "En");
        if (normal && en) UIHelper::UI_EnImageReplace(normal, en);
        return en ? en : normal;
    };
    mImgNextTarget = pick("imgNextTarget");
    mImgNewHigh = pick("imgNewHigh");
    if (engine::GameObject* bg = findChild("titleBg"))
        if (engine::GameObject* en = findChild("titleBgEn")) UIHelper::UI_EnImageReplace(bg, en);
    mLabelGem = findChild("labelGem");
    mLabelMoney = findChild("labelMoney");
    mLabelTitleScore = findChild("labelTitleScore");
    mLabelTip = findChild("labelTip");
    mLabelSecondScore = findChild("labelSecondScore");
    mLabelCombo = findChild("labelCombo");
    mPanelCombo = findChild("panelCombo");
    mPanelSecondScore = findChild("panelSecondScore");
    mPanelGem = findChild("panelGem");
    mPanelMoney = findChild("panelMoney");
    mPanelReward = findChild("panelReward");
    mBtnDouble = findChild("btn_double");
    mPanelFree = mBtnDouble ? mBtnDouble->Find("PanelFree") : nullptr;
    mPanelAd = mBtnDouble ? mBtnDouble->Find("PanelAd") : nullptr;
    mBtnReturn = findChild("btn_return");
    mBtnGet = findChild("btn_get");
    mLeaderboard = findChild("Leaderboard");
    // The two cells are read here, before refreshOpenPage moves the panels between them; read
    // later, they could hold swapped places.
    if (auto* rt = rectOf(mPanelCombo)) mCell1 = rt->anchoredPosition();
    if (auto* rt = rectOf(mPanelSecondScore)) mCell2 = rt->anchoredPosition();
    for (const char* l : {"labelTitle", "labelComboTitle", "labelSecondTitle", "labelGet", "labelReturn", "labelFree",
                          "labelAd"})
        if (engine::GameObject* o = findChild(l)) UIHelper::LabelTextReplace(o->GetComponent<engine::Text>());
    AddClick("btn_get", [this](engine::GameObject*) { onClickGet(); });
    AddClick("btn_return", [this](engine::GameObject*) { onClickGet(); });
    AddClick("btn_double", [this](engine::GameObject*) { onClickDouble(); });
    AddClick("Leaderboard", [this](engine::GameObject*) { onClickLeaderboard(); });
    AddListener(msg::UI_tutorial_trigger, MsgHandler(this, &RangeResultPage::onTutorialTrigger));
    refreshOpenPage();
}

// Each call hands over the round's money again, so it must run once per finished round.
void RangeResultPage::refreshOpenPage() {
    open_ = true;
    RangeModel& m = RangeModel::_Instance();
    PlayerDataModel& player = PlayerDataModel::_Instance();
    MediaManager::PlaySound(RES_SOUND_TYPE::CHEER);
    std::map<std::string, std::any> p{{"gun", "." + std::to_string(player.m_doubleSeat)}};
    AdStatistics::StatCustomEvent(kFinishEvent, &p);

    // In this guide step the double button shows its free face instead of the ad one.
    const bool freeDouble = GuideMnger::_Instance().Step() == GUIDE_STEP::NEW_SHOOT_REWARD;
    show(mPanelFree, freeDouble);
    show(mPanelAd, !freeDouble);

    // The round's money, gem level and gems are saved as one step.
    auto step = player.transaction();
    player.UpdateMoney(m.dollar);
    // With no money earned there is nothing to double, so the return button takes the place of the
    // get and double buttons. Get and return share one handler.
    const bool earned = m.dollar > engine::BigInteger(0);
    show(mBtnDouble, earned);
    show(mBtnGet, earned);
    show(mBtnReturn, !earned);

    RangeFx::setText(mLabelMoney, ZorvUtils::getPriceString(m.dollar, false));
    RangeFx::setText(mLabelGem, std::to_string(m.earnGem));
    RangeFx::setText(mLabelCombo, std::to_string(m.comboMax));

    // Kept in a field for onClickDouble, because the score and target in the model may have
    // changed by then.
    reached_ = m.isReachGemTargetScore();
    if (reached_) {
        player.UpdateGemLevel();
        player.UpdateGem(m.earnGem, kRewardReason);
        // Read after UpdateGemLevel, so that the title shows the target that follows the one just
        // reached. A value of 0 or less leaves the title text as it was.
        const int next = player.GetNextGemLevelScore();
        if (next > 0) RangeFx::setText(mLabelTitleScore, std::to_string(next));
        show(mPanelGem, true);
        place(mPanelMoney, {72, 0});
        if (auto* rt = mPanelReward ? mPanelReward->rectTransform() : nullptr) rt->setSizeDelta(356, 72);
        RangeFx::setText(mLabelSecondScore, std::to_string(m.score));
        show(mImgNextTarget, true);
        setX(mLabelTitleScore, 40);
        show(mPanelSecondScore, true);
        // With the target reached, the title holds the next target and the round's score moves to
        // the first cell, pushing the combo to the second. In the other case the score is in the
        // title and the combo takes the first cell.
        place(mPanelSecondScore, mCell1);
        place(mPanelCombo, mCell2);
        show(mLabelTip, false);
        show(mImgNewHigh, false);
    } else {
        show(mPanelGem, false);
        place(mPanelMoney, {0, 0});
        if (auto* rt = mPanelReward ? mPanelReward->rectTransform() : nullptr) rt->setSizeDelta(240, 72);
        show(mImgNextTarget, false);
        show(mImgNewHigh, false);
        place(mPanelCombo, mCell1);
        show(mPanelSecondScore, false);
        setX(mLabelTitleScore, -10);
        RangeFx::setText(mLabelTitleScore, std::to_string(m.score));
        show(mLabelTip, true);
        if (m.newHight) animateNewHigh(0.5f);
    }

    // A loop that is still active is left alone, so refreshing an open page does not stack a
    // second one on the same transform.
    if (!mWobble.IsActive() && mLeaderboard) {
        engine::Transform& t = mLeaderboard->transform();
        // A loop killed in mid-swing leaves the icon tilted, so the new one starts from upright.
        t.setLocalEulerAngles(0, 0, 0);
        auto rot = [&t](float z) { return engine::DOLocalRotate(t, {0, 0, z}, 0.15f).SetEase(engine::Ease::OutSine); };
        // Four turns of 0.15 s and a pause of 2 s make a cycle of 2.6 s, repeated until close
        // kills it.
        mWobble = engine::Sequence::Create()
                      .Append(rot(-30))
                      .Append(rot(30))
                      .Append(rot(-30))
                      .Append(rot(0))
                      .AppendInterval(2.0f)
                      .SetLoops(-1)
                      .SetOwner(mLeaderboard->weakHandle());
    }
}

void RangeResultPage::animateNewHigh(float delay) {
    if (!mImgNewHigh) return;
    mImgNewHigh->SetActive(true);
    engine::CanvasGroup* g = RangeFx::group(mImgNewHigh);
    engine::DOKill(g);
    // The badge is active during the delay already, so it has to be transparent until the fade
    // begins.
    g->setAlpha(0);
    engine::RectTransform* rt = rectOf(mImgNewHigh);
    if (!rt) return;
    // The rest position is read on the first call only. A later call may find the badge in the
    // middle of its slide and would take that place for the resting one.
    if (!newHighRestKnown_) {
        newHighRest_ = rt->anchoredPosition();
        newHighRestKnown_ = true;
    }
    engine::DOKill(rt);
    // The slide starts 100 units to the right and runs together with the fade, with the same delay
    // and length.
    rt->setAnchoredPosition(newHighRest_.x + 100, newHighRest_.y);
    engine::DOFade(*g, 1, 0.65f).SetEase(engine::Ease::OutBack).SetDelay(delay);
    engine::DOAnchorPosX(*rt, newHighRest_.x, 0.65f).SetEase(engine::Ease::OutBack).SetDelay(delay);
}

void RangeResultPage::close(bool doubled) {
    // Cleared first, so that a tap arriving while the page goes away finds it closed.
    open_ = false;
    UIManager::_Instance().CloseUIWithoutMask(kName);
    SendMsg(msg::UI_range_removeMask);
    SendMsg(msg::UI_range_removeResult, std::string(), doubled);
    mWobble.Kill();
}

void RangeResultPage::onClickGet() {
    if (!open_) return;
    close(false);
    GuideMnger::_Instance().hideGuideUI();
}

void RangeResultPage::onClickDouble() {
    if (!open_) return;
    const bool fake = GuideMnger::_Instance().isInPointGunGuide();
    RangeModel& m = RangeModel::_Instance();
    // The amounts are copied at the tap, since the model may be reset by a new round before the
    // video ends.
    const engine::BigInteger dollar = m.dollar;
    const int gems = m.earnGem;
    const bool reached = reached_;
    RewardVideo::watch(
        kDoubleWatchPoint,
        [this, self = weakHandle(), dollar, gems, reached] {
            PlayerDataModel& player = PlayerDataModel::_Instance();
            // The order of the test matters: open_ belongs to the page and may be read only when
            // the weak handle shows that the page still exists. The reward below is paid even if
            // the page is gone.
            if (!self.expired() && open_) close(true);
            auto step = player.transaction();
            // refreshOpenPage has already paid this amount once, so a single share is added here
            // while the reward page gets the doubled sum: a round of 500 pays 500 more and shows
            // 1000.
            player.UpdateMoney(dollar);
            // Gems are paid again only if they were paid at opening, that is when the target was
            // reached.
            if (reached) {
                player.UpdateGem(gems, kRewardReason);
                RewardHelper::showGetItemPageDouble(2 * gems, dollar * engine::BigInteger(2));
            } else {
                RewardHelper::showGetItemPage(ITEMType::ITEM_GOLD, dollar * engine::BigInteger(2));
            }
            GuideMnger::_Instance().hideGuideUI();
        },
        {}, fake);
}

void RangeResultPage::onClickLeaderboard() { platformAdHelper::showLeaderboard(); }

void RangeResultPage::onTutorialTrigger(const KeyAndValue* kv) {
    if (!kv) return;
    // The step may arrive as the enum or as a plain int, and the payload answers only for the type
    // it holds, so both are tried.
    const GUIDE_STEP* step = kv->get<GUIDE_STEP>();
    const int* n = kv->get<int>();
    const bool rewardStep = (step && *step == GUIDE_STEP::NEW_SHOOT_REWARD) || (n && *n == int(GUIDE_STEP::NEW_SHOOT_REWARD));
    if (!rewardStep) return;
    // Waits half a second before the guide points at the double button; the button is tested when
    // the wait is over, not when the trigger arrives.
    engine::Scheduler::main().delay(
        0.5f,
        [this] {
            if (mBtnDouble) SendMsg(msg::UI_tutorial_show, std::string("show"), mBtnDouble);
        },
        this);
}
