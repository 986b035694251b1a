/*
 * Holds the player's progress in memory and saves the lasting part to a key-value store.
 * Construction loads the saved fields; later changes go through methods that update the field,
 * write it if it is stored and, in many cases, send a message to listeners. Counters governed by
 * the local server, such as energy and supply boxes, arrive as JSON answers that parseFromServer
 * and its helpers copy into fields. Several multi-step actions open a transaction, and these can
 * nest. Money is a BigInteger stored as decimal text, while gems are a 32-bit integer.
 */
#include "player/PlayerDataModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "config/GameConfigMnger.h"
#include "config/NewShootDefines.h"
#include "config/TableManager.h"
#include "engine/platform/Clock.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/core/ZorvUtils.h"
#include "player/PlayerStore.h"
#include "player/StoreKeys.h"
#include "player/StoredValueReader.h"
#include "player/LocalServerHelper.h"
#include "services/ZorvStatistics.h"
#include "services/AdStatistics.h"
#include "frame/host/GameHost.h"
#include "frame/messages/BoardMessages.h"
#include "frame/messages/SettingMessages.h"

using engine::BigInteger;
using Json = PlayerDataModel::Json;

namespace {
constexpr int kMaxInt = std::numeric_limits<int32_t>::max();
// Twelve seats, each holding a gun level with 0 for an empty seat, so a new player starts with one
// level 1 gun in the first seat.
constexpr const char* kDefaultGunList = "[1,0,0,0,0,0,0,0,0,0,0,0]";

void send(const char* type) {
    MessageCenter::_Instance().SendMsg(type, nullptr);
}
// The value travels in a std::any, which gives it back only as exactly the type T. Callers
// therefore pin the type, as in int32_t(level), and changing an argument's type here breaks the
// receivers that cast it.
template <class T>
void send(const char* type, const char* key, T value) {
    // This pair lives on the stack and is gone once send returns, so a receiver that needs the
    // value later has to copy it.
    KeyAndValue kv(std::string(key), std::any(std::move(value)));
    MessageCenter::_Instance().SendMsg(type, &kv);
}

// Saturates instead of wrapping. Counters are summed in 64 bits first, so 2147483647 + 1 arrives
// here intact and comes back as 2147483647.
int clampInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), kMaxInt));
}

// The answer's integer under key, if present.
std::optional<int> answerInt(const Json& answer, const char* key) {
    const Json* v = engine::Json::find(answer, key);
    // An empty result differs from a stored 0: callers leave their field untouched when the key is
    // absent, which lets an answer carry only some of the values.
    if (!v) return std::nullopt;
    return clampInt(engine::Json::toInt(*v));
}

std::string localDateTimeText() {
    const engine::LocalTime t = engine::Clock::current().local();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buf;
}

// The position in the array is the level minus one, the same layout InitDataFromStorage reads
// back. Counts of {1: 3, 3: 1} become [3,0,1,0,...], and entries outside 1..maxFood are not
// written.
std::string countsText(const std::map<int, int>& counts) {
    Json arr = Json::array();
    for (int level = 1; level <= GameConfigMnger::maxFood; ++level) {
        auto it = counts.find(level);
        arr.push_back(it == counts.end() ? 0 : it->second);
    }
    return arr.dump();
}
}  // namespace

// Remembers which generation of the shared store was loaded, so that Init can tell when the fields
// belong to a replaced store.
PlayerDataModel::PlayerDataModel() : storeGeneration_(PlayerStore::generation()) {
    InitDataFromStorage();
}

// Works on the given store, which the model only points to, so the store must outlive it. With
// store_ set, Init never reloads this object.
PlayerDataModel::PlayerDataModel(engine::KeyValueStore& store) : store_(&store) {
    InitDataFromStorage();
}

engine::KeyValueStore& PlayerDataModel::store() const {
    return store_ ? *store_ : PlayerStore::get();
}

// The nesting check has to come before the new transaction opens, because afterwards inTransaction
// would no longer tell an outer step from an inner one. Callers keep the returned object in a
// local variable so that the step spans the rest of their scope.
engine::KeyValueStore::Transaction PlayerDataModel::transaction() const {
    // The moment is noted once, by the outermost step of an action.
    const bool outermost = !store().inTransaction();
    auto step = store().transaction();
    if (outermost && LocalServerHelper::instance) LocalServerHelper::instance->noteSaved(store());
    return step;
}

// Reloads by replacing the whole object, not just the stored fields, so values that came from
// server answers start afresh too. Does nothing while the generation is unchanged.
void PlayerDataModel::Init() {
    if (!store_ && storeGeneration_ != PlayerStore::generation()) *this = PlayerDataModel();
}

void PlayerDataModel::toast(const std::string& textKey) {
    GameHost::get().toast(textKey);
}

// A server set on this model takes precedence over the global instance. The result can still be
// null, so callers check it before use.
LocalServerHelper* PlayerDataModel::server() const {
    return server_ ? server_ : LocalServerHelper::instance;
}

void PlayerDataModel::saveInt(const char* key, int64_t v) {
    store().setInt(key, v);
}
void PlayerDataModel::saveText(const char* key, const std::string& v) {
    store().setString(key, v);
}

// The request carries no values of its own, so callers update their fields before calling this.
void PlayerDataModel::requestSync() {
    if (LocalServerHelper* s = server())
        s->requestNoReturn(LOCAL_HELPER_TYPE::SYNC);
    else
        engine::Log::warn("PlayerDataModel: no local server to synchronise with");
}

// ---------------------------------------------------------------- loading

void PlayerDataModel::InitDataFromStorage() {
    const StoredValueReader r(store());
    const int maxFood = GameConfigMnger::maxFood;
    _gold = r.readInt32(storekey::gold, 10, 0, kMaxInt);
    _money = r.readBig(storekey::moneyStr, "120000", true);
    _isNew = r.readFlag(storekey::isNew, 1);
    const std::vector<int> moneyTimes = r.readIntArray(storekey::moneyBuyTimes, "[0,0]", 0, maxBuyTimes);
    const std::vector<int> gemTimes = r.readIntArray(storekey::gemBuyTimes, "[0,0]", 0, maxBuyTimes);
    // Fills every level even if the saved array is shorter, as the default \"[0,0]\" is: a stored
    // [3,1] gives level 1 three purchases, level 2 one and the rest zero.
    for (int level = 1; level <= maxFood; ++level) {
        const auto i = size_t(level - 1);
        _moneyBuyTimes[level] = i < moneyTimes.size() ? moneyTimes[i] : 0;
        _gemBuyTimes[level] = i < gemTimes.size() ? gemTimes[i] : 0;
    }
    // The default of -1 marks a total that was never saved, which a real total of 0 could not do.
    _moneySpent = r.readBig(storekey::moneySpent, "-1", true);
    if (_moneySpent.sign() < 0) {
        // A save from before the running total: add it up once.
        _moneySpent = BigInteger(0);
        // Relies on _moneyBuyTimes being filled above, since getPreferenceTotalCostPrice replays
        // those counts.
        for (int level = 1; level <= maxFood; ++level) _moneySpent += getPreferenceTotalCostPrice(level);
        if (_moneySpent.sign() > 0) saveText(storekey::moneySpent, _moneySpent.toString());
    }
    _moneySpeed = r.readBig(storekey::moneySpeed, "1", false);
    m_maxUnlock = r.readInt32(storekey::maxUnlock, 1, 1, maxFood);
    // One bad seat empties that seat, not the board.
    m_dishList = r.readIntArrayKeepingGood(storekey::gunList, kDefaultGunList, 0, maxFood, 0);
    m_doubleSeat = r.readInt32(storekey::doubleSeat, 1, 0, maxFood);
    m_badgeScore = r.readInt32(storekey::badgeScore, 0, 0, kMaxInt);
    m_supplyTimes = r.readInt32(storekey::supplyTimes, 0, 0, kMaxInt);
    m_gemLevel = r.readInt32(storekey::gemLevel, 1, 1, kMaxInt);
    m_dailyGiftAdsLeftCount = r.readInt32(storekey::dailyGiftNum, GameConfigMnger::dailyGiftAdsCount, 0,
                                          GameConfigMnger::dailyGiftAdsCount);
    m_isGuideComboGun = r.readFlag(storekey::guideComboGun, 0);
    m_isGuidePointGun = r.readFlag(storekey::guidePointGun, 0);
    m_challengeLevel = r.readInt32(storekey::challengeLevel1, 1, 1, kMaxInt);
    m_timedLevel = r.readInt32(storekey::timedLevel, 1, 1, GameConfigMnger::maxChallengeLevel);
    m_energy = r.readInt32(storekey::energy, GameConfigMnger::energyMax, 0, kMaxInt);
    isVoiceOpen = r.readFlag(storekey::soundOn, 1) == 1;
    isVibrationOPen = r.readFlag(storekey::vibrateOn, 1) == 1;
    m_isGUIDE_speedup = r.readFlag(storekey::GUIDE_speedup, 0);
    m_isGUIDE_supplyBox = r.readFlag(storekey::GUIDE_supplybox, 0);
    m_isFirstFlashTarget = r.readFlag(storekey::FIRST_flash, 1);
    m_isFirstXTargetGuide = r.readFlag(storekey::FIRST_xTarget, 1);
    m_isFirstSmokeTarget = r.readFlag(storekey::FIRST_smokeTarget, 1);
    m_isFirstIronTarget = r.readFlag(storekey::FIRST_ironTarget, 1);
    m_login_day = r.readInt32(storekey::loginDay, 0, 0, kMaxInt);
    m_login_date = r.readText(storekey::loginDate, "2000-01-01", &StoredValueReader::isDateText);
}

// ---------------------------------------------------------------- lifecycle steps

void PlayerDataModel::applyLogin() {
    LocalServerHelper* s = server();
    if (!s) {
        engine::Log::warn("PlayerDataModel: no local server for the login rules");
        return;
    }
    auto step = transaction();
    Json answer = s->request(LOCAL_HELPER_TYPE::LOGIN);
    parseFromServer(&answer, true);
}

void PlayerDataModel::applyReturnToGame() {
    LocalServerHelper* s = server();
    if (!s) {
        engine::Log::warn("PlayerDataModel: no local server for the return-to-game rules");
        return;
    }
    auto step = transaction();
    Json answer = s->request(LOCAL_HELPER_TYPE::GETONLINE);
    parseFromServer(&answer, false);
}

// The offline call comes first and is skipped without a server; the player figures are reported in
// either case.
void PlayerDataModel::onGoingToBackground() {
    if (LocalServerHelper* s = server()) s->callOffline();
    sendData();
}

// Pays each offline reward once. The paid flag goes up with the first credit, so a second call
// returns zero until parseOffline brings a new amount and lowers the flag. A return of zero means
// nothing was added.
BigInteger PlayerDataModel::creditOfflineIncome() {
    if (mOfflineRewardPaid || mLastOfflineReward.sign() <= 0) return BigInteger(0);
    mOfflineRewardPaid = true;
    UpdateMoney(mLastOfflineReward);
    return mLastOfflineReward;
}

// ---------------------------------------------------------------- properties

void PlayerDataModel::setM_login_day(int v) {
    m_login_day = v;
    saveInt(storekey::loginDay, v);
}

void PlayerDataModel::setM_login_date(const std::string& v) {
    m_login_date = v;
    saveText(storekey::loginDate, v);
}

// The value is stored as given, without the upper limit that setTimedLevel applies, and listeners
// are told after the field has changed.
void PlayerDataModel::setChallengeLevel(int v) {
    m_challengeLevel = v;
    saveInt(storekey::challengeLevel1, v);
    send(msg::UI_shootLevelChanged);
}

void PlayerDataModel::setTimedLevel(int v) {
    // Uses the same bounds as the load, so a saved level is always one that loading accepts.
    m_timedLevel = std::clamp(v, 1, GameConfigMnger::maxChallengeLevel);
    saveInt(storekey::timedLevel, m_timedLevel);
}

// A query with a side effect: the first call after the player passes either threshold clears the
// flag and saves it, and later calls only read it. Unlocking level 3 is enough, since the test is
// for more than 2.
bool PlayerDataModel::IsNew() {
    if (_isNew == 1 && (m_maxUnlock > 2 || m_challengeLevel >= GameConfigMnger::shootLevel_newbieDenyLevel)) {
        _isNew = 0;
        saveInt(storekey::isNew, 0);
    }
    return _isNew == 1;
}

void PlayerDataModel::setIsNew(int v) {
    _isNew = v;
    saveInt(storekey::isNew, v);
}

// The income is not recomputed here; the new seat counts from the next refreshMoneySpeed.
void PlayerDataModel::setDoubleSeat(int v) {
    m_doubleSeat = v;
    saveInt(storekey::doubleSeat, v);
}

void PlayerDataModel::setIsVoiceOPen(bool v) {
    isVoiceOpen = v;
    saveInt(storekey::soundOn, v ? 1 : 0);
    send(msg::voice, "voice", v);
}

void PlayerDataModel::setIsVibrationOpen(bool v) {
    isVibrationOPen = v;
    saveInt(storekey::vibrateOn, v ? 1 : 0);
    send(msg::vibration, "vibration", v);
}

// Kept in memory and announced, but not saved, unlike the voice and vibration settings. The same
// holds for setIsEnableShake.
void PlayerDataModel::setIsOptimizeTouch(bool v) {
    isOptimizeTouch = v;
    send(msg::optimiTouch, "optimiTouch", v);
}

void PlayerDataModel::setIsEnableShake(bool v) {
    isShake = v;
    send(msg::isShake, "isShake", v);
}

// ---------------------------------------------------------------- tutorial flags

void PlayerDataModel::setGuideComboGun() {
    m_isGuideComboGun = 1;
    saveInt(storekey::guideComboGun, 1);
}
void PlayerDataModel::setGuidePointGun() {
    m_isGuidePointGun = 1;
    saveInt(storekey::guidePointGun, 1);
}
void PlayerDataModel::setGuideSpeedUp() {
    m_isGUIDE_speedup = 1;
    saveInt(storekey::GUIDE_speedup, 1);
}
void PlayerDataModel::setGuideSupplybox() {
    m_isGUIDE_supplyBox = 1;
    saveInt(storekey::GUIDE_supplybox, 1);
}
// The FIRST flags run opposite to the GUIDE ones: they start at 1 and drop to 0 when done, while
// guide flags start at 0 and rise to 1.
void PlayerDataModel::setFinishFirstFlash() {
    m_isFirstFlashTarget = 0;
    saveInt(storekey::FIRST_flash, 0);
}
void PlayerDataModel::setFinishFirstXTarget() {
    m_isFirstXTargetGuide = 0;
    saveInt(storekey::FIRST_xTarget, 0);
}
void PlayerDataModel::setFinishFirstSmoke() {
    m_isFirstSmokeTarget = 0;
    saveInt(storekey::FIRST_smokeTarget, 0);
}
void PlayerDataModel::setFinishFirstIron() {
    m_isFirstIronTarget = 0;
    saveInt(storekey::FIRST_ironTarget, 0);
}

// ---------------------------------------------------------------- answers

void PlayerDataModel::parseFromServer(const Json* answer, bool sync) {
    (void)sync;  // nothing handled here depends on it
    if (!answer) return;
    if (auto v = answerInt(*answer, "giftTimes")) m_giftPackTimes = *v;
    if (auto v = answerInt(*answer, "shootTimes")) m_shootTimes = *v;
    if (auto v = answerInt(*answer, "giftAdsLeftCount")) {
        m_dailyGiftAdsLeftCount = *v;
        saveInt(storekey::dailyGiftNum, *v);
    }
    parseSupplyBox(answer);
    if (auto v = answerInt(*answer, "signinDay")) sign_number = *v;
    if (auto v = answerInt(*answer, "todaySignin")) today_sign = *v;
    if (auto v = answerInt(*answer, "freeGunTimes")) m_freeGunTimes = *v;
    ParseEnergy(answer);
    parseOffline(answer);
}

void PlayerDataModel::parseSupplyBox(const Json* answer) {
    if (!answer) return;
    if (auto v = answerInt(*answer, "supplyTimes")) {
        m_supplyTimes = *v;
        saveInt(storekey::supplyTimes, *v);
    }
}

void PlayerDataModel::parseOffline(const Json* answer) {
    if (!answer) return;
    if (const Json* gold = engine::Json::find(*answer, "offlineGold")) {
        // The amount travels as text because it may exceed any built-in integer. A number or
        // malformed text is logged and leaves the previous reward and its paid flag as they were.
        auto amount = gold->is_string() ? BigInteger::parse(gold->get<std::string>()) : std::nullopt;
        if (amount) {
            mLastOfflineReward = *amount;
            // Makes the new amount payable again; without this creditOfflineIncome would keep
            // returning zero after its first payment.
            mOfflineRewardPaid = false;
        } else {
            engine::Log::warn("offline answer: \"offlineGold\" is not a decimal text: " + gold->dump());
        }
    }
    if (auto v = answerInt(*answer, "needPopup")) mOfflinePop = *v == 1;
}

void PlayerDataModel::ParseEnergy(const Json* answer) {
    if (!answer) return;
    // Goes through setEnergy rather than the field, so a new value is saved and announced, and a
    // fall from the cap starts the recovery clock.
    if (auto v = answerInt(*answer, "challengeEnergy")) setEnergy(*v);
    if (auto v = answerInt(*answer, "energyRecoverLeft")) m_energyRecoverLeft = *v;
}

// ---------------------------------------------------------------- analytics

void PlayerDataModel::setStatPlayerInfo() {
    using P = ZorvStatistics::Properties;
    const StoredValueReader r(store());
    // The flag reads as 1 when nothing is stored, so registration is reported on the first start
    // and then switched off by the 0 written below.
    if (r.readFlag(storekey::noRegister, 1) == 1) {
        ZorvStatistics::stat_Register();
        saveInt(storekey::noRegister, 0);
        ZorvStatistics::logEvent("register");
        ZorvStatistics::userSetOnce("registeTime", P(localDateTimeText()));
        ZorvStatistics::userSetOnce("registeVer", P(GameConfigMnger::xVoder));
    }
    ZorvStatistics::stat_Login();
    ZorvStatistics::userSetOnce("channel", P("en-android"));
    ZorvStatistics::userSet("lastTime", P(localDateTimeText()));
    const std::string todayText = engine::Clock::current().localDateText();
    // Counts days on which the player showed up, not days elapsed: any change of the local date
    // adds one. A new save holds \"2000-01-01\" and day 0, so its first start reports login day 1.
    if (todayText != m_login_date) {
        setM_login_date(todayText);
        // Must precede the event properties below, which report the day just begun.
        setM_login_day(m_login_day + 1);
        P props = P::object();
        props["loginday"] = m_login_day;
        props["gunlvl"] = m_maxUnlock;
        ZorvStatistics::logEvent("firstlogin", props);
    }
    ZorvStatistics::logEvent("user_login");
}

void PlayerDataModel::sendData() {
    using P = ZorvStatistics::Properties;
    ZorvStatistics::userSet("diamond", P(_gold));
    ZorvStatistics::userSet("money", P(ZorvUtils::getPriceString(_money)));
    ZorvStatistics::userSet("gunlevel", P(m_maxUnlock));
    ZorvStatistics::userSet("mission", P(m_challengeLevel));
    ZorvStatistics::userSet("zorvuVer", P(GameConfigMnger::xVoder));
    ZorvStatistics::userSet("shooting", P(GetNextGemLevelScore()));
    ZorvStatistics::userSet("point", P(m_badgeScore));
    ZorvStatistics::userSet("moneycost", P(ZorvUtils::getPriceString(getAllFortune())));
}

// ---------------------------------------------------------------- money and gems

void PlayerDataModel::UpdateMoney(const BigInteger& money) {
    _money += money;
    saveText(storekey::moneyStr, _money.toString());
    send(msg::DollarChange, "money", _money);
}

// A spend larger than the balance is refused whole, with a toast. With 100 in hand, -150 leaves
// 100 and -100 leaves 0. The balance is returned either way, so a refusal shows only in its being
// unchanged.
BigInteger PlayerDataModel::MoneyChange(const BigInteger& dollar) {
    if (dollar.sign() < 0 && dollar.abs() > _money) {
        toast("FoodShopPage_money_not_enough");
        return _money;
    }
    if (!dollar.isZero()) {
        _money += dollar;
        saveText(storekey::moneyStr, _money.toString());
    }
    return _money;
}

void PlayerDataModel::UpdateGem(int gem, const std::string& desc) {
    _gold = clampInt(int64_t(_gold) + gem);
    saveInt(storekey::gold, _gold);
    ZorvStatistics::logEvent("diamondget", "get_amount", ZorvStatistics::Properties(gem), "way",
                             ZorvStatistics::Properties(desc));
    send(msg::DiamondChange, "gem", int32_t(_gold));
}

// Returns the resulting balance as decimal text, also after a refusal. No balance message goes
// out, unlike UpdateGem.
std::string PlayerDataModel::DiamondChange(int diamond, const std::string& desc) {
    // Widened before negating, since the lowest 32-bit integer has no positive counterpart in 32
    // bits.
    if (diamond < 0 && -int64_t(diamond) > _gold) {
        toast("FoodShopPage_gem_not_enough");
    } else if (diamond < 0) {
        _gold += diamond;
        ZorvStatistics::logEvent("diamondcost", "cost_amount", ZorvStatistics::Properties(-int64_t(diamond)));
    } else if (diamond > 0) {
        _gold = clampInt(int64_t(_gold) + diamond);
        ZorvStatistics::logEvent("diamondget", "get_amount", ZorvStatistics::Properties(diamond), "way",
                                 ZorvStatistics::Properties(desc));
    }
    saveInt(storekey::gold, _gold);
    return std::to_string(_gold);
}

// ---------------------------------------------------------------- prices

BigInteger PlayerDataModel::moneyPriceFor(int gunType, int timeNow) {
    auto it = NewShootDefines::gunPriceConfig.find(gunType);
    std::optional<BigInteger> base;
    if (it != NewShootDefines::gunPriceConfig.end()) base = BigInteger::parse(it->second);
    if (timeNow <= 0 || gunType != 1) {
        if (!base) {
            engine::Log::error("getPreferenceNowPrice: no price for gun " + std::to_string(gunType));
            return BigInteger(0);
        }
        if (timeNow <= 0) return *base;
    }
    if (gunType == 1) {
        const float t = static_cast<float>(timeNow);
        // After one purchase this is 4.62 + 0.51 + 112.41 = 117.54, which rounds to 118; after two
        // it is 123.69, which rounds to 124.
        const float v = 4.62f * t + 0.51f * t * t + 112.41f;
        return BigInteger::fromDouble(static_cast<double>(std::nearbyint(v)));
    }
    const float x = 0.1613f * static_cast<float>(timeNow);
    const double factor = std::exp(static_cast<double>(x));
    // The limit keeps the factor times 10^8 inside a signed 64-bit integer. It holds up to timeNow
    // 156, where the factor is about 8.5e10, and fails from 157, where it is about 1.0e11.
    if (std::isfinite(factor) && factor * 100000000.0 < 9.2e18) return ZorvUtils::bigMutiply(*base, factor);
    // Past the range of the scaled 64-bit factor the price keeps growing: the factor is
    // split into ten significant digits and a power of ten.
    const double log10f = static_cast<double>(x) / std::log(10.0);
    // Never negative here, because the factor is at least 9.2e10 on this path; the unsigned cast
    // below depends on that. At timeNow 157 the base-10 logarithm is about 10.998, so k is 10 - 9
    // = 1.
    const long k = static_cast<long>(std::floor(log10f)) - 9;
    // Computed from the exponent rather than from factor, which may already be infinite. The
    // result lies around 10^9 to 10^10, so multiplying by 10^8 still fits 64 bits.
    const double mantissa = std::exp(static_cast<double>(x) - static_cast<double>(k) * std::log(10.0));
    const auto scaled = static_cast<int64_t>(mantissa * 100000000.0);
    return *base * BigInteger(scaled) * BigInteger::pow(BigInteger(10), static_cast<unsigned long>(k)) /
           BigInteger(int64_t(100000000));
}

// A timeNow of -1 stands for the player's own purchase count, giving the price of the next
// purchase.
BigInteger PlayerDataModel::getPreferenceNowPrice(int gunType, int timeNow) const {
    if (timeNow == -1) timeNow = getMoneyBuyTimes(gunType);
    return moneyPriceFor(gunType, timeNow);
}

// Each earlier purchase raises the price by half: a base of 4 after two purchases costs 4 * 2.25 =
// 9. A base of 0, which getFoodGemBasePrice gives for levels out of range, is passed on unscaled.
int PlayerDataModel::gemPriceFor(int foodType, int timeNow) {
    const int base = getFoodGemBasePrice(foodType);
    if (timeNow <= 0 || base <= 0) return base;
    const float v = std::pow(1.5f, static_cast<float>(timeNow)) * static_cast<float>(base);
    const float r = std::nearbyint(v);
    // 2147483520 is the largest float below 2^31. Anything above it would overflow the cast to
    // int, so the price stops at the integer maximum.
    return r >= 2147483520.0f ? kMaxInt : static_cast<int>(r);
}

int PlayerDataModel::getFoodGemPrice(int foodType, int timeNow) const {
    if (timeNow == -1) timeNow = getGemBuyTimes(foodType);
    return gemPriceFor(foodType, timeNow);
}

int PlayerDataModel::getFoodGemBasePrice(int gunType) {
    if (gunType < 1 || gunType > GameConfigMnger::maxFood) return 0;
    return GameConfigMnger::foodGemPrice[size_t(gunType - 1)];
}

int PlayerDataModel::getMoneyBuyTimes(int gunType) const {
    auto it = _moneyBuyTimes.find(gunType);
    return it == _moneyBuyTimes.end() ? 0 : it->second;
}

int PlayerDataModel::getGemBuyTimes(int gunType) const {
    auto it = _gemBuyTimes.find(gunType);
    return it == _gemBuyTimes.end() ? 0 : it->second;
}

void PlayerDataModel::AddBuyTimesPreference(int gunType) {
    int& count = _moneyBuyTimes[gunType];
    // Priced with the count before it is raised, because the first purchase is number 0. This
    // keeps the running total equal to what getPreferenceTotalCostPrice adds up for the same
    // counts.
    _moneySpent += moneyPriceFor(gunType, count);
    count += 1;
    _saveMoneyBuyTimes();
    saveText(storekey::moneySpent, _moneySpent.toString());
}

void PlayerDataModel::AddGemBuyTimesPreference(int gunType) {
    _gemBuyTimes[gunType] += 1;
    _saveGemBuyTimes();
}

void PlayerDataModel::_saveMoneyBuyTimes() {
    saveText(storekey::moneyBuyTimes, countsText(_moneyBuyTimes));
}

void PlayerDataModel::_saveGemBuyTimes() {
    saveText(storekey::gemBuyTimes, countsText(_gemBuyTimes));
}

// Replays every purchase from 0 to count - 1, so the cost grows with the count. For gun 1 bought
// twice it is the table price plus 118.
BigInteger PlayerDataModel::getPreferenceTotalCostPrice(int foodType) const {
    BigInteger total(0);
    const int count = getMoneyBuyTimes(foodType);
    for (int t = 0; t < count; ++t) total += moneyPriceFor(foodType, t);
    return total;
}

BigInteger PlayerDataModel::getAllFortune() const {
    // Levels above the highest unlock are not counted; in play they have no purchases, so
    // taking them off the running total costs nothing.
    BigInteger total = _moneySpent;
    for (const auto& [level, count] : _moneyBuyTimes)
        if (level > m_maxUnlock && count > 0) total -= getPreferenceTotalCostPrice(level);
    return total;
}

// A row[1] of -1 means the limit is relative to the highest unlock. At unlock 20, a row with
// row[3] = 4 and row[2] = 2 gives 20 - 4 - 2 = 14; any other row[1] is the limit itself.
int PlayerDataModel::getMaxGoldBuyFood() const {
    const auto row = GameConfigMnger::getUnlockConfig(m_maxUnlock);
    return row[1] == -1 ? m_maxUnlock - row[3] - row[2] : row[1];
}

// Gem purchases begin directly above the money limit, at 15 if that limit is 14. A result of 0
// means no level is sold for gems.
int PlayerDataModel::getMinGemBuyFood() const {
    const auto row = GameConfigMnger::getUnlockConfig(m_maxUnlock);
    return row[2] > 0 ? getMaxGoldBuyFood() + 1 : 0;
}

// Picks the level offered on the buy button by comparing prices brought to a common level.
// Candidate A is the cheapest regardless of the balance, while B moves only to levels priced below
// it. B is offered if the player can pay for it, otherwise A.
void PlayerDataModel::refreshCurrentBuyLevel() {
    const int M = getMaxGoldBuyFood();
    const int L0 = GameConfigMnger::getNowAutoDropLevel(m_maxUnlock);
    // Each level below M doubles the weight of the price. With M = 5, level 3 at 100 compares as
    // 400 and level 4 at 150 as 300, so level 4 is the better buy.
    auto cost = [M](int level, const BigInteger& price) {
        return BigInteger::fromDouble(std::ldexp(1.0, M - level)) * price;
    };
    int levelA = L0;
    BigInteger pA = getPreferenceNowPrice(L0, -1);
    BigInteger cA = cost(L0, pA);
    int levelB = L0;
    BigInteger pB = pA;
    BigInteger cB = cA;
    for (int L = L0 + 1; L <= M; ++L) {
        const BigInteger p = getPreferenceNowPrice(L, -1);
        const BigInteger c = cost(L, p);
        if (c < cB && p < _money) {
            levelB = L;
            pB = p;
            cB = c;
        }
        if (c < cA) {
            levelA = L;
            pA = p;
            cA = c;
        }
    }
    if (pB <= _money) {
        // Set before setCurrentBuyLevel, whose message may make listeners read the price.
        ui_currentLevelMoney = pB;
        setCurrentBuyLevel(levelB);
    } else {
        ui_currentLevelMoney = pA;
        setCurrentBuyLevel(levelA);
    }
}

void PlayerDataModel::setCurrentBuyLevel(int level) {
    ui_currentLevel = level;
    send(msg::UI_buyButtonChange, "uiBuyButton", int32_t(level));
}

// ---------------------------------------------------------------- income

BigInteger PlayerDataModel::MoneySpeed() const {
    return _moneySpeed * int64_t(mSpeedUpRatio);
}

void PlayerDataModel::setMoneySpeed(const BigInteger& v) {
    _moneySpeed = v;
    saveText(storekey::moneySpeed, v.toString());
}

// Rebuilds the base speed from the seats instead of adjusting it. Levels without a weapon entry
// add nothing, and the double seat counts twice: incomes of 5 and 5 plus a double seat of 8 give 5
// + 5 + 16 = 26.
void PlayerDataModel::refreshMoneySpeed() {
    TableManager& table = TableManager::_Instance();
    BigInteger sum(0);
    for (int level : m_dishList) {
        if (level == 0) continue;
        if (WeaponModel* w = table.GetWeapon(level)) sum += w->income;
    }
    // The count check keeps the lookup below from inserting an empty entry for an unknown level
    // and then dereferencing it.
    if (m_doubleSeat != 0 && table.weaponModelDic.count(m_doubleSeat))
        sum += table.weaponModelDic[m_doubleSeat]->income * int64_t(2);
    setMoneySpeed(sum);
}

void PlayerDataModel::refreshGunList(const std::vector<int>& list) {
    auto step = transaction();
    // The list has to be in place before refreshMoneySpeed sums it. Both saves share one
    // transaction, so the stored seats and speed change together.
    m_dishList = list;
    Json arr = Json::array();
    for (int v : m_dishList) arr.push_back(v);
    saveText(storekey::gunList, arr.dump());
    refreshMoneySpeed();
}

void PlayerDataModel::setIncomeSpeed(const BigInteger& v) {
    incomeSpeed = v;
    send(msg::IncomeSpeed, "speed", v);
}

// ---------------------------------------------------------------- unlocks, range

void PlayerDataModel::UnlockNewFood(int idx) {
    if (idx <= m_maxUnlock) return;
    if (idx > GameConfigMnger::maxFood) {
        engine::Log::warn("UnlockNewFood: no gun level " + std::to_string(idx));
        return;
    }
    m_maxUnlock = idx;
    saveInt(storekey::maxUnlock, idx);
    std::map<std::string, std::any> props{{"level", std::any(std::string(".") + std::to_string(idx))}};
    AdStatistics::StatCustomEvent("解锁新枪", &props);  // "new gun unlocked"
    ZorvStatistics::logEvent("gun_unlock", "gunid", ZorvStatistics::Properties(idx));
    send(msg::game_unlockNewGun);
    if (idx == 15) {
        // Reaching this level also resets the supply box on the server, and the count in its
        // answer replaces the local one.
        auto step = transaction();
        if (LocalServerHelper* s = server()) {
            Json answer = s->request(LOCAL_HELPER_TYPE::RESET_SUPPLYBOX);
            parseSupplyBox(&answer);
        }
    }
}

// Only a strictly higher score counts. With a best of 50, another 50 returns false and is neither
// saved nor reported.
bool PlayerDataModel::checkUpdateBadge(int score) {
    if (score <= m_badgeScore) return false;
    m_badgeScore = score;
    saveInt(storekey::badgeScore, score);
    GameHost::get().reportBestScore(score);
    return true;
}

// Returns 0 when the table has no row for the current gem level.
int PlayerDataModel::GetNextGemLevelScore() const {
    for (const auto& row : GameConfigMnger::gunShootGemLevelConfig)
        if (row[0] == m_gemLevel) return row[1];
    return 0;
}

// Empty while the guide runs as well as when no row matches, so an empty result does not prove
// that the levels are used up.
std::optional<std::array<int, 4>> PlayerDataModel::GetNextGemLevelData() const {
    if (GameHost::get().guideRunning()) return std::nullopt;
    for (const auto& row : GameConfigMnger::gunShootGemLevelConfig)
        if (row[0] == m_gemLevel) return row;
    return std::nullopt;
}

void PlayerDataModel::UpdateGemLevel() {
    m_gemLevel = clampInt(int64_t(m_gemLevel) + 1);
    saveInt(storekey::gemLevel, m_gemLevel);
}

// Looks up the ratio by the number of shoot rounds and holds it at the ends. With five rows, 0
// gives the first ratio and 6 the last; a number missing from the first column also gives the
// last. The table must not be empty.
float PlayerDataModel::getNowShootRewardRatio() const {
    const auto& rows = GameConfigMnger::shootRewardConfig;
    const int n = m_shootTimes;
    if (n <= 0) return rows.front()[1];
    if (n > int(rows.size())) return rows.back()[1];
    for (const auto& row : rows)
        if (int(row[0]) == n) return row[1];
    return rows.back()[1];
}

// ---------------------------------------------------------------- timed allowances

void PlayerDataModel::setEnergy(int v) {
    auto step = transaction();
    const int before = m_energy;
    m_energy = v;
    // An unchanged value is not written, so a damaged stored one stays as it is.
    if (v != before || !store().has(storekey::energy)) saveInt(storekey::energy, v);
    send(msg::energyChanged);
    // Falling from the cap (or from above it) starts the recovery clock now; below the cap
    // it is already running.
    if (before >= GameConfigMnger::energyMax && v < GameConfigMnger::energyMax) {
        if (LocalServerHelper* s = server()) s->updateRecoverEnergyTime();
    }
}

// Returns -1 when energy is full. Otherwise the server is asked first, which may change the energy
// itself. Without a server the last known time is returned.
int PlayerDataModel::energyRecoverLeft() {
    if (m_energy >= GameConfigMnger::energyMax) return -1;
    if (LocalServerHelper* s = server()) {
        auto step = transaction();
        Json answer = s->request(LOCAL_HELPER_TYPE::ENERGY_UPDATE);
        ParseEnergy(&answer);
    }
    // Checked again because the answer may have just filled the energy.
    return m_energy < GameConfigMnger::energyMax ? m_energyRecoverLeft : -1;
}

void PlayerDataModel::setSignToday() {
    auto step = transaction();
    // Set before the request and the message, so whoever reacts to either already finds today
    // signed.
    today_sign = 1;
    if (LocalServerHelper* s = server()) s->requestNoReturn(LOCAL_HELPER_TYPE::SIGN);
    send(msg::setSignStatus);
}

// At zero this returns early, so the count never goes negative and no synchronisation is
// requested.
void PlayerDataModel::updateDailyGiftAdsLeft() {
    if (m_dailyGiftAdsLeftCount <= 0) return;
    auto step = transaction();
    m_dailyGiftAdsLeftCount -= 1;
    saveInt(storekey::dailyGiftNum, m_dailyGiftAdsLeftCount);
    requestSync();
}

void PlayerDataModel::updateSupplyTimes() {
    auto step = transaction();
    m_supplyTimes = clampInt(int64_t(m_supplyTimes) + 1);
    saveInt(storekey::supplyTimes, m_supplyTimes);
    requestSync();
}

// Changes the count in memory and leaves the rest to the synchronisation, as UpdateFreeGunTimes
// does; neither writes to the store directly.
void PlayerDataModel::UpdateGiftpackTimes(int time) {
    m_giftPackTimes = clampInt(int64_t(m_giftPackTimes) + time);
    requestSync();
}

// Follows the same end rules as getNowShootRewardRatio, but is driven by the gift pack count.
float PlayerDataModel::getNowGoldSupplyNum() const {
    const auto& rows = GameConfigMnger::giftRatioConfig;
    const int n = m_giftPackTimes;
    if (n <= 0) return rows.front()[1];
    if (n > int(rows.size())) return rows.back()[1];
    for (const auto& row : rows)
        if (int(row[0]) == n) return row[1];
    return rows.back()[1];
}

void PlayerDataModel::UpdateFreeGunTimes(int time) {
    m_freeGunTimes = clampInt(int64_t(m_freeGunTimes) + time);
    requestSync();
}

// Changes memory only: nothing is saved and no synchronisation is requested here, yet the next
// getNowShootRewardRatio already uses the new count.
void PlayerDataModel::updateShootTimes(int Time) {
    m_shootTimes = clampInt(int64_t(m_shootTimes) + Time);
}
