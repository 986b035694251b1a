/*
 * Offers a daily number of gem gifts for videos, and a countdown to the next day once they are
 * used up. refresh is the centre: it reads the player's allowance, shows either the claim button
 * or the countdown, and tells other listeners. A finished countdown applies the login rules and
 * refreshes again, as does a claim after its video. The page also listens to the message refresh
 * sends, so refreshing_ breaks that loop.
 */
#include "main/rewards/GiftPage.h"

#include <algorithm>
#include <string>

#include "config/GameConfigMnger.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RefVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frame/text/GameText.h"
#include "frame/pages/ITEMType.h"
#include "frame/core/ObjRef.h"
#include "frame/widgets/TimeCDHelper.h"
#include "frame/pages/UIHelper.h"
#include "frame/pages/UIManager.h"
#include "frame/core/ZorvUtils.h"
#include "services/RewardVideo.h"
#include "player/PlayerDataModel.h"
#include "main/rewards/RewardHelper.h"
#include "frame/messages/BoardMessages.h"

ZORV_REGISTER_COMPONENT(GiftPage)

namespace {
constexpr int32_t kDay = 86400;
}

void GiftPage::visitRefs(engine::RefVisitor& v) {
    v.ref("mPanelReward", mPanelReward);
    v.ref("mPanelCountdown", mPanelCountdown);
    v.ref("mBtnGet", mBtnGet);
    v.ref("mLabelAward", mLabelAward);
    v.ref("mLabelLeft", mLabelLeft);
    v.ref("mLabelBtnGet", mLabelBtnGet);
}

int GiftPage::dailyAward(const PlayerDataModel& player) {
    // Level 0 has no price to derive from and takes the minimum. Otherwise the price is shared
    // over the day's videos: 100 over 3 gives 33, which is raised to the minimum if that is
    // higher.
    const int level = player.getMinGemBuyFood();
    if (level == 0) return GameConfigMnger::dailyGiftMinAward;
    const int share = PlayerDataModel::getFoodGemBasePrice(level) / GameConfigMnger::dailyGiftAdsCount;
    return std::max(GameConfigMnger::dailyGiftMinAward, share);
}

// The result runs from 1 to 86400 and is never 0: 100 gives 86300, and exactly 86400 gives a full
// day.
int32_t GiftPage::secondsToNextDay(int32_t nowS) {
    // Plain division rounds toward zero, so negative times are rounded down by hand: -1 falls in
    // day -1 and leaves 1 second.
    const int32_t today = nowS >= 0 ? nowS / kDay : -((-nowS + kDay - 1) / kDay);
    // Subtracting nowS before adding the day keeps the sum within 32 bits; on day 24855 the next
    // midnight itself would not fit.
    return today * kDay - nowS + kDay;
}

void GiftPage::Init() {
    if (inited_) return;
    inited_ = true;
    mUIType = UIType::Pop;
    if (!mBtnGet) mBtnGet = findChild("btnGet");
    AddClick("Close", [this](engine::GameObject*) { close(); });
    AddClick("btnClose", [this](engine::GameObject*) { close(); });
    AddClick("btnGet", [this](engine::GameObject*) { onClickGet(); });
    // Sent after a return from the background (among others): the countdown starts again
    // from the clock.
    AddListener(msg::UI_dailyNumberChange, MsgHandler(this, &GiftPage::onDailyNumberChange));
    refresh();
}

void GiftPage::refreshOpenPage() { refresh(); }

// The tick callbacks hold a raw this, so the countdown must not outlive the page.
void GiftPage::OnDestroy() { stopCountdown(); }

void GiftPage::onDailyNumberChange(const KeyAndValue*) {
    // Ignores the page's own message sent during refresh, and keeps a hidden page from starting a
    // countdown.
    if (refreshing_ || !gameObject().activeInHierarchy()) return;
    refresh();
}

void GiftPage::refresh() {
    refreshing_ = true;
    PlayerDataModel& player = PlayerDataModel::_Instance();
    award_ = dailyAward(player);
    if (mLabelAward) mLabelAward->setText(std::string("x").append(std::to_string(award_)));
    const int left = player.getDailyGiftAdsLeftCount();
    if (mLabelLeft) mLabelLeft->setText(GameText::getText("DailyGiftpage_today_left") + std::to_string(left));
    const bool open = left > 0;
    if (mPanelReward) mPanelReward->SetActive(open);
    if (mPanelCountdown) mPanelCountdown->SetActive(!open);
    setClaimEnabled(open);
    if (open) {
        stopCountdown();
        if (mLabelBtnGet) mLabelBtnGet->setText(GameText::getText("Gift_get"));
    } else {
        startCountdown();
    }
    // Sent while refreshing_ is still set; clearing the flag first would let this send start
    // another refresh.
    SendMsg(msg::UI_dailyNumberChange);
    refreshing_ = false;
}

void GiftPage::setClaimEnabled(bool on) {
    if (!mBtnGet) return;
    if (auto* b = mBtnGet->GetComponent<engine::Button>()) b->setInteractable(on);
    // The button carries a lit and a greyed face; the play mark belongs to the lit one.
    if (auto* lit = mBtnGet->Find("BgOn")) lit->SetActive(on);
    if (auto* grey = mBtnGet->Find("BgOff")) grey->SetActive(!on);
    if (auto* icon = mBtnGet->Find("Icon")) icon->SetActive(on);
}

void GiftPage::startCountdown() {
    const int32_t now = ZorvUtils::GetNowTimeS();
    const int32_t t = secondsToNextDay(now);
    // The time shown follows the clock, not the ticks: ticks stop while the game is away
    // and game time can run slow or fast.
    countdownEnd_ = int64_t(now) + t;
    counting_ = true;
    // Both callbacks test this handle before they use this.
    std::weak_ptr<void> alive = weakHandle();
    TimeCDHelper::startTick(
        1, t + 1,
        [this, alive](int32_t) {
            if (alive.expired()) return;
            const int64_t left = countdownEnd_ - ZorvUtils::GetNowTimeS();
            if (left <= 0) {
                // Stopped before onCountdownDone, because its refresh may start a new countdown
                // that a later stop would end.
                TimeCDHelper::stopTick();
                onCountdownDone();
                return;
            }
            if (mLabelBtnGet) mLabelBtnGet->setText(UIHelper::getTimeFormatString(int32_t(left), true));
        },
        [this, alive] {
            if (alive.expired()) return;
            onCountdownDone();
        });
}

void GiftPage::stopCountdown() {
    // stopTick does not say which tick it means, so it is called here just for a countdown this
    // page has started.
    if (!counting_) return;
    counting_ = false;
    TimeCDHelper::stopTick();
}

void GiftPage::onCountdownDone() {
    // Cleared first, so that the refresh below does not stop a tick that has already ended.
    counting_ = false;
    // A new day: the login rules reset the day's allowance.
    PlayerDataModel::_Instance().applyLogin();
    refresh();
}

void GiftPage::onClickGet() {
    // Checks the allowance itself instead of relying on the button's disabled state.
    if (PlayerDataModel::_Instance().getDailyGiftAdsLeftCount() <= 0) return;
    RewardVideo::watch(kWatchPoint, [self = ObjRef<GiftPage>(this)] {
        if (!self) return;
        PlayerDataModel& player = PlayerDataModel::_Instance();
        // Read before refresh, which works award_ out anew; the player gets the amount that was on
        // show.
        const int gems = self->award();
        auto step = player.transaction();  // the allowance and the gems together
        player.updateDailyGiftAdsLeft();
        self->refresh();
        player.UpdateGem(gems, kWatchPoint);
        RewardHelper::showGetItemPage(ITEMType::ITEM_GEM, engine::BigInteger(gems));
    });
}

void GiftPage::close() {
    stopCountdown();
    UIManager::_Instance().CloseUI(kPageName);
}
