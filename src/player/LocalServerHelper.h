#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/platform/Json.h"

namespace engine {
class KeyValueStore;
}
class PlayerDataModel;

enum class LOCAL_HELPER_TYPE {
    SIGN = 0,
    LOGIN = 1,
    ENERGY_UPDATE = 2,
    SYNC = 3,
    OFFLINE = 4,
    GETONLINE = 5,
    RESET_SUPPLYBOX = 6,
};

// The rules a game server would apply to the player's time-based state, run on the
// device: energy recovery, the sign-in streak, the daily resets and offline income.
// Answers are JSON objects shaped like a server's; the player record applies them.
//
// The device clock is not trusted. The rules run on the latest time the game has ever
// seen (kept in the store): a clock set back is tolerated silently and holds that time
// until the real clock passes it again, so offline income, energy, the sign-in and the
// daily resets count only time after it and no stretch of time is paid twice. A jump
// forward is bounded by the energy cap and the offline cap.
//
// While the game plays, the moment is recorded every few seconds as "last seen", so a
// crash or kill is followed by offline income for the time away only, not for the
// session it ended.
class LocalServerHelper : public engine::Component {
    ZORV_COMPONENT(LocalServerHelper)
  public:
    static constexpr int offlineMAXTIMES = 7200;
    static constexpr int offlineShowPow = 600;

    LocalServerHelper() = default;
    // A helper bound to a store and a record (tests, tools); the scene's one binds to the
    // shared store and the record singleton when it wakes.
    LocalServerHelper(engine::KeyValueStore& store, PlayerDataModel& record);
    LocalServerHelper(const LocalServerHelper& other) = default;
    ~LocalServerHelper() override;

    // The scene's helper: registers itself as `instance` and loads its state.
    void Awake() override;
    void OnDestroy() override;
    // Records the last-seen moment every few seconds of play (not while in the background).
    void Update(float dt) override;
    void notePlay(float dt);
    static constexpr float kSeenEverySeconds = 5.0f;
    // A saved player action carries the moment it was seen in the same step, so a crash
    // right after it pays no offline time twice. Only for the store this helper keeps.
    void noteSaved(const engine::KeyValueStore& into);

    static LocalServerHelper* instance;

    void initLocalServer();
    void request(LOCAL_HELPER_TYPE type, engine::Json::Ordered& jsonResult);
    engine::Json::Ordered request(LOCAL_HELPER_TYPE type);
    void requestNoReturn(LOCAL_HELPER_TYPE type);

    void updateRecoverEnergyTime();
    void callOffline();
    void setSignToday();
    int handleEnergy();
    void handleOffline(engine::Json::Ordered& jsonSetter);
    void handleSign(engine::Json::Ordered& jsonSetter);
    void handleTodayStatus(engine::Json::Ordered& jsonSetter);

    // Seconds since the Unix epoch and whole days since it, on the engine clock
    // (64-bit, so dates past 2038 stay ordered).
    static int64_t nowSeconds();
    static int64_t today();
    // The time the rules run on: the clock, or the latest time ever seen when the clock
    // is behind it; and its day.
    int64_t seenNow() const;
    int64_t seenToday() const;
    int64_t latestSeen() const { return m_latestSeen; }

    // State, as loaded from the store.
    int64_t mLastRecoverEnergy = 0;
    int64_t m_lastDailyGiftDay = 0;
    int m_dailyGiftCount = 5;
    int64_t m_lastSigninDay = 0;
    int m_lastSignIdx = 0;
    int64_t m_lastSupplyDay = 0;
    int m_supplyTimes = 0;
    int m_shootTimes = 0;
    int64_t m_lastShootDay = 0;
    int64_t m_lastgiftPackDay = 0;
    int64_t m_lastOfflineAt = 0;
    int64_t m_lastGoldSupplyDay = 0;
    int m_GoldSupplyTimes = 0;
    int64_t m_lastFreeGunDay = 0;
    int m_freeGunTimes = 0;

  private:
    // Stores the last-seen moment (the start of any offline time) and the latest time seen.
    void recordSeen();
    mutable int64_t m_latestSeen = 0;
    bool m_away = false;
    // Saved actions note the moment only once this start's time away has been counted.
    bool m_counted = false;
    float m_sinceSeen = 0;
    engine::KeyValueStore& store() const;
    PlayerDataModel& record() const;
    void sync();
    void startDayTurnedInPlay(PlayerDataModel& rec, int64_t day);
    int signIndexToday() const;
    // A day counter that passes only when the day moved forward; a day before the stored
    // one (clock set back) is taken as the same day and re-dates the counter.
    bool isNewDay(int64_t& lastDay, const char* key, int64_t day);

    engine::KeyValueStore* store_ = nullptr;
    PlayerDataModel* record_ = nullptr;
};
