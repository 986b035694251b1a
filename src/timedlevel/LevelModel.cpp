/*
 * Keeps the state of the timed attempt and turns its changes into messages. setLevel builds the
 * targets and makes their number the score to reach, restart refills the same level for another
 * try, and setScore ends a running attempt once that score is met. Ending goes through
 * setGameState, which computes the rewards before it announces the end. Money amounts come from
 * the configuration tables and the player's current gun prices.
 */
#include "timedlevel/LevelModel.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <map>
#include <string>

#include "config/GameConfigMnger.h"
#include "config/TableManager.h"
#include "config/WeaponModel.h"
#include "engine/platform/Log.h"
#include "frame/core/ZorvUtils.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/messages/ModeMessages.h"
#include "frame/messages/RangeMessages.h"
#include "frame/messages/TimedLevelMessages.h"
#include "frame/text/GameText.h"
#include "player/PlayerDataModel.h"
#include "services/AdStatistics.h"
#include "services/platformAdHelper.h"

namespace {
void send(const char* type) { MessageCenter::_Instance().SendMsg(type); }
template <class T>
void send(const char* type, const char* key, T v) {
    KeyAndValue kv(std::string(key), std::any(std::move(v)));
    MessageCenter::_Instance().SendMsg(type, kv);
}
}  // namespace

LevelModel::LevelModel() { time = roundLength(); }

WeaponModel* LevelModel::UseWeapon() { return TableManager::GetWeaponV2(PlayerDataModel::_Instance().m_doubleSeat); }

float LevelModel::BullentPower() {
    const WeaponModel* gun = UseWeapon();
    return gun ? gun->bullentPower : 0.0f;
}

void LevelModel::recordLevelEvent(const char* eventName) {
    std::map<std::string, std::any> p{{"level", std::string(".").append(std::to_string(_Instance().mLevel))},
                                      {"gun", std::string(".").append(std::to_string(PlayerDataModel::_Instance().m_doubleSeat))}};
    AdStatistics::StatCustomEvent(eventName, &p);
}

void LevelModel::reportAttemptStart() {
    recordLevelEvent(kEnterEvent);
    platformAdHelper::PKX_levelStart(_Instance().mLevel);
}

// Minutes become seconds and any fraction of a second is cut off: 1.5 minutes give 90.
int32_t LevelModel::roundLength() { return int32_t(GameConfigMnger::shootingLevelDurationM * 60.0f); }

// Each state is stored before its message goes out, so a listener that reads gameState sees the
// new one. REVIVE_SHOOTING is only a request: it is stored as SHOOTING, and the different message
// tells listeners that the attempt continues.
void LevelModel::setGameState(LEVEL_STATE s) {
    switch (s) {
        case LEVEL_STATE::INIT:
            gameState = s;
            break;
        case LEVEL_STATE::SHOOTING:
            gameState = s;
            send(msg::game_level_start);
            break;
        case LEVEL_STATE::REVIVE:
            gameState = s;
            // The revive seconds replace what is left on the clock; they are not added to it.
            setTime(GameConfigMnger::changeReliveSecond);
            send(msg::game_level_try_revive);
            break;
        case LEVEL_STATE::REVIVE_SHOOTING:
            // Shooting again, without the fresh start a new attempt gets.
            gameState = LEVEL_STATE::SHOOTING;
            send(msg::game_level_revive_start);
            break;
        case LEVEL_STATE::OVER:
            gameState = s;
            // Must come before the message, because passReward and hitReward hold older values
            // until this has run.
            computeRewards();
            send(msg::game_level_over);
            break;
    }
}

void LevelModel::setLevel(int32_t level) {
    mLevel = level;
    rebuildTargets();
    send(msg::level_titleSet, "level", GameText::formatKey("ShootingLevelPage_level_title", {std::to_string(level)}));
    // Has to be set before setScore, which both prints the target score and compares against it.
    targetScore = int32_t(m_levelTargets.size());
    setScore(0);
}

void LevelModel::rebuildTargets() {
    m_levelTargets.clear();
    // The level table is loaded on first need.
    if (GameConfigMnger::shootLevelTarget.empty()) GameConfigMnger::loadLevelTargets();
    auto it = GameConfigMnger::shootLevelTarget.find(mLevel);
    // A level without an entry keeps an empty list, so setLevel gives it a target score of 0.
    if (it == GameConfigMnger::shootLevelTarget.end()) return;
    for (const auto& [material, count] : it->second) {
        // A material the table does not know would be a target nobody can see or break.
        if (!LevelTargetData::validMaterial(material)) {
            engine::Log::warn("timed level " + std::to_string(mLevel) + ": no material " + std::to_string(material));
            continue;
        }
        // One entry for each piece: a count of 3 adds three separate targets, a count of 0 none.
        for (int i = 0; i < count; ++i) m_levelTargets.emplace_back(material);
    }
}

void LevelModel::setTime(int32_t v) {
    time = v;
    send(msg::level_timer, "timer", v);
    // The last five seconds send a second message as well; 0 sends only level_timer.
    if (v >= 1 && v <= 5) send(msg::level_timing, "timer", v);
}

void LevelModel::setScore(int32_t v) {
    score = v;
    send(msg::level_targetScoreSet, "score",
         GameText::formatKey("ShootingLevelPage_target", {std::to_string(score) + "/" + std::to_string(targetScore)}));
    // Only a running attempt ends: an empty level set up on the entry panel (or after the
    // last level) would otherwise end again and again without being played.
    if (score >= targetScore && gameState == LEVEL_STATE::SHOOTING) setGameState(LEVEL_STATE::OVER);
}

// An empty clip cancels shooting and asks for a refill, then still draws its label; a negative
// value skips the label. The label is red below a full clip, so 5 of 6 is red and 6 of 6 white. It
// reads the member, not v, so a change made by a refill listener shows.
void LevelModel::setBulletClip(int32_t v) {
    bulletClip = v;
    if (v <= 0) {
        send(msg::shoot_cancel);
        send(msg::refill);
    }
    if (v >= 0) {
        const char* colour = bulletClip < bulletMax ? "#ff0000" : "#ffffff";
        send(msg::clip, "clip",
             std::string("<color=") + colour + ">" + std::to_string(bulletClip) + "</color> / " + std::to_string(bulletMax));
    }
}

void LevelModel::restart() {
    for (LevelTargetData& t : m_levelTargets) t.mIsDestoryed = false;
    setScore(0);
    earnGem = 0;
    // Written directly, so unlike setTime this sends no timer message.
    time = roundLength();
    const WeaponModel* gun = UseWeapon();
    bulletMax = gun ? gun->bulletCount : 0;
    // bulletMax must be set first, since the label and its colour use it. Without a gun both are
    // 0, which sends the cancel and refill messages.
    setBulletClip(bulletMax);
    totalGem = 0;
}

engine::BigInteger LevelModel::levelBaseReward(int32_t level) {
    level = std::max(1, level);
    // Three levels share one base price: levels 1 to 3 give g = 1, and level 14 gives (14 - 1) / 3
    // + 1 = 5.
    const int g = (level - 1) / 3 + 1;
    const auto& safety = GameConfigMnger::shootingAwardSafetyPrice;
    // The buy price of a gun four levels down; the gun table ends at maxFood.
    auto buyPrice = [g] { return PlayerDataModel::_Instance().getPreferenceNowPrice(std::min(g - 4, GameConfigMnger::maxFood)); };
    BigInteger base;
    // Testing the table's length first keeps the index below in range; beyond the table the gun
    // price alone decides. From g = 5 on, the larger of table entry and gun price counts.
    if (g > int(safety.size())) base = buyPrice();
    else if (g > 4) base = std::max(BigInteger(safety[size_t(g - 1)]), buyPrice());
    else base = BigInteger(safety[size_t(g - 1)]);
    // The place within the group of three picks the factor: level 14 uses index 13 % 3 = 1.
    const float focus = GameConfigMnger::shootLevelRewardFocusConfig[size_t((level - 1) % 3)];
    return ZorvUtils::bigMutiply(base, focus * GameConfigMnger::shootLevelRewardRatio);
}

void LevelModel::computeRewards() {
    const BigInteger b = levelBaseReward(mLevel);
    const float w0 = GameConfigMnger::shootLevelRewardConfig[0], w1 = GameConfigMnger::shootLevelRewardConfig[1];
    passReward = ZorvUtils::bigMutiply(b, w0 / (w0 + w1));
    int64_t total = 0, broken = 0;
    for (const LevelTargetData& t : m_levelTargets) {
        total += t.mBlood;
        // Only destroyed targets count, with their whole mBlood; a damaged one adds nothing. With
        // targets of 10 and 30, breaking just the second earns 30/40 of the hit share.
        if (t.mIsDestoryed) broken += t.mBlood;
    }
    // No hit points at all (a level without targets): nothing was there to hit.
    hitReward = total > 0 ? ZorvUtils::bigMutiply(b, double(w1) / double(w0 + w1) * double(broken) / double(total)) : BigInteger(0);
}
