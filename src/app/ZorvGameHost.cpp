#include "app/ZorvGameHost.h"

#include "guide/GuideMnger.h"
#include "player/PlayerDataModel.h"
#include "range/RangeModel.h"
#include "services/platformAdHelper.h"

bool ZorvGameHost::isNewPlayer() const { return PlayerDataModel::_Instance().IsNew(); }

bool ZorvGameHost::soundOn() const { return PlayerDataModel::_Instance().IsVoiceOPen(); }

bool ZorvGameHost::vibrationOn() const { return PlayerDataModel::_Instance().IsVibrationOpen(); }

bool ZorvGameHost::guideRunning() const { return GuideMnger::_Instance().isInGuide(); }

int ZorvGameHost::rangeLastScore() const { return RangeModel::_Instance().lastScore; }

int ZorvGameHost::rangeComboCount() const { return RangeModel::_Instance().comboCount; }

bool ZorvGameHost::rangeBonus() const { return RangeModel::_Instance().gameState == SHOOT_STATE::GEM_BONUS; }

void ZorvGameHost::reportBestScore(int score) {
    platformAdHelper::reportLeaderboardScore(score);
    platformAdHelper::PKX_highestScore(score);
}
