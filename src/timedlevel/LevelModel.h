#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/BigInteger.h"
#include "frame/core/Singleton.h"
#include "timedlevel/LevelTargetData.h"

class WeaponModel;

enum class LEVEL_STATE : int { INIT = 0, SHOOTING = 1, REVIVE = 2, REVIVE_SHOOTING = 3, OVER = 4 };

// The state of the timed level: its targets, clip, clock and score. Every setter
// stores its value and announces it; the level page and its panels draw from those
// messages. The two rewards are computed when the level ends.
class LevelModel : public Singleton<LevelModel> {
public:
    using BigInteger = engine::BigInteger;

    LevelModel();

    // The gun on the double seat; null when the table has no such gun.
    static WeaponModel* UseWeapon();
    static constexpr const char* kEnterEvent = "进入闯关";  // "entered the level"
    // Records eventName with the level and the gun ("." and the number each).
    static void recordLevelEvent(const char* eventName);
    // An attempt starts: the enter event and the advertising facade's level-start hook.
    static void reportAttemptStart();
    // The damage of one shot of that gun.
    static float BullentPower();
    // The level's length in whole seconds.
    static int32_t roundLength();

    void setGameState(LEVEL_STATE s);
    void setLevel(int32_t level);
    void setTime(int32_t v);
    void setScore(int32_t v);
    void setBulletClip(int32_t v);

    void restart();
    bool isSuccess() const { return score >= targetScore; }
    bool checkBullentFull() const { return bulletClip >= bulletMax; }
    // Both rewards of the level as it stands (called when it ends).
    void computeRewards();
    // The money the level pays before its split into pass and hit rewards.
    static BigInteger levelBaseReward(int32_t level);

    LEVEL_STATE gameState = LEVEL_STATE::INIT;
    std::vector<LevelTargetData> m_levelTargets;
    int32_t mLevel = 0;
    BigInteger passReward{0};
    BigInteger hitReward{0};
    int32_t bulletClip = 0;
    int32_t bulletMax = 0;
    int32_t time = 0;
    int32_t score = 0;
    int32_t targetScore = 0;
    int32_t totalGem = 0;
    int32_t earnGem = 0;

private:
    void rebuildTargets();
};
