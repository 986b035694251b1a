/*
 * Announces a reward: gems and money share one page and a cheer sound and differ in the message
 * sent last, while the again-reward has its own page.
 */
#include "main/RewardPopups.h"

#include "frame/MediaManager.h"
#include "frame/MessageCenter.h"
#include "frame/RES_SOUND_TYPE.h"
#include "frame/UIManager.h"

void RewardPopups::showGems(int /*gems*/) {
    UIManager::_Instance().OpenUI("GetItemPage");
    MediaManager::PlaySound(RES_SOUND_TYPE::CHEER);
    // Sent after OpenUI, so a page that subscribes while opening can receive it.
    MessageCenter::_Instance().SendMsg("UI_show_gemAction");
}

void RewardPopups::showMoney(const engine::BigInteger& /*money*/) {
    UIManager::_Instance().OpenUI("GetItemPage");
    MediaManager::PlaySound(RES_SOUND_TYPE::CHEER);
    MessageCenter::_Instance().SendMsg("UI_show_dollarAction");
}

void RewardPopups::showAgainAward(int /*gems*/, const std::string& /*watchPoint*/) {
    UIManager::_Instance().OpenUI("AgainRewardPage");
}
