/*
 * Gives pages their shared price checks and reward pop-ups. The checks compare a price with the
 * player's balance and, on a shortfall, tell the player themselves, so a caller only has to stop
 * on false. The pop-up methods open a page by name, fill it, then play the cheer and send the
 * burst messages; none of them changes the balance.
 */
#include "main/rewards/RewardHelper.h"

#include <algorithm>
#include <cstdint>

#include "frame/messages/MessageCenter.h"
#include "frame/pages/ToastMessage.h"
#include "frame/pages/UIManager.h"
#include "frame/sound/MediaManager.h"
#include "main/rewards/AgainRewardPage.h"
#include "main/rewards/GetItemPage.h"
#include "player/PlayerDataModel.h"
#include "frame/messages/BoardMessages.h"

bool RewardHelper::checkMoneyEnough(const engine::BigInteger& money) {
    // A balance equal to the price is enough: 100 against a price of 100 passes.
    if (PlayerDataModel::_Instance().GetMoney() >= money) return true;
    UIManager::_Instance().OpenUI("GoldGetPage");
    return false;
}

bool RewardHelper::checkGemEnough(int32_t gem) {
    if (PlayerDataModel::_Instance().GetGem() >= gem) return true;
    ToastMessage::showToastKey("FoodShopPage_gem_not_enough");
    return false;
}

void RewardHelper::showGetItemPage(ITEMType type, const engine::BigInteger& num) {
    auto* page = dynamic_cast<GetItemPage*>(UIManager::_Instance().OpenUI("GetItemPage"));
    // The cast gives null when no page opened or it has another type. Only the filling is skipped
    // then; the sound and the burst still follow.
    if (page) {
        int32_t gems = 0;
        // Gems are passed on as a 32-bit number, so larger values are clamped rather than wrapped:
        // 5,000,000,000 becomes 2,147,483,647. For money, gems stays 0 and num carries the amount.
        if (type == ITEMType::ITEM_GEM)
            gems = static_cast<int32_t>(std::clamp<int64_t>(num.clampToInt64(), INT32_MIN, INT32_MAX));
        page->reUse(false, type, gems, num);
    }
    MediaManager::PlaySound(RES_SOUND_TYPE::CHEER);
    MessageCenter::_Instance().SendMsg(type == ITEMType::ITEM_GOLD ? msg::UI_show_dollarAction : msg::UI_show_gemAction);
}

void RewardHelper::showGetItemPageDouble(int32_t gemNum, const engine::BigInteger& moneyNum) {
    if (auto* page = dynamic_cast<GetItemPage*>(UIManager::_Instance().OpenUI("GetItemPage")))
        page->reUse(true, ITEMType::ITEM_GEM, gemNum, moneyNum);
    MediaManager::PlaySound(RES_SOUND_TYPE::CHEER);
    MessageCenter::_Instance().SendMsg(msg::UI_show_dollarAction);
    MessageCenter::_Instance().SendMsg(msg::UI_show_gemAction);
}

void RewardHelper::showAgainAward(int32_t gemNum, const std::string& param) {
    if (auto* page = dynamic_cast<AgainRewardPage*>(UIManager::_Instance().OpenUI("AgainRewardPage")))
        page->setAward(gemNum, param.empty() ? "unknow" : param);
}
