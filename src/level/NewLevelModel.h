#pragma once
#include <string>
#include <vector>

#include "engine/math/BigInteger.h"
#include "frame/core/Singleton.h"
#include "level/NL_LEVEL_STATE.h"

class CLevelConfig;
class WeaponModel;

// The state of the shooting level being played. Outlives the level scene; the driver
// resets it when a level starts. Most setters broadcast a message that the driver,
// the display, the reload view and the result and revive pages react to.
class NewLevelModel : public Singleton<NewLevelModel> {
public:
    NewLevelModel();

    bool inTouch = false;
    int roundPrefaId = 0;
    bool isPause = false;
    int roundIdx = 1;
    int hitTargetNumOfRound = 0;
    int hitBlockNumOfRound = 0;
    int dieType = 0;  // 0 countdown ran out, 1 a must-not-hit obstacle was hit
    bool xTargetOver = false;
    std::string roundPrefabName;
    NL_LEVEL_STATE gameState = NL_LEVEL_STATE::INIT;
    std::vector<int> mExpectList;
    std::vector<int> mExpectCarrierList;
    CLevelConfig* mLevelConfig = nullptr;  // owned by the definitions' level cache
    int mLevel = 0;
    int SpecialBottleNum = 0;
    engine::BigInteger passReward{0};
    int gemReward = 0;
    int bulletClip = 1;
    int bulletMax = 1;
    int time = 0;
    int score = 0;
    int targetScore = 0;
    int totalGem = 0;
    int earnGem = 0;

    // ---- Properties ----
    NL_LEVEL_STATE GameState() const { return gameState; }
    void setGameState(NL_LEVEL_STATE v);
    int Level() const { return mLevel; }
    void setLevel(int v);
    int BulletClip() const { return bulletClip; }
    void setBulletClip(int n);
    int Time() const { return time; }
    void setTime(int t);
    int Score() const { return score; }
    void setScore(int s);
    int TargetScore() const { return targetScore; }
    void setTargetScore(int n);
    int EarnGem() const { return earnGem; }
    void setEarnGem(int v) { earnGem = v; }
    // The gun on the double seat; null when there is none.
    const WeaponModel* UseWeapon() const;
    // Its bullet damage, or the default power without a gun.
    float BullentPower() const;

    // ---- Queries ----
    bool isBossLevel() const;
    bool isBossRound() const;
    bool isGuideMaskRound() const;
    bool isNowRoundHasCountDown() const;
    bool arriveScore() const { return score >= targetScore; }
    bool isRoundOver() const { return score >= targetScore || xTargetOver; }
    bool isGameOver() const;
    bool isSuccess() const;
    bool checkBullentFull() const { return bulletClip >= bulletMax; }
    const std::vector<int>& getLevelTargetList() const;
    std::vector<int>& getExpectTargetList() { return mExpectList; }
    std::vector<int>& getExpectTargetCarrierList() { return mExpectCarrierList; }
    int getLevelOfBossLimit() const;
    int getLevelOfNormalLimit() const;
    // The round a level starts at: the remotely settable start round, kept within the
    // level's rounds (logged when it had to be moved).
    int firstRoundOfLevel() const;
    // The level limit in force, at least 1 (an override below it is logged and ignored).
    static int levelLimit();
    int getMatchGun() const;
    static int _getGunMathLevelNum(int gun);
    // 1: progress towards the next new target kind, 2: towards the next boss gems.
    int isResult_unlockOrGem(float& from, float& to) const;

    // ---- Commands ----
    void restart();
    void resetTime();
    void checkRoundOver();
    void calcReward();
    void logHitNumOfRound() const;
    void callUseGunVibrate(bool isLong) const;

    // Back to the state of a freshly made model.
    void clearState();
};
