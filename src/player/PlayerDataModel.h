#pragma once
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/BigInteger.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Json.h"
#include "frame/core/Singleton.h"

class LocalServerHelper;

// The player's progress in memory, mirrored key by key into the store: every change
// of a stored field is written at once, there is no bulk save. Values in the store that
// the game would never have written load as their defaults (with a log line) and are
// left in the store until the field next changes.
class PlayerDataModel : public Singleton<PlayerDataModel> {
  public:
    using Json = engine::Json::Ordered;
    using BigInteger = engine::BigInteger;

    // On the shared player store (PlayerStore), followed wherever it is attached.
    PlayerDataModel();
    // On this store only.
    explicit PlayerDataModel(engine::KeyValueStore& store);

    // Nothing in the running game. When the shared store was replaced since this record
    // was loaded (a new game in the same process), starts over from the new store.
    void Init();
    void InitDataFromStorage();

    // One player action, one saved step. Every change of the record (and of the on-device
    // rules, which share the store) made while the returned scope lives is committed
    // together when the outermost scope ends, so a crash never keeps half an action. Use it
    // around every action that changes more than one stored value, rewards and level-ups
    // included:
    //
    //     auto step = PlayerDataModel::_Instance().transaction();
    //     pd.UpdateMoney(reward);
    //     pd.DiamondChange(gems, "level");
    //     pd.setChallengeLevel(pd.ChallengeLevel() + 1);
    //
    // Scopes nest (an inner one commits nothing by itself); messages are still sent at once.
    [[nodiscard]] engine::KeyValueStore::Transaction transaction() const;

    // The on-device rules this record synchronises with; null means LocalServerHelper::instance.
    void setServer(LocalServerHelper* server) { server_ = server; }
    LocalServerHelper* server() const;
    engine::KeyValueStore& store() const;

    // ---- Start and lifecycle steps ----
    // First frame: the login rules applied as a fresh login.
    void applyLogin();
    // Back in the foreground: the online rules applied as a non-login update.
    void applyReturnToGame();
    // Going to the background or quitting: the offline moment and the profile.
    void onGoingToBackground();
    // Pays the waiting offline income once (a second call before the next answer pays
    // nothing). Returns what was paid.
    BigInteger creditOfflineIncome();

    // ---- Settings and progress properties ----
    int M_login_day() const { return m_login_day; }
    void setM_login_day(int v);
    const std::string& M_login_date() const { return m_login_date; }
    void setM_login_date(const std::string& v);
    int ChallengeLevel() const { return m_challengeLevel; }
    void setChallengeLevel(int v);
    // The timed level reached, kept within 1 to maxChallengeLevel.
    int TimedLevel() const { return m_timedLevel; }
    void setTimedLevel(int v);
    // Drops the new-player mark once the player has got far enough.
    bool IsNew();
    void setIsNew(int v);
    int DoubleSeat() const { return m_doubleSeat; }
    void setDoubleSeat(int v);
    bool IsVoiceOPen() const { return isVoiceOpen; }
    void setIsVoiceOPen(bool v);
    bool IsVibrationOpen() const { return isVibrationOPen; }
    void setIsVibrationOpen(bool v);
    bool IsOptimizeTouch() const { return isOptimizeTouch; }
    void setIsOptimizeTouch(bool v);
    bool IsEnableShake() const { return isShake; }
    void setIsEnableShake(bool v);

    // ---- Tutorial flags ----
    void setGuideComboGun();
    bool IsGuideComboGun() const { return m_isGuideComboGun == 1; }
    void setGuidePointGun();
    bool isGuidePointGun() const { return m_isGuidePointGun == 1; }
    void setGuideSpeedUp();
    bool IsGuideSpeedUp() const { return m_isGUIDE_speedup == 1; }
    void setGuideSupplybox();
    bool IsGuideSupplybox() const { return m_isGUIDE_supplyBox == 1; }
    void setFinishFirstFlash();
    bool IsFirstFlashTarget() const { return m_isFirstFlashTarget == 1; }
    void setFinishFirstXTarget();
    bool IsFirstXTarget() const { return m_isFirstXTargetGuide == 1; }
    void setFinishFirstSmoke();
    bool IsFirstSmokeTarget() const { return m_isFirstSmokeTarget == 1; }
    void setFinishFirstIron();
    bool IsFirstIronTarget() const { return m_isFirstIronTarget == 1; }

    // ---- Answers of the on-device rules (null: no answer) ----
    void parseFromServer(const Json* answer, bool sync);
    void parseSupplyBox(const Json* answer);
    void parseOffline(const Json* answer);
    void ParseEnergy(const Json* answer);

    // ---- Analytics ----
    void setStatPlayerInfo();
    void sendData();

    // ---- Money and gems ----
    BigInteger GetMoney() const { return _money; }
    void UpdateMoney(const BigInteger& money);
    BigInteger MoneyChange(const BigInteger& dollar);
    int GetGem() const { return _gold; }
    void UpdateGem(int gem, const std::string& desc);
    std::string DiamondChange(int diamond, const std::string& desc);

    // ---- Prices ----
    BigInteger getPreferenceNowPrice(int gunType, int timeNow = -1) const;
    int getFoodGemPrice(int foodType, int timeNow = -1) const;
    static int getFoodGemBasePrice(int gunType);
    void AddBuyTimesPreference(int gunType);
    void AddGemBuyTimesPreference(int gunType);
    int getMoneyBuyTimes(int gunType) const;
    int getGemBuyTimes(int gunType) const;
    BigInteger getPreferenceTotalCostPrice(int foodType) const;
    BigInteger getAllFortune() const;
    int getMaxGoldBuyFood() const;
    int getMinGemBuyFood() const;
    void refreshCurrentBuyLevel();
    int currentBuyLevel() const { return ui_currentLevel; }
    void setCurrentBuyLevel(int level);

    // ---- Income ----
    BigInteger MoneySpeed() const;
    void setMoneySpeed(const BigInteger& v);
    void refreshMoneySpeed();
    void refreshGunList(const std::vector<int>& list);
    const std::vector<int>& getGunList() const { return m_dishList; }
    void setIncomeSpeed(const BigInteger& v);

    // ---- Unlocks, range score and gem level ----
    int getMaxUnlock() const { return m_maxUnlock; }
    void UnlockNewFood(int idx);
    int getMaxBadge() const { return m_badgeScore; }
    bool checkUpdateBadge(int score);
    int GetNextGemLevelScore() const;
    std::optional<std::array<int, 4>> GetNextGemLevelData() const;
    void UpdateGemLevel();
    int gemLevel() const { return m_gemLevel; }
    float getNowShootRewardRatio() const;

    // ---- Timed allowances ----
    int Energy() const { return m_energy; }
    void setEnergy(int v);
    int energyRecoverLeft();
    int getSignNumber() const { return sign_number; }
    bool isTodaySign() const { return today_sign == 1; }
    void setSignToday();
    int getDailyGiftAdsLeftCount() const { return m_dailyGiftAdsLeftCount; }
    void updateDailyGiftAdsLeft();
    int getSupplyTimes() const { return m_supplyTimes; }
    void updateSupplyTimes();
    int getGoldSupplyTimes() const { return m_giftPackTimes; }
    void UpdateGiftpackTimes(int time);
    float getNowGoldSupplyNum() const;
    int getFreeGunTimes() const { return m_freeGunTimes; }
    void UpdateFreeGunTimes(int time);
    int getNowShootTimes() const { return m_shootTimes; }
    void updateShootTimes(int Time);
    const BigInteger& LastOfflineReward() const { return mLastOfflineReward; }
    void setLastOfflineReward(const BigInteger& v) { mLastOfflineReward = v; }
    bool OfflineNeedPop() const { return mOfflinePop; }
    void setOfflineNeedPop(bool v) { mOfflinePop = v; }

    // Price formulas on their own (also used by tools and tests).
    static BigInteger moneyPriceFor(int gunType, int timeNow);
    static int gemPriceFor(int foodType, int timeNow);

    // Purchase counts above this are not something play can reach; such a stored count is
    // treated as damage.
    static constexpr int maxBuyTimes = 10000;

    // ---- Fields ----
    BigInteger incomeSpeed{0};
    int ui_currentLevel = 1;
    BigInteger ui_currentLevelMoney{1};
    int mSpeedUpRatio = 1;
    int _gold = 10;
    BigInteger _money{0};
    int _isNew = 1;
    int sign_number = 1;
    int today_sign = 1;
    std::map<int, int> _moneyBuyTimes;
    // Money spent on all levels, kept up to date by every purchase (stored as "moneySpent"),
    // so the total is never re-added from the purchase counts, whose prices grow without bound.
    BigInteger _moneySpent{0};
    std::map<int, int> _gemBuyTimes;
    BigInteger _moneySpeed{1};
    int m_maxUnlock = 1;
    std::vector<int> m_dishList;
    int m_doubleSeat = 1;
    int m_badgeScore = 0;
    int m_supplyTimes = 0;
    int m_gemLevel = 1;
    int m_giftPackTimes = 0;
    int m_dailyGiftAdsLeftCount = 5;
    int m_shootTimes = 0;
    int m_isGuideComboGun = 0;
    int m_isGuidePointGun = 0;
    int m_challengeLevel = 1;
    int m_timedLevel = 1;
    int m_energy = 5;
    int m_energyRecoverLeft = -1;
    bool isVoiceOpen = true;
    bool isVibrationOPen = true;
    bool isOptimizeTouch = false;
    bool isShake = true;
    BigInteger mLastOfflineReward{0};
    bool mOfflinePop = false;
    // The waiting offline income has been paid (cleared by the next answer with one).
    bool mOfflineRewardPaid = false;
    int m_freeGunTimes = 0;
    int m_isGUIDE_speedup = 0;
    int m_isGUIDE_supplyBox = 0;
    int m_isFirstFlashTarget = 1;
    int m_isFirstXTargetGuide = 1;
    int m_isFirstSmokeTarget = 1;
    int m_isFirstIronTarget = 1;
    int m_login_day = 0;
    std::string m_login_date = "2000-01-01";

  private:
    void _saveMoneyBuyTimes();
    void _saveGemBuyTimes();
    void saveInt(const char* key, int64_t v);
    void saveText(const char* key, const std::string& v);
    void requestSync();
    static void toast(const std::string& textKey);

    engine::KeyValueStore* store_ = nullptr;  // null: the shared store
    int storeGeneration_ = 0;
    LocalServerHelper* server_ = nullptr;
};
