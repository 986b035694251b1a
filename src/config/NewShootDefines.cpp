/*
 * Loads the shooting-level definitions from two JSON documents into static registries and per-gun
 * maps, then answers the questions level building asks of them: which target or obstacle fits, how
 * many obstacles, which round applies. The flow is initConfigs, which reads and validates, then
 * initFromDocuments, which fills the tables, pre-generates levels and finally lays the stored
 * remote constants over the built-in ones. Everything is static shared state, so the lookups find
 * nothing useful until a load has succeeded, and reset empties it all again. Remote documents can
 * change only the constants listed in constants(), and one that passes its checks is stored for
 * the next load.
 */
#include "config/NewShootDefines.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <variant>

#include "config/ConfigContext.h"
#include "config/ContentValidator.h"
#include "engine/platform/Log.h"
#include "frame/core/ResourceManager.h"
#include "engine/platform/Random.h"

using Node = engine::Json::Ordered;

// These constants have no initialiser here. Their values come from the table in constants(), so a
// new constant without a row there stays at zero and cannot be set remotely.
int NewShootDefines::freshBlockNewRecoil;
int NewShootDefines::UI_ROUND_START;
float NewShootDefines::DEFAULT_GUN_POWER;
int NewShootDefines::USE_NUMBER_BLOOD;
int NewShootDefines::ALWAYS_SHOW_BLOOD;
float NewShootDefines::NUMBER_BLOOD_SCALE;
int NewShootDefines::NUMBER_BLOOD_HIT_STYLE;
float NewShootDefines::NUMBER_BLOOD_SHOW_INTERVAL;
float NewShootDefines::TOUCH_SENSITIVITY;
int NewShootDefines::NL_RESULT_SHOW_UNLOCK;
int NewShootDefines::USE_SIMPLE_SHOOTLEVEL;
int NewShootDefines::LEVEL_MAX_LIMIT;
int NewShootDefines::LEVEL_USE_RECOIL;
int NewShootDefines::REMOVE_RECOIL_WHEN_TOUCH;
float NewShootDefines::HIT_CENTER_BONUS_RATION;
float NewShootDefines::LAST_TARGET_ANI_TIME;
int NewShootDefines::TOUCH_TIP_LEVEL_LIMIT;
float NewShootDefines::MAIN_ACTION_FIRST_WAIT;
float NewShootDefines::MAIN_ACTION_LEVEL_NAP;
float NewShootDefines::MAIN_ACTION_RANGE_NAP;
int NewShootDefines::blockXStartLevel;
int NewShootDefines::blockIronStartLebvel;
int NewShootDefines::blockFlashStartLevel;

ConfigRegistry<CTargetConfig> NewShootDefines::targetConfig;
ConfigRegistry<CBlockConfig> NewShootDefines::blockConfig;
ConfigRegistry<CCarrierConfig> NewShootDefines::carrierConfig;
ConfigRegistry<CPointConfig> NewShootDefines::pointConfig;
ConfigRegistry<CRouteConfig> NewShootDefines::routeConfig;
ConfigRegistry<CRouteMusterConfig> NewShootDefines::routeMusterConfig;
ConfigRegistry<CDecorateConfig> NewShootDefines::decorateConfig;
ConfigRegistry<CLevelBossConfig> NewShootDefines::levelBossConfig;
ConfigRegistry<CPrefabBossConfig> NewShootDefines::prefabBossConfig;
ConfigRegistry<CNormalRoundConfig> NewShootDefines::normalRoundConfig;
// Owns the generated levels. Records sit behind unique_ptr, so the raw pointers getLevelInfo hands
// out survive later insertions but not reset.
std::map<int, std::unique_ptr<CLevelConfig>> NewShootDefines::levelDict;
std::map<int, float> NewShootDefines::levelSaltRatioConfig;
// Distinct unlock levels in ascending order; getNextUnlockTarget depends on that order.
std::vector<int> NewShootDefines::unlocklevelConfigList;
// The gun maps from here to gun10ExpectConfig are filled together from each bullentConfig record,
// so they share the same set of gun ids as keys.
std::map<int, float> NewShootDefines::gunBullentPowerConfig;
std::map<int, std::string> NewShootDefines::gunPriceConfig;
std::map<int, int> NewShootDefines::gunBullentNumConfig;
std::map<int, float> NewShootDefines::gunReloadTimeConfig;
std::map<int, float> NewShootDefines::gunSpeedConfig;
std::map<int, int> NewShootDefines::gunComboConfig;
std::map<int, int> NewShootDefines::gunRecoilConfig;
std::map<int, int> NewShootDefines::gunOffsetConfig;
std::map<int, float> NewShootDefines::gunAimConfig;
std::map<int, int> NewShootDefines::gunHitExpectConfig;
std::map<int, int> NewShootDefines::gun10ExpectConfig;
bool NewShootDefines::m_isInitConfig = false;

namespace {
using Constant = std::variant<int*, float*>;

// Ties a constant's public name to its storage. The variant records whether the storage is int or
// float, and that decides which section of a remote document may set it.
struct NamedConstant {
    const char* name;
    Constant ref;
    double builtIn;
};

// Every remotely settable constant with its built-in value.
const std::vector<NamedConstant>& constants() {
    using D = NewShootDefines;
    // The names are also the keys looked up in remote and stored documents. Renaming or removing
    // one makes a document that still uses the old name fail as a whole, and a stored copy is then
    // dropped by loadSavedConfig.
    static const std::vector<NamedConstant> table = {
        {"freshBlockNewRecoil", &D::freshBlockNewRecoil, 0},
        {"UI_ROUND_START", &D::UI_ROUND_START, 1},
        {"DEFAULT_GUN_POWER", &D::DEFAULT_GUN_POWER, 4.4},
        {"USE_NUMBER_BLOOD", &D::USE_NUMBER_BLOOD, 1},
        {"ALWAYS_SHOW_BLOOD", &D::ALWAYS_SHOW_BLOOD, 0},
        {"NUMBER_BLOOD_SCALE", &D::NUMBER_BLOOD_SCALE, 1.0},
        {"NUMBER_BLOOD_HIT_STYLE", &D::NUMBER_BLOOD_HIT_STYLE, 1},
        {"NUMBER_BLOOD_SHOW_INTERVAL", &D::NUMBER_BLOOD_SHOW_INTERVAL, 3.0},
        {"TOUCH_SENSITIVITY", &D::TOUCH_SENSITIVITY, 0.5},
        {"NL_RESULT_SHOW_UNLOCK", &D::NL_RESULT_SHOW_UNLOCK, 1},
        {"USE_SIMPLE_SHOOTLEVEL", &D::USE_SIMPLE_SHOOTLEVEL, 0},
        {"LEVEL_MAX_LIMIT", &D::LEVEL_MAX_LIMIT, 420},
        {"LEVEL_USE_RECOIL", &D::LEVEL_USE_RECOIL, 0},
        {"REMOVE_RECOIL_WHEN_TOUCH", &D::REMOVE_RECOIL_WHEN_TOUCH, 1},
        {"HIT_CENTER_BONUS_RATION", &D::HIT_CENTER_BONUS_RATION, 1.5},
        {"LAST_TARGET_ANI_TIME", &D::LAST_TARGET_ANI_TIME, 0.67},
        {"TOUCH_TIP_LEVEL_LIMIT", &D::TOUCH_TIP_LEVEL_LIMIT, 100},
        {"MAIN_ACTION_FIRST_WAIT", &D::MAIN_ACTION_FIRST_WAIT, 3.0},
        {"MAIN_ACTION_LEVEL_NAP", &D::MAIN_ACTION_LEVEL_NAP, 2.0},
        {"MAIN_ACTION_RANGE_NAP", &D::MAIN_ACTION_RANGE_NAP, 6.0},
        {"blockXStartLevel", &D::blockXStartLevel, 20},
        {"blockIronStartLebvel", &D::blockIronStartLebvel, 7},
        {"blockFlashStartLevel", &D::blockFlashStartLevel, 4},
    };
    return table;
}

// Exact, case-sensitive search. The result is nullptr for an unknown name, which validateSection
// turns into a fault.
const NamedConstant* findConstant(std::string_view name) {
    for (const auto& c : constants())
        if (name == c.name) return &c;
    return nullptr;
}

// Writes through the table's pointers. Built-in values are held as double and narrowed here, so an
// int constant given a fractional value would be truncated.
void restoreBuiltIns() {
    for (const auto& c : constants()) {
        if (auto p = std::get_if<int*>(&c.ref)) **p = int(c.builtIn);
        else **std::get_if<float*>(&c.ref) = float(c.builtIn);
    }
}

// Built-in values are in place before anything reads them.
const bool g_builtInsSet = (restoreBuiltIns(), true);

// Adds one record per array element under its "idx" and lets the record parse itself. The section
// name must match the key in the document.
template <class Reg>
void fillRegistry(Reg& reg, const Node& doc, const char* section) {
    for (const auto& element : engine::Json::getArray(doc, section)) {
        int idx = int(engine::Json::getInt(element, "idx"));
        reg.add(idx).parse(element);
    }
}

// Both ends are inclusive, and a "to" of -1 means no upper end: a band from 50 to -1 accepts 50
// and 5000 but not 49.
bool inBand(int level, int from, int to) { return from <= level && (level <= to || to == -1); }

// Storage key for the last accepted remote document; an empty string under it means there is none.
const char* kStoreKey = "GUN_CONFIG";
}  // namespace

// The random draws in this file all use the stream with this name.
float NewShootDefines::randomFraction() { return engine::Random::stream("NewShootDefines").valueFloat(); }

// An empty list yields 0 with a logged error, so a caller for whom 0 is a valid entry must check
// for emptiness first.
int NewShootDefines::pickUniform(const std::vector<int>& list) {
    if (list.empty()) {
        engine::Log::error("pick from an empty list");
        return 0;
    }
    return list[size_t(engine::Random::stream("NewShootDefines").range(0, int64_t(list.size())))];
}

// Returns to the state before loading, constants included. Pointers obtained earlier from
// getLevelInfo are dangling afterwards. The stored remote document and loadFault are left alone,
// so the next successful load applies that document again.
void NewShootDefines::reset() {
    (void)g_builtInsSet;
    restoreBuiltIns();
    targetConfig.clear();
    blockConfig.clear();
    carrierConfig.clear();
    pointConfig.clear();
    routeConfig.clear();
    routeMusterConfig.clear();
    decorateConfig.clear();
    levelBossConfig.clear();
    prefabBossConfig.clear();
    normalRoundConfig.clear();
    levelDict.clear();
    levelSaltRatioConfig.clear();
    unlocklevelConfigList.clear();
    gunBullentPowerConfig.clear();
    gunPriceConfig.clear();
    gunBullentNumConfig.clear();
    gunReloadTimeConfig.clear();
    gunSpeedConfig.clear();
    gunComboConfig.clear();
    gunRecoilConfig.clear();
    gunOffsetConfig.clear();
    gunAimConfig.clear();
    gunHitExpectConfig.clear();
    gun10ExpectConfig.clear();
    m_isInitConfig = false;
}

// Reason the latest failed initConfigs gave; cleared when a load goes through.
std::string NewShootDefines::loadFault;

// Does nothing once loaded. Otherwise it stops at the first problem, leaving the reason in
// loadFault, and can be called again because m_isInitConfig is still false.
bool NewShootDefines::initConfigs() {
    if (m_isInitConfig) return true;
    const auto fail = [](const std::string& fault) {
        loadFault = fault;
        engine::Log::error("shooting-level definitions: " + fault);
        return false;
    };
    // Text that does not parse and JSON that is not an object both come back as nullopt, so the
    // callers need only one check.
    auto read = [](const char* name) -> std::optional<Node> {
        const std::string text = ResourceManager::_Instance().LoadJson(std::string("Json/") + name);
        auto doc = engine::Json::parse(text);
        return doc && doc->is_object() ? doc : std::nullopt;
    };
    auto level = read("newLevelConfig");
    if (!level) return fail("Json/newLevelConfig.json: (file): missing or not a JSON object");
    auto boss = read("levelBossConfig");
    if (!boss) return fail("Json/levelBossConfig.json: (file): missing or not a JSON object");
    // Prices, clips and powers of every gun come from here; a broken record must not
    // quietly read as zero (every gun free), so it stops the load.
    ContentValidator validator;
    // Warnings are let through; the first error ends the load. This runs before any registry is
    // filled, so there is nothing to undo.
    for (const auto& v : validator.validateGuns(*level))
        if (!v.warning) return fail("Json/" + v.file + ": " + v.record + ": " + v.message);
    // An unknown carrier kind is the one reason this call returns false, which is why the message
    // can be so specific.
    if (!initFromDocuments(*level, *boss))
        return fail("Json/newLevelConfig.json: blockConfig: an obstacle names a carrier kind that carrierConfig lacks");
    loadFault.clear();
    return true;
}

// Fills the tables from documents that are already parsed, without the gun checks initConfigs
// makes. When a load is already in place the arguments are ignored and it returns true; call reset
// first to replace the content.
bool NewShootDefines::initFromDocuments(const Node& level, const Node& boss) {
    if (m_isInitConfig) return true;

    fillRegistry(prefabBossConfig, boss, "prefabBossConfig");
    fillRegistry(levelBossConfig, boss, "levelBossConfig");
    fillRegistry(pointConfig, level, "pointConfig");
    fillRegistry(routeConfig, level, "routeConfig");
    fillRegistry(routeMusterConfig, level, "routeMusterConfig");
    fillRegistry(decorateConfig, level, "decorateConfig");

    for (const auto& e : engine::Json::getArray(level, "levelRatioConfig")) {
        int from = int(engine::Json::getInt(e, "range1"));
        int to = int(engine::Json::getInt(e, "range2"));
        float ratio = float(engine::Json::getFloat(e, "ratio"));
        // A level's hit points are divided by its ratio; zero or less would make them endless.
        if (!(ratio > 0.0f)) {
            engine::Log::error("levelRatioConfig: ratio " + std::to_string(ratio) + " for levels " +
                               std::to_string(from) + "-" + std::to_string(to) + " ignored");
            continue;
        }
        // Spreads the range into one entry per level, both ends included. Where ranges overlap the
        // later record wins, and a range whose end lies below its start adds nothing.
        for (int l = from; l <= to; ++l) levelSaltRatioConfig[l] = ratio;
    }

    for (const auto& e : engine::Json::getArray(level, "bullentConfig")) {
        int id = int(engine::Json::getInt(e, "idx"));
        gunBullentPowerConfig[id] = float(engine::Json::getFloat(e, "power"));
        gunPriceConfig[id] = engine::Json::getString(e, "price");
        gunBullentNumConfig[id] = int(engine::Json::getInt(e, "bullent"));
        gunReloadTimeConfig[id] = float(engine::Json::getFloat(e, "refill"));
        gunSpeedConfig[id] = float(engine::Json::getFloat(e, "speed"));
        gunComboConfig[id] = int(engine::Json::getInt(e, "combo"));
        gunRecoilConfig[id] = int(engine::Json::getInt(e, "recoil"));
        gunOffsetConfig[id] = int(engine::Json::getInt(e, "offset"));
        gunAimConfig[id] = float(engine::Json::getFloat(e, "aim"));
        gunHitExpectConfig[id] = int(engine::Json::getInt(e, "hitExpect"));
        gun10ExpectConfig[id] = int(engine::Json::getInt(e, "10Expect"));
    }

    fillRegistry(normalRoundConfig, boss, "normalRoundConfig");

    for (const auto& e : engine::Json::getArray(level, "targetConfig")) {
        // Several targets may share an unlock level, so it is added to the list only once.
        auto& t = targetConfig.add(int(engine::Json::getInt(e, "idx")));
        t.parse(e);
        if (std::find(unlocklevelConfigList.begin(), unlocklevelConfigList.end(), t.unlockLevel) ==
            unlocklevelConfigList.end())
            unlocklevelConfigList.push_back(t.unlockLevel);
    }
    std::sort(unlocklevelConfigList.begin(), unlocklevelConfigList.end());

    // Carriers must be in place before the obstacle loop below, which looks each carrier kind up
    // and writes into its record.
    fillRegistry(carrierConfig, level, "carrierConfig");

    for (const auto& e : engine::Json::getArray(level, "blockConfig")) {
        auto& b = blockConfig.add(int(engine::Json::getInt(e, "idx")));
        b.parse(e);
        for (int kind : b.positons) {
            // Kind 0 is NULL_CARRIER, an empty slot rather than a reference to a carrier.
            if (kind == 0) continue;
            auto* carrier = carrierConfig.find(kind);
            if (!carrier) {
                engine::Log::error("blockConfig " + std::to_string(b.idx) + ": carrier kind " + std::to_string(kind) +
                                   " is not in carrierConfig");
                // Some registries are already filled at this point. Clearing them all keeps a
                // half-loaded set from being used and lets a later call start clean.
                reset();
                return false;
            }
            // Builds the reverse link: obstacles list their carriers in the document, and this
            // gives each carrier the list of obstacles it can hold.
            carrier->blocks.push_back(b.idx);
        }
    }

    // Generated only after the registries are filled, and before the stored constants are applied,
    // so these hundred records are built with the constants in force at this moment.
    for (int l = 1; l <= 100; ++l) getLevelInfo(l);

    engine::Log::info("init new level config");
    m_isInitConfig = true;
    // Comes last so that stored remote values override the built-in ones.
    loadSavedConfig();
    return true;
}

// Checks a section without changing anything and reports the first fault. Type 1 means int
// constants, any other type means float constants. A single unknown name or wrong value rejects
// the whole section.
bool NewShootDefines::validateSection(const Node& config, int type, std::string& fault) {
    if (!config.is_object()) {
        fault = type == 1 ? "configInt is not an object" : "configFloat is not an object";
        return false;
    }
    for (const auto& [key, value] : config.items()) {
        const NamedConstant* c = findConstant(key);
        if (!c) {
            fault = "no constant named " + key;
            return false;
        }
        if (type == 1) {
            // The parsed integer can be wider than int, so the range is checked before
            // _parseConfig narrows it.
            const bool fits = value.is_number_integer() && engine::Json::toInt(value) >= std::numeric_limits<int>::min() &&
                              engine::Json::toInt(value) <= std::numeric_limits<int>::max();
            if (!std::holds_alternative<int*>(c->ref) || !fits) {
                fault = "configInt." + key + " is not an integer constant with an integer value";
                return false;
            }
        } else {
            // Whole numbers are accepted for float constants. The magnitude limit keeps a large
            // double such as 1e300 from overflowing when it is narrowed to float.
            const bool finite = value.is_number() && std::isfinite(engine::Json::toFloat(value)) &&
                                std::fabs(engine::Json::toFloat(value)) <= std::numeric_limits<float>::max();
            if (!std::holds_alternative<float*>(c->ref) || !finite) {
                fault = "configFloat." + key + " is not a float constant with a number value";
                return false;
            }
        }
    }
    return true;
}

// Applies one section, all or nothing. Validating again here guarantees that findConstant returns
// a row and that get_if matches its type, since the loop dereferences both unchecked.
bool NewShootDefines::_parseConfig(const Node& config, int type) {
    std::string fault;
    if (!validateSection(config, type, fault)) {
        engine::Log::error("remote config: " + fault);
        return false;
    }
    for (const auto& [key, value] : config.items()) {
        const NamedConstant* c = findConstant(key);
        if (type == 1) **std::get_if<int*>(&c->ref) = int(engine::Json::toInt(value));
        else **std::get_if<float*>(&c->ref) = float(engine::Json::toFloat(value));
    }
    return true;
}

// Parses the text and passes it on. False means the constants and the stored copy are unchanged.
bool NewShootDefines::parseFromServer(std::string_view jsonResult) {
    auto doc = engine::Json::parse(jsonResult);
    if (!doc) {
        engine::Log::error("remote config: not JSON or nested too deep, ignored");
        return false;
    }
    return applyServerDocument(*doc);
}

// A JSON null is turned down without a log entry, while other rejected documents are logged with
// their fault.
bool NewShootDefines::applyServerDocument(const Node& document) {
    if (document.is_null()) return false;
    std::string fault;
    if (!applyDocument(document, fault)) {
        engine::Log::error("remote config: " + fault);
        return false;
    }
    return true;
}

// Shared by remote and stored documents. Either section may be absent, and a document with neither
// still succeeds and is stored. The fault text is left for the caller to log.
bool NewShootDefines::applyDocument(const Node& document, std::string& fault) {
    if (!document.is_object()) {
        fault = "not a JSON object, ignored";
        return false;
    }
    // Check both sections first so that a bad document changes nothing.
    const Node* ints = engine::Json::find(document, "configInt");
    const Node* floats = engine::Json::find(document, "configFloat");
    if ((ints && !validateSection(*ints, 1, fault)) || (floats && !validateSection(*floats, 2, fault))) {
        fault += "; nothing applied";
        return false;
    }
    if (ints) _parseConfig(*ints, 1);
    if (floats) _parseConfig(*floats, 2);
    // The whole document replaces the previous copy instead of being merged with it. Values set by
    // an earlier document stay in memory until reset, but the next load restores only what this
    // one contains.
    ConfigContext::get().setString(kStoreKey, document.dump());
    return true;
}

// Having nothing stored is normal and passes silently. On success applyDocument writes the same
// document back.
void NewShootDefines::loadSavedConfig() {
    std::string saved = ConfigContext::get().getString(kStoreKey, "");
    if (saved.empty()) return;
    // A copy that cannot be applied would fail the same way at every start: drop it.
    std::string fault = "not JSON or nested too deep";
    // If parsing fails, the preset fault text is what gets logged; if applying fails,
    // applyDocument has replaced it with its own.
    auto doc = engine::Json::parse(saved);
    if (doc && applyDocument(*doc, fault)) return;
    ConfigContext::get().setString(kStoreKey, "");
    engine::Log::error("stored GUN_CONFIG dropped: " + fault);
}

// Returns the cached record or generates it, and never returns null. Levels below 1 are read as
// level 1. The record stays owned by levelDict, so callers must not delete it or keep it across a
// reset.
CLevelConfig* NewShootDefines::getLevelInfo(int level) {
    if (level < 1) {
        engine::Log::error("getLevelInfo: level " + std::to_string(level) + " read as 1");
        level = 1;
    }
    auto it = levelDict.find(level);
    if (it != levelDict.end()) return it->second.get();
    // Generate upward from the highest cached lower level, so every lower level is cached too.
    int start = 1;
    const CLevelConfig* last = nullptr;
    // The level itself is not cached, so the entry before lower_bound is the highest cached level
    // below it. With 1 to 100 cached, a request for 103 starts at 101 with record 100 as its
    // predecessor.
    auto below = levelDict.lower_bound(level);
    if (below != levelDict.begin()) {
        --below;
        start = below->first + 1;
        last = below->second.get();
    }
    // Each record is generated from the one before it, so order matters. With a limit of 420 and 1
    // to 100 cached, a request for 1000 builds 101 to 420, jumps from 421 to 1000 and builds that
    // from record 420. The jump needs a predecessor, so level 1 is built first even if the limit
    // is set below 1.
    for (int l = start; l <= level; ++l) {
        auto cached = levelDict.find(l);
        if (cached != levelDict.end()) {
            last = cached->second.get();
        } else {
            // Above the limit every level copies the one before it, so the levels in between
            // add nothing; jumping over them keeps a huge stored level from costing time and memory.
            if (l > LEVEL_MAX_LIMIT && l != level && last) l = level;
            auto record = std::make_unique<CLevelConfig>(l);
            record->genLevelInfo(l == 1 ? nullptr : last);
            last = record.get();
            levelDict[l] = std::move(record);
        }
        if (l == level) break;  // no ++ past the largest int
    }
    return levelDict[level].get();
}

// Levels above the limit use the limit's ratio: with a limit of 420, level 500 reads the entry for
// 420. A level without an entry gets 1, which leaves hit points unchanged when they are divided by
// it.
float NewShootDefines::getLevelSalt(int level) {
    int L = std::min(level, LEVEL_MAX_LIMIT);
    auto it = levelSaltRatioConfig.find(L);
    return it == levelSaltRatioConfig.end() ? 1.0f : it->second;
}

// Returns an unlock level, not a target id. With unlock levels 3, 8 and 15, level 8 gives 8, level
// 9 gives 15 and level 16 gives -1.
int NewShootDefines::getNextUnlockTarget(int level) {
    for (int u : unlocklevelConfigList)
        if (u >= level) return u;
    return -1;
}

// Lists the targets that become available exactly at this level. A target with unlockLevel 5 is
// listed for level 6, matching getRandomTarget, which admits it once the challenge level exceeds
// 5.
void NewShootDefines::genUnlockExpectTarget(std::vector<int>& list, int level) {
    list.clear();
    for (const auto& t : targetConfig.items())
        if (t->unlockLevel + 1 == level) list.push_back(t->idx);
}

// Collects the carrier kinds of the given targets without repeats, in the order first met. Unknown
// target ids are skipped.
void NewShootDefines::genCarrierListByTargetIds(std::vector<int>& list, const std::vector<int>& targetIds) {
    list.clear();
    for (int id : targetIds) {
        const auto* t = targetConfig.find(id);
        if (!t) continue;
        for (int kind : t->positons)
            if (std::find(list.begin(), list.end(), kind) == list.end()) list.push_back(kind);
    }
}

// Picks evenly among unlocked targets that fit, or returns nullptr when none does. A blood of -1
// also admits targets 3, 4, 7 and 8 whatever their blood range. A carrierIdx of 0 switches off
// both the carrier check and the width limit.
const CTargetConfig* NewShootDefines::getRandomTarget(int blood, int carrierIdx, int spaceLimit) {
    ConfigContext& ctx = ConfigContext::get();
    auto& expect = ctx.expectList();
    const int challenge = ctx.challengeLevel();
    std::vector<const CTargetConfig*> candidates;
    for (const auto& p : targetConfig.items()) {
        const CTargetConfig* t = p.get();
        if (t->unlockLevel >= challenge) continue;
        const bool inRange = blood >= t->minBlood && blood <= t->maxBlood;
        const bool bottle = blood == -1 && (t->idx == 3 || t->idx == 4 || t->idx == 7 || t->idx == 8);
        if (!inRange && !bottle) continue;
        if (carrierIdx != 0 && !(t->canCarrier(carrierIdx) && t->getSizeX() <= spaceLimit)) continue;
        candidates.push_back(t);
        // An expected target wins at once over the random draw, provided it passed the filters
        // above. The context's whole expect list is then emptied, not just this entry, so at most
        // one pick is forced per list.
        if (std::find(expect.begin(), expect.end(), t->idx) != expect.end()) {
            expect.clear();
            return t;
        }
    }
    if (candidates.empty()) return nullptr;
    return candidates[size_t(engine::Random::stream("NewShootDefines").range(0, int64_t(candidates.size())))];
}

// Unlike getRandomTarget, this goes by the context's level rather than its challenge level, and a
// carrierIdx of 0 is not a wildcard. A result of nullptr means no obstacle fits.
const CBlockConfig* NewShootDefines::getRandomBlock(int carrierIdx, int spaceLimit) {
    const int L = ConfigContext::get().level();
    std::vector<const CBlockConfig*> candidates;
    for (const auto& p : blockConfig.items()) {
        const CBlockConfig* b = p.get();
        // The start levels are remotely settable. With the built-in values, level 5 allows types 3
        // and 4, types 1 and 5 join at level 7, and type 2 at level 20. Type 4 has no start level.
        if (b->type == 2 && L < blockXStartLevel) continue;
        if ((b->type == 1 || b->type == 5) && L < blockIronStartLebvel) continue;
        if (b->type == 3 && L < blockFlashStartLevel) continue;
        if (!b->canCarrier(carrierIdx) || b->getSizeX() > spaceLimit) continue;
        candidates.push_back(b);
    }
    if (candidates.empty()) return nullptr;
    return candidates[size_t(engine::Random::stream("NewShootDefines").range(0, int64_t(candidates.size())))];
}

// Both ends of the range are inclusive and -1 has no special meaning here. If records overlap, the
// first in registry order is used.
const CNormalRoundConfig* NewShootDefines::getRoundCfg(int level, int round) {
    for (const auto& c : normalRoundConfig.items())
        if (c->round == round && c->range1 <= level && level <= c->range2) return c.get();
    return nullptr;
}

// Rows hold first level, last level, minimum and maximum, and must be in ascending order: a level
// that falls before a row's start counts as a gap and gets 0. Levels past the last row reuse that
// row.
int NewShootDefines::getLevelBlockNum(int level) {
    if (level == 2 || level == 3) return 0;
    const std::array<int, 4>* use = nullptr;
    for (const auto& row : blockLevelRange) {
        if (level < row[0]) return 0;
        if (level <= row[1]) {
            use = &row;
            break;
        }
    }
    if (!use) use = &blockLevelRange.back();
    const int min = (*use)[2], max = (*use)[3];
    if (min == max) return min;
    // Rounding makes the maximum reachable. For 1 to 3, a fraction of 0.2 gives 0.4 and so 1, 0.5
    // gives 2, and 0.9 gives 1.8 and so 3. With even fractions, the two end values come up about
    // half as often as those between.
    return min + int(std::nearbyint(randomFraction() * float(max - min)));
}

// The first matching band wins. A result of -1 means no override applies, which is different from
// an override of 0.
int NewShootDefines::getLevelAllBlockNum(int level) {
    for (const auto& row : BLOCK_ALL_OVERRIDE)
        if (inBand(level, row[0], row[1])) return row[2];
    return -1;
}

// Same lookup as getLevelAllBlockNum, but over the per-round table; -1 again means no override.
int NewShootDefines::getLevelRoundBlockNum(int level) {
    for (const auto& row : BLOCK_ROUND_OVERRIDE)
        if (inBand(level, row[0], row[1])) return row[2];
    return -1;
}

float NewShootDefines::getRandomAppearTime() {
    return float(appearIntervalRange[0]) + randomFraction() * float(appearIntervalRange[1] - appearIntervalRange[0]);
}

float NewShootDefines::getRandomNapTime() {
    return float(emotionNapRange[0]) + randomFraction() * float(emotionNapRange[1] - emotionNapRange[0]);
}

// Returns a copy of the sizes. An unknown id gives an empty vector, so callers must check before
// indexing.
std::vector<float> NewShootDefines::getSizeByTargetIdx(int targetIdx) {
    const auto* t = targetConfig.find(targetIdx);
    if (!t) {
        engine::Log::error("ERROR,target invalid");
        return {};
    }
    return t->sizes;
}

// Despite its name, the parameter is an obstacle id looked up in blockConfig. An unknown id gives
// an empty vector here too.
std::vector<float> NewShootDefines::getSizeByBlockIdx(int targetIdx) {
    const auto* b = blockConfig.find(targetIdx);
    if (!b) {
        engine::Log::error("ERROR,block invalid");
        return {};
    }
    return b->sizes;
}
