/*
 * Forwards each query to the shared PlayerDataModel and keeps no copy, so an answer follows the
 * model's state at the moment of the call; a timeNow of -1 prices the next purchase from the
 * model's own count.
 */
#include "player/PlayerConfigContext.h"

#include "player/PlayerDataModel.h"

int PlayerConfigContext::maxUnlock() const {
    return PlayerDataModel::_Instance().getMaxUnlock();
}

int PlayerConfigContext::challengeLevel() const {
    return PlayerDataModel::_Instance().ChallengeLevel();
}

engine::BigInteger PlayerConfigContext::getPreferenceNowPrice(int gunType, int timeNow) const {
    return PlayerDataModel::_Instance().getPreferenceNowPrice(gunType, timeNow);
}

int PlayerConfigContext::getFoodGemPrice(int foodType, int timeNow) const {
    return PlayerDataModel::_Instance().getFoodGemPrice(foodType, timeNow);
}

float PlayerConfigContext::getNowShootRewardRatio() const {
    return PlayerDataModel::_Instance().getNowShootRewardRatio();
}
