/*
 * Keeps the numbers of a round and sends a message when a setter changes them, so the panels need
 * not poll. Entering SHOOTING works out the value of a hit from the current gun; hits and tens
 * then recompute the money through getAllShootReward. GEM_BONUS loads the blood and gems of the
 * next gem level, and setBlood turns the damage into gems. The round ends in OVER, either from
 * blood reaching 0 or from the caller that runs the clock.
 */
#include "range/RangeModel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "config/GameConfigMnger.h"
#include "config/TableManager.h"
#include "engine/core/GameObject.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/core/ZorvUtils.h"
#include "guide/GuideMnger.h"
#include "player/PlayerDataModel.h"
#include "config/WeaponModel.h"
#include "frame/messages/RangeMessages.h"
#include "frame/messages/ModeMessages.h"

namespace {
void send(const char* type) { MessageCenter::_Instance().SendMsg(type); }
// The payload keeps the exact type T, so a listener has to ask for the same type: a value sent as
// int32_t is read with get<int>.
template <class T>
void send(const char* type, const char* key, T value) {
    KeyAndValue kv(std::string(key), std::any(std::move(value)));
    MessageCenter::_Instance().SendMsg(type, kv);
}
}  // namespace

RangeModel::RangeModel() { time = roundLength(); }

WeaponModel* RangeModel::UseWeapon() { return TableManager::GetWeaponV2(PlayerDataModel::_Instance().m_doubleSeat); }

// A part of a second is cut off; 1.5 minutes give 90.
int32_t RangeModel::roundLength() { return int32_t(GameConfigMnger::shootingRoundDurationM * 60.0f); }

bool RangeModel::isLive(const engine::GameObject* panel) const {
    return gameState != SHOOT_STATE::INIT || (panel && panel->activeInHierarchy());
}

void RangeModel::setGameState(SHOOT_STATE s) {
    gameState = s;
    switch (s) {
    case SHOOT_STATE::INIT:
        break;
    case SHOOT_STATE::SHOOTING: {
        WeaponModel* gun = UseWeapon();
        shootReward = gun ? gun->getShootRewardMoney() : BigInteger(0);
        // A table row without a hit expectation would divide by zero: it earns nothing per ring.
        const int expect = gun ? gun->getGunHitExpect() : 0;
        const int ratio = GameConfigMnger::shootingAwardHitLimitRatio;
        // With a reward of 1000, a ratio of 2 and an expectation of 10, each counted hit is worth
        // 50.
        everyShootReward = (expect > 0 && ratio > 0) ? shootReward / BigInteger(ratio) / BigInteger(expect) : BigInteger(0);
        send(msg::shoot_start);
        break;
    }
    case SHOOT_STATE::GEM_BONUS:
        if (auto row = PlayerDataModel::_Instance().GetNextGemLevelData()) {
            // bloodUp must be set before setBlood, which divides by it. Full blood earns 0 gems
            // whatever totalGem holds, so the total can follow afterwards.
            bloodUp = (*row)[2];
            setBlood(bloodUp);
            totalGem = (*row)[3];
        }
        break;
    case SHOOT_STATE::OVER:
        send(msg::range_over);
        break;
    }
}

void RangeModel::setBulletClip(int32_t v) {
    bulletClip = v;
    // An empty clip first ends the firing and then asks for a refill. A negative value does the
    // same but sends no clip text.
    if (v <= 0) {
        send(msg::shoot_cancel);
        send(msg::refill);
    }
    if (v >= 0) {
        // Reads the field and not v, so the text shows the clip as the messages above left it. 5
        // of 30 is red, a full 30 is white.
        const char* colour = bulletClip < bulletMax ? "#ff0000" : "#ffffff";
        std::string text = std::string("<color=") + colour + ">" + std::to_string(bulletClip) + "</color> / " +
                           std::to_string(bulletMax);
        send(msg::clip, "clip", text);
    }
}

void RangeModel::setBlood(int32_t v) {
    blood = std::max(0, v);
    // Without an upper limit there is no share to compute, and the division below would be by
    // zero.
    if (bloodUp == 0) return;
    const float left = float(blood) / float(bloodUp);
    send(msg::UI_blood_changed, "blood", left);
    // The gems follow the blood lost, rounded down: with 50 of 200 left and 40 gems in total, (1 -
    // 0.25) * 40 gives 30.
    setEarnGem(int32_t((1.0 - double(blood) / double(bloodUp)) * double(totalGem)));
    if (blood <= 0) setGameState(SHOOT_STATE::OVER);
}

void RangeModel::setBloodUp(int32_t v) {
    bloodUp = v;
    setBlood(v);
}

void RangeModel::setTime(int32_t v) {
    time = v;
    send(msg::timer, "timer", v);
    if (v >= 1 && v <= 5) send(msg::timing, "timer", v);
}

void RangeModel::setScore(int32_t v) {
    score = v;
    send(msg::rangeScore, "score", v);
    if (GuideMnger::_Instance().isInGuide()) return;
    // mIsReachTarget lets the message out once per round; a target of 0 means there is none.
    if (targetScore != 0 && score >= targetScore && !mIsReachTarget) {
        mIsReachTarget = true;
        send(msg::targetScoreReach);
    }
}

void RangeModel::setDollar(const BigInteger& v) {
    dollar = v;
    send(msg::rangeDollar, "dollar", ZorvUtils::getPriceString(dollar, false));
}

void RangeModel::setTargetScore(int32_t v) {
    targetScore = v;
    send(msg::targetGemScoreSet, "score", v);
}

void RangeModel::setComboCount(int32_t v) {
    comboCount = v;
    if (v > comboMax) comboMax = v;
    // A count of 0 sends nothing. A negative one, such as the resting value -1, breaks the combo.
    if (v > 0) send(msg::combo, "combo", v);
    else if (v < 0) send(msg::breakCombo);
}

void RangeModel::setHitCount(int32_t v) {
    hitCount = v;
    setDollar(getAllShootReward());
}

void RangeModel::setRing(int32_t v) {
    ring = v;
    send(msg::ring, "ring", v);
}

void RangeModel::setTenHit(int32_t v) {
    tenHit = v;
    // lastScore has to be stored before this call, because it is the payload and a value of 0
    // holds the message back.
    if (v > 0 && lastScore > 0) {
        send(msg::tenHit, "score", lastScore);
        setDollar(getAllShootReward());
    }
}

void RangeModel::setEarnGem(int32_t v) {
    earnGem = v;
    send(msg::rangeGem, "gem", v);
}

RangeModel::BigInteger RangeModel::getTenCircleAward() const {
    WeaponModel* gun = UseWeapon();
    const double expect = gun ? double(gun->getTenHitExpect()) : 0.0;
    // T / 0 is infinity (or NaN for 0 / 0, which earns nothing); the cap applies.
    double share = expect != 0 ? double(tenHit) / expect : (tenHit > 0 ? INFINITY : 0.0);
    // With 3 tens against an expected 4 the share is 0.75; a cap of 0.5 would bring it down to
    // 0.5.
    share = std::min(double(GameConfigMnger::shootingAwardTenLimitRatio), share);
    return ZorvUtils::bigMutiply(shootReward, float(share * GameConfigMnger::shootingRangeRewardReduce));
}

RangeModel::BigInteger RangeModel::getHitAward() const {
    return ZorvUtils::bigMutiply(everyShootReward, GameConfigMnger::shootingRangeRewardReduce) * BigInteger(hitCount);
}

RangeModel::BigInteger RangeModel::getAllShootReward() const { return getTenCircleAward() + getHitAward(); }

void RangeModel::restart() {
    setScore(0);
    setDollar(0);
    setComboCount(-1);
    setEarnGem(0);
    comboMax = 0;
    ring = 0;
    tenHit = 0;
    newHight = false;
    lastScore = 0;
    resetTime();
    mIsReachTarget = false;
    mIsShowGemTarget = false;
    totalGem = 0;
    WeaponModel* gun = UseWeapon();
    // Assigned directly, so that a missing gun's 0 does not send the cancel and refill messages of
    // setBulletClip.
    bulletClip = bulletMax = gun ? gun->bulletCount : 0;
}
