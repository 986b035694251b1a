/*
 * Answers each question by asking the owning singleton at the moment of the call: the player
 * record, the tutorial, the range or the timed level. The class declares no fields, so there is no
 * copy here to keep in step with those models.
 */
#include "app/ZorvGameHost.h"

#include "guide/GuideMnger.h"
#include "player/PlayerDataModel.h"
#include "range/RangeModel.h"
#include "services/platformAdHelper.h"
#include "timedlevel/LevelModel.h"

bool ZorvGameHost::isNewPlayer() const { return PlayerDataModel::_Instance().IsNew(); }

bool ZorvGameHost::soundOn() const { return PlayerDataModel::_Instance().IsVoiceOPen(); }

bool ZorvGameHost::vibrationOn() const { return PlayerDataModel::_Instance().IsVibrationOpen(); }

bool ZorvGameHost::guideRunning() const { return GuideMnger::_Instance().isInGuide(); }

int ZorvGameHost::rangeLastScore() const { return RangeModel::_Instance().lastScore; }

int ZorvGameHost::rangeComboCount() const { return RangeModel::_Instance().comboCount; }

// True only in the GEM_BONUS state; every other range state answers false.
bool ZorvGameHost::rangeBonus() const { return RangeModel::_Instance().gameState == SHOOT_STATE::GEM_BONUS; }

// One score goes to two separate calls, the leaderboard report first.
void ZorvGameHost::reportBestScore(int score) {
    platformAdHelper::reportLeaderboardScore(score);
    platformAdHelper::PKX_highestScore(score);
}

int ZorvGameHost::timedLevel() const { return PlayerDataModel::_Instance().TimedLevel(); }

bool ZorvGameHost::timedLevelShooting() const { return LevelModel::_Instance().gameState == LEVEL_STATE::SHOOTING; }

int ZorvGameHost::timedLevelClip() const { return LevelModel::_Instance().bulletClip; }

bool ZorvGameHost::timedLevelClipFull() const { return LevelModel::_Instance().checkBullentFull(); }

void ZorvGameHost::setTimedLevelClip(int clip) { LevelModel::_Instance().setBulletClip(clip); }

// Raises or lowers the maximum before filling the clip, so code reached from setBulletClip would
// already read the new capacity.
void ZorvGameHost::refillTimedLevelClip(int full) {
    LevelModel& m = LevelModel::_Instance();
    m.bulletMax = full;
    m.setBulletClip(full);
}
