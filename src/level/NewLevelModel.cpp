/*
 * Keeps the state of the current shooting level and announces its changes as messages. setLevel
 * builds the targets for the level and round, restart fills the clip and sets clock and score
 * back, and checkRoundOver ends the round once the score reaches the target. setGameState carries
 * out each transition; on OVER it reports the result and, after a win, works out the rewards. High
 * level numbers are capped before the reward and weapon calculations use them.
 */
#include "level/NewLevelModel.h"

#include <algorithm>
#include <cmath>

#include "config/CLevelBossConfig.h"
#include "config/CLevelConfig.h"
#include "config/ConfigContext.h"
#include "config/GameConfigMnger.h"
#include "config/NewShootDefines.h"
#include "config/TableManager.h"
#include "engine/platform/Log.h"
#include "frame/text/GameText.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/sound/VibrationManager.h"
#include "frame/core/ZorvUtils.h"
#include "level/NewLevelMessages.h"
#include "player/PlayerDataModel.h"
#include "config/WeaponModel.h"
#include "services/ZorvStatistics.h"
#include "services/platformAdHelper.h"

namespace msg = NewLevelMessages;

namespace {
// The generators of the definitions read and write the level through this link.
class ModelLink : public ConfigContext::LevelModelLink {
public:
    explicit ModelLink(NewLevelModel& m) : m_(m) {}
    int level() const override { return m_.mLevel; }
    // Handed out by reference, so what a generator changes here changes the model's own list.
    std::vector<int>& expectList() override { return m_.mExpectList; }
    void setSpecialBottleNum(int n) override { m_.SpecialBottleNum = n; }
    void setRoundPrefaId(int id) override { m_.roundPrefaId = id; }

private:
    NewLevelModel& m_;
};

void send(const char* name) { MessageCenter::_Instance().SendMsg(name); }
void send(const char* name, std::string key, std::any value) {
    KeyAndValue kv(std::move(key), std::move(value));
    MessageCenter::_Instance().SendMsg(name, kv);
}

// Fractions of a second are dropped: 1.5 minutes give 90, and 0.675 minutes give 40 rather than
// 40.5.
int levelSeconds(float minutes) { return int(minutes * 60.0f); }

// a mod n in 0..n-1 for any a.
int positiveModulo(int a, int n) { return ((a % n) + n) % n; }
}  // namespace

NewLevelModel::NewLevelModel() {
    time = levelSeconds(GameConfigMnger::shootingNewLevelDurationM);
    // The link must outlive this constructor, hence static. It is bound once, to the first model
    // built, so there has to be a single model.
    static ModelLink link(*this);
    ConfigContext::linkLevelModel(&link);
}

void NewLevelModel::clearState() {
    // The fields are written directly and not through the setters, so clearing sends no messages.
    // The clip stands at 1 of 1 until restart fills it.
    inTouch = false;
    roundPrefaId = 0;
    isPause = false;
    roundIdx = 1;
    hitTargetNumOfRound = hitBlockNumOfRound = 0;
    dieType = 0;
    xTargetOver = false;
    roundPrefabName.clear();
    gameState = NL_LEVEL_STATE::INIT;
    mExpectList.clear();
    mExpectCarrierList.clear();
    mLevelConfig = nullptr;
    mLevel = 0;
    SpecialBottleNum = 0;
    passReward = 0;
    gemReward = 0;
    bulletClip = bulletMax = 1;
    time = levelSeconds(GameConfigMnger::shootingNewLevelDurationM);
    score = targetScore = 0;
    totalGem = earnGem = 0;
}

// ---- Properties ----

void NewLevelModel::setGameState(NL_LEVEL_STATE v) {
    // The state is stored before the message goes out, so a listener sees the new one. The two
    // passing states are likewise set back to SHOOTING before sending; doing it afterwards would
    // overwrite a state that a listener had set meanwhile.
    gameState = v;
    switch (v) {
    case NL_LEVEL_STATE::SHOOTING:
        send(msg::nl_game_level_start);
        break;
    case NL_LEVEL_STATE::REVIVE:
    case NL_LEVEL_STATE::X_REVIVE:
        send(msg::nl_game_level_try_revive);
        break;
    case NL_LEVEL_STATE::REVIVE_SHOOTING:
        gameState = NL_LEVEL_STATE::SHOOTING;
        send(msg::nl_game_level_revive_start);
        break;
    case NL_LEVEL_STATE::ROUND_OVER:
        // Logged before the message, because a listener may start the next round and clear the
        // counts.
        logHitNumOfRound();
        gameState = NL_LEVEL_STATE::SHOOTING;
        send(msg::nl_game_level_roundDone);
        break;
    case NL_LEVEL_STATE::OVER: {
        const int L = mLevel;
        if (isSuccess()) {
            ZorvStatistics::logEvent("missionfinish", {{"Level", L}, {"type", "suc"}});
            platformAdHelper::PKX_levelComplete(L, score);
            calcReward();
        } else {
            // A lost boss round is reported as round 6, which tells it apart from an ordinary
            // fifth round: level 6 in round 5 gives 6, level 7 in round 5 gives 5.
            const int R = (isBossLevel() && roundIdx == 5) ? 6 : roundIdx;
            ZorvStatistics::logEvent("missionfinish", {{"Level", L},
                                                       {"type", "fail"},
                                                       {"round", R},
                                                       {"failtype", dieType != 0 ? "wrongtarget" : "timeout"},
                                                       {"roundType", roundPrefabName}});
            platformAdHelper::PKX_levelFail(L, R);
            logHitNumOfRound();
        }
        send(msg::nl_game_level_over);
        break;
    }
    case NL_LEVEL_STATE::INIT:
        break;
    }
}

void NewLevelModel::setLevel(int v) {
    mLevel = v;
    // roundIdx must be right before this call. Expected targets are drawn in round 1 only, and
    // later rounds of the level keep that list.
    if (NewShootDefines::NL_RESULT_SHOW_UNLOCK == 1 && v > 1 && roundIdx == 1) {
        NewShootDefines::genUnlockExpectTarget(mExpectList, v);
        if (!mExpectList.empty()) {
            // The carriers are worked out from the shuffled list, so the shuffle has to come
            // first.
            mExpectList = ZorvUtils::shuffleList(mExpectList);
            NewShootDefines::genCarrierListByTargetIds(mExpectCarrierList, mExpectList);
        }
    }
    mLevelConfig = NewShootDefines::getLevelInfo(mLevel);
    if (mLevelConfig) mLevelConfig->genTargets(mLevel % 3 == 0 && roundIdx == 5, roundIdx);
    // The goal is the number of targets, so it can be read only after genTargets has filled the
    // list. Without a level config the list is empty and the goal is 0, which checkRoundOver
    // counts as reached.
    setTargetScore(int(getLevelTargetList().size()));
}

void NewLevelModel::setBulletClip(int n) {
    bulletClip = n;
    // A clip of 0 sends both the refill and the text message, a negative one just the refill. With
    // 3 of 10 bullets the 3 is red; a full clip is white.
    if (n <= 0) send(msg::nl_refill);
    if (n >= 0) {
        const char* colour = n < bulletMax ? "#ff0000" : "#ffffff";
        send(msg::nl_clip, "clip",
             std::string("<color=") + colour + ">" + std::to_string(n) + "</color> / " + std::to_string(bulletMax));
    }
}

void NewLevelModel::setTime(int t) {
    time = t;
    send(msg::nl_level_timer, "timer", t);
    if (t >= 1 && t <= 5) send(msg::nl_level_timing, "timer", t);
}

void NewLevelModel::setScore(int s) {
    score = s;
    std::string text = GameText::getText("ShootingLevelPage_target");
    const std::string part = std::to_string(score) + "/" + std::to_string(targetScore);
    // A text without the mark is replaced by the bare numbers, such as 3/8, so the score still
    // shows.
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, part);
    else text = part;
    send(msg::nl_level_targetScoreSet, "score", text);
}

void NewLevelModel::setTargetScore(int n) {
    // The goal comes first, since setScore writes it into the text. A new goal also starts the
    // score at 0.
    targetScore = n;
    setScore(0);
}

const WeaponModel* NewLevelModel::UseWeapon() const {
    // Callers must expect null: BullentPower then uses the default power and restart a clip of 10.
    if (!PlayerDataModel::exists()) return nullptr;
    return TableManager::GetWeaponV2(PlayerDataModel::_Instance().DoubleSeat());
}

float NewLevelModel::BullentPower() const {
    const WeaponModel* w = UseWeapon();
    return w ? w->bullentPower : NewShootDefines::DEFAULT_GUN_POWER;
}

// ---- Queries ----

bool NewLevelModel::isBossLevel() const { return mLevel % 3 == 0; }
bool NewLevelModel::isBossRound() const { return isBossLevel() && roundIdx == 5; }
bool NewLevelModel::isGuideMaskRound() const { return mLevel == 1 && roundIdx == 1; }
// Rounds 1 to 3 of level 1 run without a countdown.
bool NewLevelModel::isNowRoundHasCountDown() const { return mLevel != 1 || roundIdx > 3; }

bool NewLevelModel::isGameOver() const {
    return gameState == NL_LEVEL_STATE::OVER || gameState == NL_LEVEL_STATE::REVIVE;
}

bool NewLevelModel::isSuccess() const {
    // The score alone is not enough, because it also reaches its goal at the end of an earlier
    // round.
    return score >= targetScore && roundIdx >= GameConfigMnger::getRoundNumByLevel(mLevel);
}

const std::vector<int>& NewLevelModel::getLevelTargetList() const {
    // A reference is returned, so the empty list has to outlive the call.
    static const std::vector<int> none;
    return mLevelConfig ? mLevelConfig->targetList : none;
}

int NewLevelModel::getLevelOfBossLimit() const { return std::min(mLevel, 210); }

int NewLevelModel::levelLimit() {
    const int limit = NewShootDefines::LEVEL_MAX_LIMIT;
    if (limit >= 1) return limit;
    // An override of 0 or below would leave no level with parameters of its own.
    static int reported = 1;
    // Warns once for a bad value instead of at each call, and again if the value changes. The
    // start value 1 cannot get here, so the first bad value is reported.
    if (reported != limit) {
        reported = limit;
        engine::Log::warn("LEVEL_MAX_LIMIT " + std::to_string(limit) + " is below 1; using 1");
    }
    return 1;
}

int NewLevelModel::getLevelOfNormalLimit() const { return std::min(mLevel, levelLimit()); }

int NewLevelModel::firstRoundOfLevel() const {
    const int rounds = GameConfigMnger::getRoundNumByLevel(mLevel);
    const int asked = NewShootDefines::UI_ROUND_START;
    // clamp needs an upper bound of at least 1, so a level must have a round. Asking for round 9
    // of 5 gives 5.
    const int first = std::clamp(asked, 1, rounds);
    if (first != asked)
        engine::Log::warn("UI_ROUND_START " + std::to_string(asked) + " is outside rounds 1.." +
                          std::to_string(rounds) + " of level " + std::to_string(mLevel) + "; starting at round " +
                          std::to_string(first));
    return first;
}

int NewLevelModel::_getGunMathLevelNum(int gun) {
    // A row covers the guns from row[0] to row[1], with -1 as an open end. The first match wins,
    // and a gun without a row gets 1.
    for (const auto& row : NewShootDefines::newLevelMatchGun)
        if (row[0] <= gun && (gun <= row[1] || row[1] == -1)) return row[2];
    return 1;
}

int NewLevelModel::getMatchGun() const {
    const int Ln = getLevelOfNormalLimit();
    int a = 1;
    // Gives each gun a stretch of levels in turn. With stretches of 2, gun 1 covers levels 1 to 3
    // and gun 2 levels 3 to 5; the shared level 3 goes to gun 1, which is tested first. Levels
    // past the last stretch get the last gun.
    for (int g = 1; g <= GameConfigMnger::maxFood; ++g) {
        const int b = a + _getGunMathLevelNum(g);
        if (a <= Ln && Ln <= b) return std::min(g, GameConfigMnger::maxFood);
        a = b;
    }
    return GameConfigMnger::maxFood;
}

int NewLevelModel::isResult_unlockOrGem(float& from, float& to) const {
    const int L = mLevel;
    const int a = NewShootDefines::getNextUnlockTarget(L);
    if (a == -1 || a - L > 2) {
        // b is the number of levels left until the next boss level. Level 4 has 2 left and fills
        // from 0 to 1/3, level 5 goes on to 2/3, and boss level 6 fills up to 1.
        const int b = isBossLevel() ? 0 : (L / 3 + 1) * 3 - L;
        from = 1.0f - float(b + 1) / 3.0f;
        to = 1.0f - float(b) / 3.0f;
        return 2;
    }
    const int d = a - L;
    // Level 2 has steps of its own: with the unlock at level 3 it fills from 0 to 0.5, where the
    // general rule would give 1/3 to 2/3.
    if (L == 2 && d != 0) {
        from = 0;
        to = 0.5f;
    } else {
        from = 1.0f - float(d + 1) / 3.0f;
        to = 1.0f - float(d) / 3.0f;
    }
    return 1;
}

// ---- Commands ----

void NewLevelModel::restart() {
    // Rewards belong to one level: a loss after a win must not find the win's reward.
    passReward = 0;
    gemReward = 0;
    setScore(0);
    earnGem = 0;
    resetTime();
    const WeaponModel* w = UseWeapon();
    const int n = w ? w->bulletCount : 10;
    // The maximum must be set before the clip, as setBulletClip compares the two and would
    // otherwise colour and print the clip against the old maximum.
    bulletMax = n;
    setBulletClip(n);
    totalGem = 0;
    xTargetOver = false;
}

void NewLevelModel::resetTime() {
    // Written straight to the field, so no timer message goes out.
    time = levelSeconds(mLevel == 1 ? GameConfigMnger::shootingLevelDurationM
                                    : GameConfigMnger::shootingNewLevelDurationM);
}

void NewLevelModel::checkRoundOver() {
    if (score >= targetScore) setGameState(NL_LEVEL_STATE::ROUND_OVER);
}

void NewLevelModel::calcReward() {
    const int L = mLevel;
    const int Ln = getLevelOfNormalLimit();
    passReward = 1;
    gemReward = 0;
    if (L % 3 == 0) {
        // Boss levels past 210 share the record of 210. If the record is missing, the one with the
        // highest idx from 3 up stands in, and with none the gem reward stays 0.
        const CLevelBossConfig* boss = NewShootDefines::levelBossConfig.find(std::min(L, 210));
        if (!boss) {
            int best = -1;
            for (const auto& rec : NewShootDefines::levelBossConfig.items())
                if (rec->idx >= 3 && rec->idx > best) {
                    best = rec->idx;
                    boss = rec.get();
                }
        }
        if (boss) gemReward = boss->gem;
        engine::Log::info("钻石奖励：" + std::to_string(gemReward));  // "gem reward"
    }
    if (Ln == 1) {
        passReward = GameConfigMnger::rewardOfOne;
    } else {
        // The price step rises every six levels from level 2: levels 2 to 7 give 1, level 8 gives
        // 2, up to maxFood.
        const int g = std::min((Ln - 2) / 6 + 1, GameConfigMnger::maxFood);
        const auto& F = GameConfigMnger::shootLevelRewardFocusConfig;
        const int nF = int(F.size());
        // The factor repeats along its table: with six entries, levels 2 and 8 both use the first.
        // The table needs at least one entry, because its size is the divisor.
        const int i = std::min(positiveModulo(Ln - 2, nF), nF - 1);
        const float f = F[size_t(i)];
        const auto& S = GameConfigMnger::shootingAwardSafetyPrice;
        const float rho = GameConfigMnger::shootLevelRewardRatio;
        auto P = [](int k) { return ConfigContext::get().getPreferenceNowPrice(std::max(k, 1), -1); };
        // Steps 1 to 4 pay the table price times the factor. From step 5 the table price is a
        // floor: the price of item g - 4 times the ratio replaces it when higher. Past the end of
        // the table that price is used alone. With g at 4 and a table of three, item 0 is raised
        // to 1.
        if (g > int(S.size())) {
            passReward = ZorvUtils::bigMutiply(P(g - 4), f * rho);
        } else if (g < 5) {
            passReward = ZorvUtils::bigMutiply(engine::BigInteger(S[size_t(g - 1)]), f);
        } else {
            engine::BigInteger safety(S[size_t(g - 1)]);
            engine::BigInteger byPrice = ZorvUtils::bigMutiply(P(g - 4), rho);
            passReward = ZorvUtils::bigMutiply(safety > byPrice ? safety : byPrice, f);
        }
    }
    engine::Log::info("金币奖励：" + passReward.toString());  // "money reward"
}

void NewLevelModel::logHitNumOfRound() const {
    engine::Log::info("当前回合子弹命中靶子次数为：'" + std::to_string(hitTargetNumOfRound) + "'");  // "target hits this round"
    engine::Log::info("当前回合子弹命中障碍物次数为：'" + std::to_string(hitBlockNumOfRound) + "'");  // "obstacle hits this round"
    engine::Log::info("当前回合子弹命中总次数为：'" + std::to_string(hitTargetNumOfRound + hitBlockNumOfRound) + "'");  // "all hits this round"
}

void NewLevelModel::callUseGunVibrate(bool isLong) const {
    // The weapon serves only as a condition here; its kind does not change the vibration.
    if (UseWeapon()) VibrationManager::Vibrate(isLong);
}
