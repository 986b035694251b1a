/*
 * Answers requests by running time rules over members that mirror the store. request opens a
 * transaction, saves the latest time and passes control to a handler, which updates members and
 * store and fills the JSON answer. initLocalServer must load the members before a request other
 * than GETONLINE, which loads them itself. LOGIN or GETONLINE must settle offline income before
 * saved actions may move the last-seen stamp. Counters flow the other way in SYNC, which copies
 * them from the player record.
 */
#include "player/LocalServerHelper.h"

#include <algorithm>
#include <limits>

#include "config/GameConfigMnger.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/platform/Clock.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "player/PlayerDataModel.h"
#include "player/PlayerStore.h"
#include "player/StoreKeys.h"
#include "player/StoredValueReader.h"

using engine::BigInteger;
using Json = engine::Json::Ordered;

ZORV_REGISTER_COMPONENT(LocalServerHelper)

LocalServerHelper* LocalServerHelper::instance = nullptr;

namespace {
// A quarter of the 64-bit range, so adding an interval to a loaded stamp or subtracting two of
// them cannot overflow.
constexpr int64_t kMaxStamp = std::numeric_limits<int64_t>::max() / 4;
constexpr int kMaxCount = std::numeric_limits<int32_t>::max();
}  // namespace

// Binds only: it neither registers as instance nor loads state, so initLocalServer has to be
// called before the rules are used.
LocalServerHelper::LocalServerHelper(engine::KeyValueStore& store, PlayerDataModel& record)
    : store_(&store), record_(&record) {}

LocalServerHelper::~LocalServerHelper() {
    if (instance == this) instance = nullptr;
}

void LocalServerHelper::Awake() {
    if (!instance) instance = this;
    initLocalServer();
}

void LocalServerHelper::OnDestroy() {
    if (instance == this) instance = nullptr;
}

engine::KeyValueStore& LocalServerHelper::store() const {
    return store_ ? *store_ : PlayerStore::get();
}

PlayerDataModel& LocalServerHelper::record() const {
    return record_ ? *record_ : PlayerDataModel::_Instance();
}

// Adds only the change in the zone's offset since the epoch. A zone at +1 h both then and now adds
// nothing, and its day turns at UTC midnight; at +2 h now against +1 h at the epoch, 3600 s are
// added and the day turns at 23:00 UTC.
int64_t LocalServerHelper::nowSeconds() {
    const engine::Clock& clock = engine::Clock::current();
    const int64_t now = clock.now();
    return now + clock.utcOffsetAt(now) - clock.utcOffsetAt(0);
}

int64_t LocalServerHelper::today() {
    const int64_t s = nowSeconds();
    // Integer division rounds toward zero, so negative times are shifted to round down: -1 gives
    // day -1, not 0.
    return s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
}

// Reading the time also raises m_latestSeen, although the method is const; the new value reaches
// the store only through recordSeen or request.
int64_t LocalServerHelper::seenNow() const {
    m_latestSeen = std::max(m_latestSeen, nowSeconds());
    return m_latestSeen;
}

int64_t LocalServerHelper::seenToday() const {
    const int64_t s = seenNow();
    return s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
}

void LocalServerHelper::Update(float dt) { notePlay(dt); }

void LocalServerHelper::notePlay(float dt) {
    // While away the stamp must stay at the moment of leaving, or the offline time would shrink.
    if (m_away) return;
    m_sinceSeen += dt;
    if (m_sinceSeen < kSeenEverySeconds) return;
    m_sinceSeen = 0;
    recordSeen();
}

void LocalServerHelper::noteSaved(const engine::KeyValueStore& into) {
    // Before LOGIN or GETONLINE has counted the time away, moving the stamp would wipe out that
    // income. The address check ignores saves made to another store.
    if (m_away || !m_counted || &into != &store()) return;
    m_sinceSeen = 0;
    recordSeen();
}

void LocalServerHelper::recordSeen() {
    auto step = store().transaction();
    m_lastOfflineAt = seenNow();
    store().setInt(storekey::lastOfflineAt, m_lastOfflineAt);
    store().setInt(storekey::latestSeenAt, m_latestSeen);
}

// Runs at wake and again on GETONLINE, replacing the members with what the store holds.
// m_latestSeen alone never drops here: it takes the highest of its own value and the stored
// stamps.
void LocalServerHelper::initLocalServer() {
    StoredValueReader r(store());
    mLastRecoverEnergy = r.readInt(storekey::lastRecoverEnergy, 0, 0, kMaxStamp);
    m_lastDailyGiftDay = r.readInt(storekey::lastDailyDay, 0, 0, kMaxStamp);
    m_dailyGiftCount = r.readInt32(storekey::dailyGiftNum, GameConfigMnger::dailyGiftAdsCount, 0,
                                   GameConfigMnger::dailyGiftAdsCount);
    m_lastSigninDay = r.readInt(storekey::lastSignDay, 0, 0, kMaxStamp);
    // An index above 7 is cut to 7 rather than thrown away.
    m_lastSignIdx = static_cast<int>(std::min<int64_t>(r.readInt(storekey::lastSignIndx, 0, 0, kMaxCount), 7));
    m_lastSupplyDay = r.readInt(storekey::lastSupplyDay, 0, 0, kMaxStamp);
    m_supplyTimes = r.readInt32(storekey::supplyTimes, 0, 0, kMaxCount);
    m_shootTimes = r.readInt32(storekey::shootTimes, 0, 0, kMaxCount);
    m_lastShootDay = r.readInt(storekey::lastShootTimeDay, 0, 0, kMaxStamp);
    m_lastgiftPackDay = m_lastShootDay;
    m_lastOfflineAt = r.readInt(storekey::lastOfflineAt, 0, 0, kMaxStamp);
    m_lastGoldSupplyDay = r.readInt(storekey::lastGoldSupplyDay, 0, 0, kMaxStamp);
    m_GoldSupplyTimes = r.readInt32(storekey::goldSupplyTimes, 0, 0, kMaxCount);
    m_lastFreeGunDay = r.readInt(storekey::lastfreeGunDay, 0, 0, kMaxStamp);
    m_freeGunTimes = r.readInt32(storekey::freeGunTimes, 0, 0, kMaxCount);
    // A save from before the latest time was kept: its stamps are times that were seen.
    m_latestSeen = std::max({m_latestSeen, r.readInt(storekey::latestSeenAt, 0, 0, kMaxStamp), m_lastOfflineAt,
                             mLastRecoverEnergy});
}

Json LocalServerHelper::request(LOCAL_HELPER_TYPE type) {
    Json out;
    request(type, out);
    return out;
}

void LocalServerHelper::requestNoReturn(LOCAL_HELPER_TYPE type) {
    Json dropped;
    request(type, dropped);
}

void LocalServerHelper::request(LOCAL_HELPER_TYPE type, Json& jsonResult) {
    // A rule changes several days and counters: saved as one step.
    auto step = store().transaction();
    jsonResult = Json::object();
    // The latest time is kept with every rule, so a clock moved back and forth between
    // starts finds it (a trip forward then back counts from the far point).
    if (seenNow() > store().getInt(storekey::latestSeenAt, 0)) store().setInt(storekey::latestSeenAt, m_latestSeen);
    switch (type) {
        case LOCAL_HELPER_TYPE::SIGN:
            // Signing comes first, so the answer already reports todaySignin as 1.
            setSignToday();
            handleSign(jsonResult);
            break;
        case LOCAL_HELPER_TYPE::LOGIN: {
            m_away = false;
            // Energy is counted before the time left because it may move mLastRecoverEnergy. With
            // an interval of 600, a stamp at 1000 and now at 1150, 450 s are left; a stamp older
            // than the interval, possible at full energy, gives 0.
            jsonResult["challengeEnergy"] = handleEnergy();
            const int64_t left = mLastRecoverEnergy + GameConfigMnger::energyUpdateIntervalS - seenNow();
            jsonResult["energyRecoverLeft"] =
                std::clamp<int64_t>(left, 0, GameConfigMnger::energyUpdateIntervalS);
            handleTodayStatus(jsonResult);
            handleOffline(jsonResult);
            m_counted = true;
            break;
        }
        case LOCAL_HELPER_TYPE::ENERGY_UPDATE: {
            jsonResult["challengeEnergy"] = handleEnergy();
            const int64_t left = mLastRecoverEnergy + GameConfigMnger::energyUpdateIntervalS - seenNow();
            jsonResult["energyRecoverLeft"] =
                std::clamp<int64_t>(left, 0, GameConfigMnger::energyUpdateIntervalS);
            break;
        }
        case LOCAL_HELPER_TYPE::SYNC:
            sync();
            break;
        case LOCAL_HELPER_TYPE::OFFLINE:
            callOffline();
            break;
        case LOCAL_HELPER_TYPE::GETONLINE:
            m_away = false;
            // Reloads first, so the offline time is measured from the stamp that callOffline
            // stored.
            initLocalServer();
            handleOffline(jsonResult);
            handleTodayStatus(jsonResult);
            m_counted = true;
            break;
        case LOCAL_HELPER_TYPE::RESET_SUPPLYBOX:
            m_supplyTimes = 0;
            // Dated today so that uses made after this are not wiped by the next daily status of
            // the same day.
            m_lastSupplyDay = seenToday();
            store().setInt(storekey::supplyTimes, 0);
            store().setInt(storekey::lastSupplyDay, m_lastSupplyDay);
            jsonResult["supplyTimes"] = 0;
            break;
    }
}

void LocalServerHelper::updateRecoverEnergyTime() {
    mLastRecoverEnergy = seenNow();
    store().setInt(storekey::lastRecoverEnergy, mLastRecoverEnergy);
}

void LocalServerHelper::callOffline() {
    recordSeen();
    m_away = true;  // until the game is back (LOGIN or GETONLINE)
    m_counted = false;
}

// Returns the recovered energy and leaves writing it to the record to the caller. With an interval
// of 600, 1500 s since the stamp give 2 points, and the next one is counted from now. Without a
// stamp (0) nothing is gained and counting starts now.
int LocalServerHelper::handleEnergy() {
    int e = record().m_energy;
    const int cap = GameConfigMnger::energyMax;
    if (e >= cap) return e;
    const int64_t now = seenNow();
    if (mLastRecoverEnergy > 0) {
        const int64_t elapsed = now - mLastRecoverEnergy;
        if (elapsed < 0) {
            // The clock went back: count the next point from now instead of waiting for the
            // old moment to come round again.
            engine::Log::info("energy clock re-anchored: stored " + std::to_string(mLastRecoverEnergy) +
                              " is after now " + std::to_string(now));
            updateRecoverEnergyTime();
            return e;
        }
        if (elapsed == 0) return e;
        const int64_t gained = elapsed / GameConfigMnger::energyUpdateIntervalS;
        // The stamp is kept while no whole interval has passed, so frequent calls still add up to
        // a point.
        if (gained <= 0) return e;
        e = static_cast<int>(std::min<int64_t>(cap, int64_t(e) + gained));
    }
    mLastRecoverEnergy = now;
    store().setInt(storekey::lastRecoverEnergy, mLastRecoverEnergy);
    return e;
}

void LocalServerHelper::handleOffline(Json& jsonSetter) {
    // No stamp yet, as on a first start: there is no income, and neither key is put in the answer.
    if (m_lastOfflineAt == 0) return;
    const int64_t elapsed = seenNow() - m_lastOfflineAt;
    BigInteger gold(0);
    bool popup = false;
    if (elapsed >= 1) {
        // 10000 s away is paid as 7200; 599 s is paid without a popup and 600 s with one.
        const int64_t t = std::min<int64_t>(elapsed, offlineMAXTIMES);
        gold = record().MoneySpeed() * t;
        popup = t > offlineShowPow - 1;
    }
    jsonSetter["offlineGold"] = gold.toString();
    jsonSetter["needPopup"] = popup ? 1 : 0;
    recordSeen();
}

// With the last sign-in on day 100 at index 3, day 101 gives 4 and day 102 gives 1, since a
// skipped day breaks the streak; index 7 wraps to 1. The clamp turns a stored 0 into 1.
int LocalServerHelper::signIndexToday() const {
    const int64_t d = seenToday();
    const int last = std::clamp(m_lastSignIdx, 1, 7);
    if (d <= m_lastSigninDay) return last;  // today, or a clock set back: still the last one
    if (d == m_lastSigninDay + 1) return m_lastSignIdx >= 7 ? 1 : m_lastSignIdx + 1;
    return 1;
}

void LocalServerHelper::handleSign(Json& jsonSetter) {
    const int64_t d = seenToday();
    if (d < m_lastSigninDay) {
        // The clock went back past the last sign-in: that day counts as today, so the
        // streak neither breaks nor can be signed twice.
        engine::Log::info("sign-in day re-anchored from " + std::to_string(m_lastSigninDay) + " to " +
                          std::to_string(d));
        m_lastSigninDay = d;
        store().setInt(storekey::lastSignDay, d);
    }
    if (d == m_lastSigninDay) {
        jsonSetter["signinDay"] = std::clamp(m_lastSignIdx, 1, 7);
        jsonSetter["todaySignin"] = 1;
    } else if (d == m_lastSigninDay + 1) {
        jsonSetter["signinDay"] = m_lastSignIdx >= 7 ? 1 : m_lastSignIdx + 1;
        jsonSetter["todaySignin"] = 0;
    } else {
        jsonSetter["signinDay"] = 1;
        jsonSetter["todaySignin"] = 0;
    }
}

void LocalServerHelper::setSignToday() {
    const int64_t d = seenToday();
    // The index is worked out from the previous date, so it must come before that date is
    // overwritten.
    m_lastSignIdx = signIndexToday();
    m_lastSigninDay = d;
    store().setInt(storekey::lastSignDay, d);
    store().setInt(storekey::lastSignIndx, m_lastSignIdx);
}

bool LocalServerHelper::isNewDay(int64_t& lastDay, const char* key, int64_t day) {
    // A true result leaves lastDay and the store unchanged; the caller resets its counter and
    // writes the new date.
    if (day > lastDay) return true;
    if (day < lastDay) {
        engine::Log::info(std::string("daily counter ") + key + " re-anchored from day " +
                          std::to_string(lastDay) + " to " + std::to_string(day));
        lastDay = day;
        store().setInt(key, day);
    }
    return false;
}

// Each counter has its own date and is reset only when that date is past. giftAdsLeftCount and
// supplyTimes are put in the answer only on a reset, so on the same day those keys are missing.
void LocalServerHelper::handleTodayStatus(Json& jsonSetter) {
    const int64_t d = seenToday();
    handleSign(jsonSetter);

    if (isNewDay(m_lastDailyGiftDay, storekey::lastDailyDay, d)) {
        m_dailyGiftCount = GameConfigMnger::dailyGiftAdsCount;
        store().setInt(storekey::lastDailyDay, d);
        store().setInt(storekey::dailyGiftNum, m_dailyGiftCount);
        m_lastDailyGiftDay = d;
        jsonSetter["giftAdsLeftCount"] = m_dailyGiftCount;
    }
    if (isNewDay(m_lastSupplyDay, storekey::lastSupplyDay, d)) {
        m_supplyTimes = 0;
        store().setInt(storekey::lastSupplyDay, d);
        store().setInt(storekey::supplyTimes, 0);
        m_lastSupplyDay = d;
        jsonSetter["supplyTimes"] = 0;
    }
    if (isNewDay(m_lastgiftPackDay, storekey::lastShootTimeDay, d)) {
        store().setInt(storekey::lastShootTimeDay, d);
        m_lastgiftPackDay = d;
        jsonSetter["giftTimes"] = 0;
    }
    // The stored key was already moved to today just above, but this test uses a separate date in
    // memory, so it still sees the old day.
    if (isNewDay(m_lastShootDay, storekey::lastShootTimeDay, d)) {
        m_shootTimes = 0;
        store().setInt(storekey::shootTimes, 0);
        store().setInt(storekey::lastShootTimeDay, d);
        m_lastShootDay = d;
    }
    // Always reported (not only on a reset): the record does not keep this count itself,
    // so after a restart it comes from here.
    jsonSetter["shootTimes"] = m_shootTimes;
    int g = m_GoldSupplyTimes;
    if (isNewDay(m_lastGoldSupplyDay, storekey::lastGoldSupplyDay, d)) {
        m_GoldSupplyTimes = 0;
        store().setInt(storekey::goldSupplyTimes, 0);
        store().setInt(storekey::lastGoldSupplyDay, d);
        m_lastGoldSupplyDay = d;
        g = 0;
    }
    jsonSetter["giftTimes"] = g;
    int f = m_freeGunTimes;
    if (isNewDay(m_lastFreeGunDay, storekey::lastfreeGunDay, d)) {
        m_freeGunTimes = 0;
        store().setInt(storekey::freeGunTimes, 0);
        store().setInt(storekey::lastfreeGunDay, d);
        m_lastFreeGunDay = d;
        f = 0;
    }
    jsonSetter["freeGunTimes"] = f;
}

void LocalServerHelper::sync() {
    PlayerDataModel& rec = record();
    const int64_t d = seenToday();
    // Must run before the copies below: it compares the record with the counts and dates of the
    // last synchronisation, which they overwrite.
    startDayTurnedInPlay(rec, d);
    m_dailyGiftCount = rec.m_dailyGiftAdsLeftCount;
    m_supplyTimes = rec.m_supplyTimes;
    m_shootTimes = rec.m_shootTimes;
    m_freeGunTimes = rec.m_freeGunTimes;
    // Kept in memory too, so a second status on the same day reports the synced count.
    m_GoldSupplyTimes = rec.m_giftPackTimes;
    // The counts just taken are today's, so their dates become today too and handleTodayStatus
    // leaves them alone until the next day.
    m_lastSupplyDay = m_lastShootDay = m_lastgiftPackDay = m_lastDailyGiftDay = m_lastFreeGunDay = d;
    m_lastGoldSupplyDay = d;
    engine::KeyValueStore& s = store();
    s.setInt(storekey::lastSupplyDay, d);
    s.setInt(storekey::lastShootTimeDay, d);
    s.setInt(storekey::lastDailyDay, d);
    s.setInt(storekey::lastfreeGunDay, d);
    s.setInt(storekey::goldSupplyTimes, rec.m_giftPackTimes);
    s.setInt(storekey::lastGoldSupplyDay, d);
    s.setInt(storekey::freeGunTimes, rec.m_freeGunTimes);
    // The range count has no other writer; without this a restart would forget it.
    s.setInt(storekey::shootTimes, rec.m_shootTimes);
}

// The record's counters were dated on an earlier day than today: UTC midnight passed while
// the game was running. Start today's counters as a new start would have, keeping only the
// uses made since the last synchronisation (the one that asked for this one), so that
// stamping today below never carries yesterday's counts into the new day.
void LocalServerHelper::startDayTurnedInPlay(PlayerDataModel& rec, int64_t d) {
    engine::KeyValueStore& s = store();
    // A counter that fell since the last synchronisation counts as no use, not a negative one.
    const auto usedSince = [](int64_t now, int64_t before) {
        return static_cast<int>(std::clamp<int64_t>(now - before, 0, kMaxCount));
    };
    bool turned = false;
    if (m_lastDailyGiftDay < d) {
        // This counter runs down, so the arguments are swapped: 2 left before and 1 now means 1
        // watched, and with 5 a day, 4 remain.
        const int watched = usedSince(m_dailyGiftCount, rec.m_dailyGiftAdsLeftCount);
        rec.m_dailyGiftAdsLeftCount = std::max(0, GameConfigMnger::dailyGiftAdsCount - watched);
        s.setInt(storekey::dailyGiftNum, rec.m_dailyGiftAdsLeftCount);
        turned = true;
    }
    if (m_lastSupplyDay < d) {
        rec.m_supplyTimes = usedSince(rec.m_supplyTimes, m_supplyTimes);
        s.setInt(storekey::supplyTimes, rec.m_supplyTimes);
        turned = true;
    }
    // Range games are counted without synchronising, so none can be told to be today's.
    if (m_lastShootDay < d) rec.m_shootTimes = 0;
    // The gold supply and free gun counts are not stored here because sync writes them right
    // after.
    if (m_lastGoldSupplyDay < d) {
        rec.m_giftPackTimes = usedSince(rec.m_giftPackTimes, m_GoldSupplyTimes);
        turned = true;
    }
    if (m_lastFreeGunDay < d) {
        rec.m_freeGunTimes = usedSince(rec.m_freeGunTimes, m_freeGunTimes);
        turned = true;
    }
    // A date of 0 means no gift day was recorded yet, so a first synchronisation is not logged as
    // a turned day.
    if (turned && m_lastDailyGiftDay > 0)
        engine::Log::info("daily counters started on day " + std::to_string(d) + " during play");
}
