#include "app/ZorvGameHost.h"

#include "player/PlayerDataModel.h"
#include "services/platformAdHelper.h"

bool ZorvGameHost::isNewPlayer() const { return PlayerDataModel::_Instance().IsNew(); }

bool ZorvGameHost::soundOn() const { return PlayerDataModel::_Instance().IsVoiceOPen(); }

bool ZorvGameHost::vibrationOn() const { return PlayerDataModel::_Instance().IsVibrationOpen(); }

void ZorvGameHost::reportBestScore(int score) {
    platformAdHelper::reportLeaderboardScore(score);
    platformAdHelper::PKX_highestScore(score);
}
