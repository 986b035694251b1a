/*
 * Shows the offline income waiting in the player's record and lets the player either collect it or
 * double it with a video. Opening moves the amount from the record into mAmount, and both ways out
 * work from that copy and then zero it. Collecting moves no money here, because the shown sum is
 * already in the balance; only the video path adds any.
 */
#include "main/rewards/OfflineRewardPage.h"

#include <string>

#include "config/GameConfigMnger.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/RefVisitor.h"
#include "engine/ui/Text.h"
#include "frame/text/GameText.h"
#include "frame/sound/MediaManager.h"
#include "frame/sound/RES_SOUND_TYPE.h"
#include "frame/pages/ITEMType.h"
#include "frame/pages/UIHelper.h"
#include "frame/pages/UIManager.h"
#include "frame/core/ZorvUtils.h"
#include "player/PlayerDataModel.h"
#include "services/RewardVideo.h"
#include "main/rewards/RewardHelper.h"

ZORV_REGISTER_COMPONENT(OfflineRewardPage)

namespace {
std::string withArg(std::string text, const std::string& arg) { return GameText::format(std::move(text), {arg}); }
}  // namespace

void OfflineRewardPage::visitRefs(engine::RefVisitor& v) {
    v.ref("mLabelMoney", mLabelMoney);
    v.ref("mLabelTip", mLabelTip);
}

void OfflineRewardPage::Init() {
    if (inited_) return;
    inited_ = true;
    if (mLabelTip)
        mLabelTip->setText(
            withArg(GameText::getText("OfflineRewardPage_tip"), std::to_string(GameConfigMnger::maxOfflinePeriod)));
    AddClick("btn_get", [this](engine::GameObject*) { onClickGet(); });
    AddClick("btnOk", [this](engine::GameObject*) { onClickDouble(); });
    onOpen();
}

void OfflineRewardPage::refreshOpenPage() { onOpen(); }

void OfflineRewardPage::onOpen() {
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    mAmount = pd.LastOfflineReward();
    // Clearing the record hands the amount to this page alone; without it, the next opening would
    // offer the same income again.
    pd.setLastOfflineReward(engine::BigInteger(0));
    if (mLabelMoney) mLabelMoney->setText(withArg("+{0}", ZorvUtils::getPriceString(mAmount)));
}

void OfflineRewardPage::onClickGet() {
    UIManager::_Instance().CloseUI("OfflineRewardPage");
    RewardHelper::showGetItemPage(ITEMType::ITEM_GOLD, mAmount);
    mAmount = engine::BigInteger(0);
}

void OfflineRewardPage::onClickDouble() {
    // The video ends later, when the page may already be destroyed, so the callback tests this
    // handle before it touches the page.
    std::weak_ptr<void> alive = weakHandle();
    RewardVideo::watch(kWatchPoint, [this, alive] {
        if (!alive.expired()) payDouble();
    });
}

void OfflineRewardPage::payDouble() {
    // Adds the amount once, though the pop-up shows twice as much: with 500 shown, 500 was paid
    // earlier, 500 is added here and the pop-up reads 1000.
    PlayerDataModel::_Instance().UpdateMoney(mAmount);
    MediaManager::PlaySound(RES_SOUND_TYPE::CHEER);
    RewardHelper::showGetItemPage(ITEMType::ITEM_GOLD, mAmount * engine::BigInteger(2));
    mAmount = engine::BigInteger(0);
    UIManager::_Instance().CloseUI("OfflineRewardPage");
}
