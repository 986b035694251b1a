#pragma once
#include <cstdint>

#include "engine/math/BigInteger.h"
#include "frame/core/Singleton.h"
#include "range/SHOOT_STATE.h"

class WeaponModel;
namespace engine {
class GameObject;
}

// The state of one visit to the shooting range. Every setter stores its value and
// announces it through the message center; the range's panels draw from those
// messages. The round's money is always the reward formula over the round's counts.
class RangeModel : public Singleton<RangeModel> {
public:
    using BigInteger = engine::BigInteger;

    RangeModel();

    // The gun on the double seat; null when the table has no such gun.
    static WeaponModel* UseWeapon();
    // Round length in whole seconds.
    static int32_t roundLength();
    // Whether a range handler should react: the range page is up or a round is on.
    // The range page stays cached for the whole game while the shooting level sends
    // the same pause messages, so a hidden range in INIT ignores them.
    bool isLive(const engine::GameObject* panel) const;

    SHOOT_STATE GameState() const { return gameState; }
    void setGameState(SHOOT_STATE s);
    // The state without its side effects (leaving from the pause page).
    void setGameStateQuiet(SHOOT_STATE s) { gameState = s; }

    void setBulletClip(int32_t v);
    void setBlood(int32_t v);
    void setBloodUp(int32_t v);
    void setTime(int32_t v);
    void setScore(int32_t v);
    void setDollar(const BigInteger& v);
    void setTargetScore(int32_t v);
    void setComboCount(int32_t v);
    void setHitCount(int32_t v);
    void setRing(int32_t v);
    void setTenHit(int32_t v);
    void setEarnGem(int32_t v);

    BigInteger getTenCircleAward() const;
    BigInteger getHitAward() const;
    BigInteger getAllShootReward() const;
    bool checkBullentFull() const { return bulletClip >= bulletMax; }
    bool isReachGemTargetScore() const { return targetScore != 0 && score >= targetScore; }
    void resetTime() { time = roundLength(); }
    void restart();

    bool mIsReachTarget = false;
    bool mIsShowGemTarget = false;
    SHOOT_STATE gameState = SHOOT_STATE::INIT;
    BigInteger shootReward{0};
    BigInteger everyShootReward{0};
    int32_t blood = 0;
    int32_t bloodUp = 0;
    int32_t bulletClip = 0;
    int32_t bulletMax = 0;
    int32_t time = 0;
    int32_t score = 0;
    int32_t lastScore = 0;
    BigInteger dollar{0};
    int32_t targetScore = 0;
    int32_t comboCount = -1;
    int32_t comboMax = 0;
    int32_t hitCount = 0;
    int32_t ring = 0;
    int32_t tenHit = 0;
    int32_t totalGem = 0;
    int32_t earnGem = 0;
    bool newHight = false;
};
