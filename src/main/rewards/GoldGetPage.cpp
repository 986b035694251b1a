/*
 * Offers money for a watched video and pays it once the video's callback runs. Opening or
 * reopening the page recomputes the offer from the player's record into mAmount, and the claim
 * pays that stored amount, so the player receives what the label showed. Claiming also raises the
 * day's count, then shows the reward pop-up and closes the page.
 */
#include "main/rewards/GoldGetPage.h"

#include "config/TableManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/RefVisitor.h"
#include "engine/ui/Text.h"
#include "frame/pages/ITEMType.h"
#include "frame/core/ObjRef.h"
#include "frame/pages/UIHelper.h"
#include "frame/pages/UIManager.h"
#include "frame/core/ZorvUtils.h"
#include "services/RewardVideo.h"
#include "player/PlayerDataModel.h"
#include "main/rewards/RewardHelper.h"

ZORV_REGISTER_COMPONENT(GoldGetPage)

void GoldGetPage::visitRefs(engine::RefVisitor& v) { v.ref("mLabelAmount", mLabelAmount); }

bool GoldGetPage::supplyAmount(const PlayerDataModel& player, engine::BigInteger& out) {
    const int level = player.getMaxGoldBuyFood();
    // The gun record is checked before out is written. On false, refresh() returns early, so the
    // label and mAmount keep their previous, matching values.
    if (!TableManager::GetWeaponV2(level)) return false;
    out = ZorvUtils::bigMutiply(player.getPreferenceNowPrice(level), player.getNowGoldSupplyNum());
    return true;
}

void GoldGetPage::Init() {
    if (inited_) return;
    inited_ = true;
    auto close = [](engine::GameObject*) { UIManager::_Instance().CloseUI(kPageName); };
    AddClick("Close", close);
    AddClick("btnClose", close);
    AddClick("btnOk", [this](engine::GameObject*) { onClickOk(); });
    refresh();
}

void GoldGetPage::refreshOpenPage() { refresh(); }

void GoldGetPage::refresh() {
    if (!supplyAmount(PlayerDataModel::_Instance(), mAmount)) return;
    if (mLabelAmount) mLabelAmount->setText(ZorvUtils::getPriceString(mAmount));
}

void GoldGetPage::onClickOk() {
    RewardVideo::watch(kWatchPoint, [self = ObjRef<GoldGetPage>(this)] {
        if (!self) return;
        PlayerDataModel& player = PlayerDataModel::_Instance();
        // Copied before the day's count changes, so a refresh that recomputes mAmount meanwhile
        // cannot alter what is paid and shown.
        const engine::BigInteger money = self->amount();
        auto step = player.transaction();  // the day's count and the money together
        player.UpdateGiftpackTimes(1);
        player.UpdateMoney(money);
        RewardHelper::showGetItemPage(ITEMType::ITEM_GOLD, money);
        UIManager::_Instance().CloseUI(kPageName);
    });
}
