#pragma once
#include <array>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/BigInteger.h"
#include "frame/core/Singleton.h"

// The game's fixed tuning. Everything is built in and never written after start,
// except the timed-level targets, which are read from Json/levels on first need.
class GameConfigMnger : public Singleton<GameConfigMnger> {
public:
    // Identity: the version code comes from the build.
    static constexpr int xVoder = ZORV_VERSION_CODE;

    // Locks and thresholds
    static constexpr int shootLevelLockLevel = 1;
    static constexpr int shootRangeLockLevel = 9;
    static constexpr int shootLevel_newbieDenyLevel = 4;
    static constexpr int Must_A_XTarget_Level = 50;
    static constexpr int gemLevelLimit = 3;
    static constexpr int supplyLevelLimit = 7;
    static constexpr int guideBuyOrMergeLevelLimit = 10;
    static constexpr int guideBuyOrMergeNumLimit = 12;
    static constexpr int newGunAdRewardLimit = 3;
    static constexpr int newGunAdRewardMinNum = 20;
    static constexpr int levelGemRewardMinNum = 20;
    static constexpr int unlockNewGunInterstitialLimit = 3;
    static constexpr int unlockNewGunRatioLimit = 10;
    static constexpr int shootLevel_InterstitialAdLevelLimit = 3;
    static constexpr int shootRange_InterstitialAdGunLimit = 10;
    static constexpr int maxFood = 70;
    static constexpr int maxChallengeLevel = 150;

    // Timing and allowances
    static constexpr int energyMax = 5;
    static constexpr int energyUpdateIntervalS = 360;
    static constexpr int changeReliveSecond = 15;
    static constexpr int adsSpeedupPeriod = 200;
    static constexpr int dailyGiftAdsCount = 5;
    static constexpr int dailyGiftMinAward = 20;
    static constexpr int supplyBoxShowInterval = 60;
    static constexpr int supplyBoxQuickShowInterval = 10;
    static constexpr int supplyBoxCountLimit = 8;
    static constexpr std::array<int, 4> supplyBoxValueLimit = {-2, -4, -5, -6};
    static constexpr std::array<int, 2> supplyBoxGunLimit = {10, 16};
    static constexpr int adsFreeCheckInterval = 10;
    static constexpr float adsFreeGunRatio = 0.6f;
    static constexpr int maxOfflinePeriod = 2;
    static constexpr float shootingRoundDurationM = 1.0f;
    static constexpr float shootingLevelDurationM = 0.5f;
    static constexpr float shootingNewLevelDurationM = 1.25f;
    static constexpr int shotGunBullentsNum = 8;

    // Rewards
    static const engine::BigInteger rewardOfOne;
    static constexpr float shootLevelRewardRatio = 0.1f;
    static constexpr std::array<float, 6> shootLevelRewardFocusConfig = {0.7f, 0.8f, 0.8f, 0.9f, 1.0f, 1.0f};
    static constexpr std::array<float, 2> shootLevelRewardConfig = {2.05f, 0.95f};
    static constexpr std::array<int, 9> shootingAwardSafetyPrice = {1000, 2000, 2000, 4000, 6000,
                                                                    8000, 11000, 12000, 13000};
    static const std::array<std::array<float, 2>, 11> shootRewardConfig;
    static constexpr int shootingAwardHitLimitRatio = 10;
    static constexpr float shootingAwardTenLimitRatio = 1.14f;
    static constexpr float shootingRangeRewardReduce = 0.5f;

    // Presentation
    static constexpr std::array<int, 3> gunNewPropertyMax = {70, 250, 20};

    // Timed shooting level
    static constexpr int shootLevelConveyorSpeed = 3;
    static constexpr int shootLevelAverageOffset = 100;
    static constexpr int shootLevelOffsetRandom = 1;
    // Per material 1..11: hit points, x, y, area width, area height, shadow width.
    static const std::array<std::array<int, 6>, 11> shootMaterialConfig;
    static const std::array<int, 150> shootLevelGemReward;
    // Timed level -> (material, count) pairs.
    static std::map<int, std::vector<std::pair<int, int>>> shootLevelTarget;

    // Gun kinds
    static const std::vector<int> handGun;
    static const std::vector<int> submachineGun;
    static const std::vector<int> machineGun;
    static const std::vector<int> gatlingGun;
    static const std::vector<int> sniperGun;
    static const std::vector<int> shotGuns;
    static const std::vector<int> assaultRifle;

    // Per-gun tables, index gun id - 1.
    static const std::array<const char*, 70> foodValue;
    static const std::array<int, 70> foodGemPrice;
    static const std::array<int, 70> foodLevelRewardGem;
    static const std::array<float, 70> gunPower;
    // (a, b, c, d) of the range combo score.
    static const std::array<std::array<float, 4>, 70> gunComboData;
    // (muzzle-flash height share, spare, pivot x px, pivot y px from the top) on the big picture.
    static const std::array<std::array<float, 4>, 70> gunImgHead;

    // (gem level, range target score, bonus hit points, bonus gems)
    static const std::array<std::array<int, 4>, 40> gunShootGemLevelConfig;
    // (gift-pack times today, ratio)
    static const std::array<std::array<float, 2>, 51> giftRatioConfig;
    // (lowest maxUnlock, highest or -1, gun-level offset, times limit or -1)
    static const std::array<std::array<int, 4>, 8> adsFreeGunConfig;
    // (maxUnlock key, money up to or -1, gem levels, not buyable)
    static const std::array<std::array<int, 4>, 6> unlockShowConfig;
    // (day, kind, gems)
    static const std::array<std::array<int, 3>, 7> signinConfig;
    // (drop level, maxUnlock)
    static const std::array<std::array<int, 2>, 16> autoDropConfig;

    // Fills shootLevelTarget from Json/levels. Returns false (and leaves the map empty)
    // when the file is missing or not in the expected shape.
    static bool loadLevelTargets();
    // The same from the file's text.
    static bool loadLevelTargetsFrom(std::string_view text);
    static std::array<int, 4> getUnlockConfig(int idx);
    // Uses the player's highest unlocked level.
    static int getNowAutoDropLevel();
    static int getNowAutoDropLevel(int maxUnlock);
    static int getRoundNumByLevel(int level);

};
