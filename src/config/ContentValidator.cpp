/*
 * Checks the level, boss and timed-level JSON for content that would break or stall play, and
 * collects the findings as errors and warnings in out_. validateDir reads the files, runs validate
 * on the parsed documents and then compares them with the layout and model files. Some checks read
 * the raw JSON, while others first load it into the NewShootDefines registries to get the
 * generated level parameters. Those registries and the installed ConfigContext are global, so the
 * loading code works under a temporary context, then puts the old one back and resets the
 * registries.
 */
#include "config/ContentValidator.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "config/CNormalRoundConfig.h"
#include "config/CPrefabBossConfig.h"
#include "config/CLevelConfig.h"
#include "config/ConfigContext.h"
#include "config/GameConfigMnger.h"
#include "config/NewShootDefines.h"
#include "engine/math/BigInteger.h"


using Node = engine::Json::Ordered;
using engine::Json;

namespace {
const char* kLevelFile = "newLevelConfig.json";
const char* kBossFile = "levelBossConfig.json";
const char* kTimedFile = "levels.json";

// Builds the record name used in reports, for example bullentConfig[idx 3].
std::string rec(const std::string& section, int idx) { return section + "[idx " + std::to_string(idx) + "]"; }

// Tests the raw node, because ConfigJson::getIntList would turn an entry of the wrong kind into 0
// and hide it. An empty list passes.
bool isIntList(const Node& v) {
    if (!v.is_array()) return false;
    for (const auto& e : v)
        if (!e.is_number_integer()) return false;
    return true;
}

// Movement kinds a route set allows (both with and without one-way routes).
std::set<int> allowedMoves(const CRouteMusterConfig& m) {
    // Kinds 2 and 3 need loop routes, 4 one-way routes, 5 rotations, 6 both of the last two, and 7
    // and 8 both new lists. A set with only loop routes and rotations gives {2, 3, 5}. Kind 1 is
    // not in the result, since checkRoutes treats only kinds from 2 up as moving.
    std::set<int> s;
    if (!m.loopRoutesId.empty()) s.insert({2, 3});
    if (!m.noLoopRoutesId.empty()) s.insert(4);
    if (!m.rotationsId.empty()) s.insert(5);
    if (!m.noLoopRoutesId.empty() && !m.rotationsId.empty()) s.insert(6);
    if (!m.newLoopRoutesId.empty() && !m.newNoLoopRoutesId.empty()) s.insert({7, 8});
    return s;
}

// The (level, round) pairs that pick a normal layout: every round but the boss round.
bool isBossRound(int level, int round) { return level % 3 == 0 && round == 5; }
}  // namespace

std::string ContentValidator::Violation::toString() const {
    std::string s = std::string(warning ? "warning: " : "error: ") + file + ": " + record;
    // Level 0 marks a finding that belongs to no particular level, so it is left out of the text.
    if (level > 0) s += ": level " + std::to_string(level);
    return s + ": " + message;
}

// Warnings are not counted, so a list that holds nothing else gives 0.
int ContentValidator::errorCount(const std::vector<Violation>& list) {
    return int(std::count_if(list.begin(), list.end(), [](const Violation& v) { return !v.warning; }));
}

void ContentValidator::error(const std::string& file, const std::string& record, int level, const std::string& message) {
    out_.push_back({file, record, level, message, false});
}

void ContentValidator::warn(const std::string& file, const std::string& record, int level, const std::string& message) {
    out_.push_back({file, record, level, message, true});
}

// Tries all three documents before giving up, so that each unreadable one gets its own error in a
// single run. The content itself is checked only when all three could be read.
std::vector<ContentValidator::Violation> ContentValidator::validateDir(const std::string& assetsDir, bool requireLayouts) {
    out_.clear();
    auto read = [&](const char* name, Node& into) {
        auto doc = Json::readFile(assetsDir + "/Json/" + name);
        if (!doc) {
            error(name, "(file)", 0, "missing or not JSON");
            return false;
        }
        into = *doc;
        return true;
    };
    Node level, boss, timed;
    bool ok = read(kLevelFile, level);
    // read() stands to the left of && so that it runs even after an earlier failure. The other
    // order would skip the remaining files and their errors.
    ok = read(kBossFile, boss) && ok;
    ok = read(kTimedFile, timed) && ok;
    if (!ok) return out_;
    // validate() clears out_ and returns a copy of it. checkLayouts appends to out_, so it has to
    // run after this result is in place, or its findings would be wiped.
    auto found = validate(level, boss, timed);
    out_ = std::move(found);
    checkLayouts(assetsDir, requireLayouts);
    return out_;
}

// Works on parsed documents alone, so layouts and models are not looked at. It resets
// NewShootDefines before and after, so a caller that needs loaded level data must load it again.
std::vector<ContentValidator::Violation> ContentValidator::validate(const Node& level, const Node& boss,
                                                                    const Node& timed) {
    out_.clear();
    if (!level.is_object()) error(kLevelFile, "(file)", 0, "is not a JSON object");
    if (!boss.is_object()) error(kBossFile, "(file)", 0, "is not a JSON object");
    // The later checks look up keys in these two documents, so a wrong top-level kind ends the run
    // here. The timed document is not tested, because checkTimedLevels checks its kind itself.
    if (!out_.empty()) return out_;

    // Load with the game's own code so the level parameters are exactly the played ones.
    NewShootDefines::reset();
    // Loading and level generation read and write the current context. The temporary one gives
    // them plain default values and keeps their writes, such as level state, out of the context
    // the caller had installed.
    ConfigContext* previous = &ConfigContext::get();
    ConfigContext quiet;
    ConfigContext::install(&quiet);
    const bool loaded = NewShootDefines::initFromDocuments(level, boss);
    if (!loaded) error(kLevelFile, "blockConfig", 0, "initialisation stops: an obstacle names a carrier kind that carrierConfig lacks");

    checkGuns(level);
    checkKinds(level);
    checkRoutes(level);
    // These three checks read the registries, which are filled completely only when loading
    // succeeded. The ones before them and the timed-level check read raw JSON and run either way.
    if (loaded) {
        checkCoverage();
        checkObstacleGating();
        checkRounds(boss);
    }
    checkTimedLevels(timed);

    // Has to happen before the function returns, because quiet lives on the stack and the
    // installed pointer would otherwise outlive it.
    ConfigContext::install(previous);
    NewShootDefines::reset();
    return out_;
}

// Checks the weapon records alone. No loading is needed, since checkGuns reads raw JSON. The list
// is moved out, which is fine because each public check clears out_ before using it.
std::vector<ContentValidator::Violation> ContentValidator::validateGuns(const Node& level) {
    out_.clear();
    checkGuns(level);
    return std::move(out_);
}

// Walks the gun levels 1 to maxFood instead of the records, so that an absent gun is noticed too.
// Records outside that range are picked up at the end.
void ContentValidator::checkGuns(const Node& doc) {
    std::map<int, const Node*> guns;
    // The map holds pointers into doc, so doc must stay alive and unchanged while they are used.
    // When an idx occurs twice, the later record is the one checked.
    for (const auto& e : Json::getArray(doc, "bullentConfig")) guns[int(Json::getInt(e, "idx"))] = &e;
    for (int g = 1; g <= GameConfigMnger::maxFood; ++g) {
        const std::string r = rec("bullentConfig", g);
        auto it = guns.find(g);
        if (it == guns.end()) {
            error(kLevelFile, r, 0, "gun missing (the weapon table has no fallback)");
            continue;
        }
        const Node& e = *it->second;
        for (const char* key : {"power", "price", "bullent", "refill", "speed", "combo", "recoil", "offset", "aim",
                                "hitExpect", "10Expect"})
            if (!Json::has(e, key)) error(kLevelFile, r, 0, std::string("key \"") + key + "\" missing");
        // An absent key reads as 0 and fails this test as well, so such a gun gets two errors: one
        // for the missing key and one for the value.
        if (Json::getInt(e, "hitExpect") < 1) error(kLevelFile, r, 0, "hitExpect must be at least 1 (range rewards divide by it)");
        if (Json::getInt(e, "10Expect") < 1) error(kLevelFile, r, 0, "10Expect must be at least 1 (the ten-ring ratio divides by it)");
        if (Json::getInt(e, "combo") == 1 && !(Json::getFloat(e, "speed") > 0))
            error(kLevelFile, r, 0, "combo gun needs speed > 0 (its fire interval is 1/speed)");
        // The raw node is examined because the price has to be text: a plain JSON number is
        // refused. The sign is looked at only after the text has parsed, so one bad price does not
        // give both errors.
        const Node* price = Json::find(e, "price");
        if (!price || !price->is_string() || !engine::BigInteger::parse(price->get<std::string>()))
            error(kLevelFile, r, 0, "price must be a decimal integer string");
        else if (engine::BigInteger(price->get<std::string>()).sign() <= 0)
            error(kLevelFile, r, 0, "price must be positive");
        if (Json::getInt(e, "bullent") < 1) error(kLevelFile, r, 0, "clip (bullent) must hold at least one bullet");
        if (!(Json::getFloat(e, "power") > 0)) error(kLevelFile, r, 0, "power must be positive");
        if (Json::getFloat(e, "refill") < 0) error(kLevelFile, r, 0, "refill must not be negative");
    }
    // The loop above did not look at these records, so their content is unchecked and only their
    // presence is reported.
    for (auto& [g, e] : guns)
        if (g < 1 || g > GameConfigMnger::maxFood) warn(kLevelFile, rec("bullentConfig", g), 0, "no such gun level");
}

// Carriers come first, because targets and obstacles are then checked against the set of carrier
// ids gathered there.
void ContentValidator::checkKinds(const Node& doc) {
    std::set<int> carriers;
    for (const auto& e : Json::getArray(doc, "carrierConfig")) {
        const int idx = int(Json::getInt(e, "idx"));
        const std::string r = rec("carrierConfig", idx);
        // The id is kept even when it is out of range, so that targets riding this carrier do not
        // add a second error about the same record.
        carriers.insert(idx);
        if (idx < 1 || idx > 11) error(kLevelFile, r, 0, "carrier kinds are 1 to 11");
        auto emotions = ConfigJson::getIntList(e, "emotion");
        auto appear = ConfigJson::getIntList(e, "appear");
        if (emotions.empty()) error(kLevelFile, r, 0, "no movement kinds");
        for (int m : emotions)
            if (m < 1 || m > 8) error(kLevelFile, r, 0, "movement kind " + std::to_string(m) + " is not 1 to 8");
        if (appear.empty()) error(kLevelFile, r, 0, "no appear ways (a carrier picks one)");
        for (int a : appear)
            if (a < 1 || a > 3) error(kLevelFile, r, 0, "appear way " + std::to_string(a) + " is not 1 to 3");
    }

    bool levelOneTarget = false;
    bool bottle = false;
    for (const auto& e : Json::getArray(doc, "targetConfig")) {
        const int idx = int(Json::getInt(e, "idx"));
        const std::string r = rec("targetConfig", idx);
        if (idx < 1 || idx > 26) error(kLevelFile, r, 0, "target kinds are 1 to 26 (the model is target_<idx>)");
        auto pos = ConfigJson::getIntList(e, "position");
        auto size = ConfigJson::getFloatList(e, "size");
        auto blood = ConfigJson::getIntList(e, "config");
        if (pos.empty()) error(kLevelFile, r, 0, "rides no carrier kind");
        for (int p : pos)
            if (!carriers.count(p)) error(kLevelFile, r, 0, "carrier kind " + std::to_string(p) + " is not in carrierConfig");
        // The middle value is not tested; getSizeX and getSizeY use elements 0 and 2. The length
        // test comes first, so the elements are read only when they exist.
        if (size.size() < 3 || !(size[0] > 0) || !(size[2] > 0)) error(kLevelFile, r, 0, "size must be [width, _, height] with both > 0");
        if (blood.size() < 2 || blood[0] < 1 || blood[1] < blood[0])
            error(kLevelFile, r, 0, "config must be [minBlood >= 1, maxBlood >= minBlood]");
        const int unlock = int(Json::getInt(e, "unlock"));
        // A kind is in play when its unlock level is below the current level, so level 1 has just
        // the kinds with unlock 0 or less. One of them must be able to stand for a single hit
        // point.
        if (unlock <= 0 && blood.size() >= 2 && blood[0] <= 1) levelOneTarget = true;
        // Unlock levels below 2 make a bottle kind available at level 2 (1 < 2), the first level
        // for which checkCapacity counts extra bottles.
        if ((idx == 3 || idx == 4 || idx == 7 || idx == 8) && unlock < 2) bottle = true;
        const int effect = int(Json::getInt(e, "hitEffect"));
        if (effect < 0 || effect > 2) warn(kLevelFile, r, 0, "hitEffect is 0, 1 or 2");
    }
    if (!levelOneTarget) error(kLevelFile, "targetConfig", 1, "no target kind with unlock <= 0 and minBlood <= 1");
    if (!bottle)
        warn(kLevelFile, "targetConfig", 2, "no bottle kind (3, 4, 7 or 8) from level 2: the extra bottles cannot be placed");

    for (const auto& e : Json::getArray(doc, "blockConfig")) {
        const int idx = int(Json::getInt(e, "idx"));
        const std::string r = rec("blockConfig", idx);
        const int type = int(Json::getInt(e, "type"));
        if (idx < 1 || idx > 14) error(kLevelFile, r, 0, "obstacle kinds are 1 to 14 (the model is block_<idx>)");
        if (type < 1 || type > 5) error(kLevelFile, r, 0, "hit type " + std::to_string(type) + " is not 1 to 5");
        if (idx >= 2 && idx <= 4 && type != 2) warn(kLevelFile, r, 0, "X-target kinds 2-4 should be must-not-hit (type 2)");
        if (idx >= 9 && idx <= 11 && type != 3) warn(kLevelFile, r, 0, "kinds 9-11 should be flash obstacles (type 3)");
        auto size = ConfigJson::getFloatList(e, "size");
        // Obstacles need a positive width; the height must be present but its value is not tested.
        if (size.size() < 3 || !(size[0] > 0)) error(kLevelFile, r, 0, "size must be [width, _, height] with width > 0");
        // Position 0 is accepted without a matching carrier record. An empty list raises nothing
        // here, but such a kind does not count in checkObstacleGating.
        for (int p : ConfigJson::getIntList(e, "position"))
            if (p != 0 && !carriers.count(p)) error(kLevelFile, r, 0, "carrier kind " + std::to_string(p) + " is not in carrierConfig");
    }

    for (const auto& e : Json::getArray(doc, "levelRatioConfig")) {
        const int a = int(Json::getInt(e, "range1")), b = int(Json::getInt(e, "range2"));
        const std::string r = "levelRatioConfig[" + std::to_string(a) + "-" + std::to_string(b) + "]";
        if (!(Json::getFloat(e, "ratio") > 0)) error(kLevelFile, r, a, "ratio must be > 0 (hit points are divided by it)");
        if (b < a) warn(kLevelFile, r, a, "range2 below range1 sets nothing");
    }
    for (const auto& e : Json::getArray(doc, "decorateConfig"))
        if (Json::getString(e, "name").empty())
            error(kLevelFile, rec("decorateConfig", int(Json::getInt(e, "idx"))), 0, "no model name");
}

// Follows the references upwards: points, then routes, then route sets, then carriers. Each step
// checks against the ids that the step before has gathered, so the order of the loops matters.
void ContentValidator::checkRoutes(const Node& doc) {
    std::set<int> points, routes;
    for (const auto& e : Json::getArray(doc, "pointConfig")) {
        points.insert(int(Json::getInt(e, "idx")));
        if (ConfigJson::getFloatList(e, "point").size() != 3)
            error(kLevelFile, rec("pointConfig", int(Json::getInt(e, "idx"))), 0, "point must be [x, y, z]");
    }
    for (const auto& e : Json::getArray(doc, "routeConfig")) {
        const int idx = int(Json::getInt(e, "idx"));
        // A route counts as existing even when its points are wrong, so that the route sets using
        // it do not report the same trouble again.
        routes.insert(idx);
        auto ids = ConfigJson::getIntList(e, "pointsId");
        if (ids.empty()) error(kLevelFile, rec("routeConfig", idx), 0, "route has no points");
        for (int p : ids)
            if (!points.count(p)) error(kLevelFile, rec("routeConfig", idx), 0, "point " + std::to_string(p) + " does not exist");
    }
    for (const auto& e : Json::getArray(doc, "routeMusterConfig")) {
        const int idx = int(Json::getInt(e, "idx"));
        for (const char* list : {"loopRoutesId", "noLoopRoutesId", "rotationsId", "newLoopRoutesId", "newNoLoopRoutesId"}) {
            const Node* v = Json::find(e, list);
            // An absent list is no error; it only means that the set does not offer that family. A
            // list of the wrong kind is reported here, and its entries are still looked up below.
            if (v && !isIntList(*v)) error(kLevelFile, rec("routeMusterConfig", idx), 0, std::string(list) + " must be a list of route ids");
            for (int r : ConfigJson::getIntList(e, list))
                if (!routes.count(r))
                    error(kLevelFile, rec("routeMusterConfig", idx), 0, std::string(list) + ": route " + std::to_string(r) + " does not exist");
        }
    }
    // Every carrier kind that moves must find at least one route set it can follow.
    std::vector<CRouteMusterConfig> musters;
    // Parsed into a local list instead of taken from the registries, because this check also runs
    // when loading has failed.
    for (const auto& e : Json::getArray(doc, "routeMusterConfig")) {
        CRouteMusterConfig m;
        m.parse(e);
        musters.push_back(m);
    }
    for (const auto& e : Json::getArray(doc, "carrierConfig")) {
        const int idx = int(Json::getInt(e, "idx"));
        auto emotions = ConfigJson::getIntList(e, "emotion");
        // A carrier whose kinds are all below 2 stands still and needs no route set.
        bool moves = std::any_of(emotions.begin(), emotions.end(), [](int m) { return m >= 2; });
        if (!moves) continue;
        bool served = false;
        for (const auto& m : musters) {
            // One kind in common is enough: a carrier with movements 5 and 6 is served by a set
            // that has only rotations, since that set allows 5.
            auto allowed = allowedMoves(m);
            for (int em : emotions) served = served || allowed.count(em);
        }
        if (!served) error(kLevelFile, rec("carrierConfig", idx), 0, "no route set allows any of its movement kinds (\"没找到合适的行为模式\")");
    }
}

// Runs only after a successful load, because both the target kinds and the generated level records
// come from NewShootDefines.
void ContentValidator::checkCoverage() {
    // For every level, the targets unlocked below it must cover 1..bloodMax on every carrier
    // kind some target rides; otherwise a target can be left unplaced and the round never ends.
    std::set<int> carriersRidden;
    for (const auto& t : NewShootDefines::targetConfig.items()) carriersRidden.insert(t->positons.begin(), t->positons.end());
    const int top = NewShootDefines::LEVEL_MAX_LIMIT;
    std::map<std::pair<int, int>, int> lastReported;  // (carrier, gap start) -> level, to report a gap once per run
    for (int L = 1; L <= top; ++L) {
        const CLevelConfig* info = NewShootDefines::getLevelInfo(L);
        // Even a level with a bloodMax below 1 asks for cover of one hit point.
        const int need = std::max(1, info->bloodMax);
        for (int carrier : carriersRidden) {
            // A kind joins at the level after its unlock level, so unlock 4 counts from level 5
            // on.
            std::vector<std::pair<int, int>> ranges;
            for (const auto& t : NewShootDefines::targetConfig.items())
                if (t->unlockLevel < L && t->canCarrier(carrier)) ranges.emplace_back(t->minBlood, t->maxBlood);
            // Sorted by lower end, the ranges can be joined in one pass: once one starts too high,
            // no later one can fill the gap.
            std::sort(ranges.begin(), ranges.end());
            int covered = 0;  // 1..covered is covered
            for (auto [lo, hi] : ranges) {
                // Ranges 1-2, 2-4 and 6-7 raise covered to 2 and then 4, and stop here because 6 >
                // 5. With a need of 6, the gap is reported as 5..6. Ranges that merely touch, such
                // as 1-2 and 3-4, leave no gap.
                if (lo > covered + 1) break;
                covered = std::max(covered, hi);
            }
            if (covered < need) {
                auto key = std::make_pair(carrier, covered + 1);
                // The same gap on the next level only moves the end of the run, so a gap on levels
                // 10 to 14 gives one error, at 10. The key leaves out the upper end, so a growing
                // need does not start a new report. A gap that closes and returns later is
                // reported again.
                if (lastReported.count(key) && lastReported[key] == L - 1) {
                    lastReported[key] = L;
                    continue;
                }
                lastReported[key] = L;
                error(kLevelFile, "targetConfig (carrier " + std::to_string(carrier) + ")", L,
                      "hit points " + std::to_string(covered + 1) + ".." + std::to_string(need) +
                          " are not covered by the target kinds unlocked below this level (the round cannot be won)");
            }
        }
        // A newly unlocked kind takes its minBlood first; the rest must still be shared out.
        for (const auto& t : NewShootDefines::targetConfig.items()) {
            // Picks the kinds that are new at this level: unlock 6 is new at level 7. Level 1 is
            // left out, as its kinds are not newly unlocked.
            if (t->unlockLevel + 1 != L || L < 2) continue;
            // The other numMax - 1 targets need at least one hit point each. With minBlood 5,
            // numMax 4 and a total of 7, the sum 5 + 3 = 8 is too much and is reported.
            if (t->minBlood + (info->numMax - 1) > info->bloodTotal)
                error(kLevelFile, rec("targetConfig", t->idx), L,
                      "minBlood " + std::to_string(t->minBlood) + " leaves too little of the level's " +
                          std::to_string(info->bloodTotal) + " hit points for the other targets");
        }
    }
}

// Asks for each level from 4 up whether at least one obstacle kind may be used there. It reads the
// loaded obstacle records and start levels, so it depends on a successful load.
void ContentValidator::checkObstacleGating() {
    for (int L = 4; L <= NewShootDefines::LEVEL_MAX_LIMIT; ++L) {
        bool any = false;
        for (const auto& b : NewShootDefines::blockConfig.items()) {
            // Type 4 has no start level, while the other types join at theirs. A kind without any
            // carrier position does not count, because there is nowhere to put it.
            const int t = b->type;
            if (t == 4 || (t == 3 && L >= NewShootDefines::blockFlashStartLevel) ||
                ((t == 1 || t == 5) && L >= NewShootDefines::blockIronStartLebvel) ||
                (t == 2 && L >= NewShootDefines::blockXStartLevel))
                any = any || !b->positons.empty();
        }
        if (!any) {
            error(kLevelFile, "blockConfig", L, "no obstacle kind is allowed at this level, but the level places obstacles");
            // The conditions above only widen as L grows, so failing levels form a single run and
            // its first level is enough.
            return;
        }
    }
    bool xTarget = false;
    // X-target kinds are recognised by idx here, not by type; checkKinds warns when their type is
    // not 2.
    for (const auto& b : NewShootDefines::blockConfig.items()) xTarget = xTarget || (b->idx >= 2 && b->idx <= 4);
    if (!xTarget) warn(kLevelFile, "blockConfig", GameConfigMnger::Must_A_XTarget_Level + 1, "no X-target kind (2-4) for the rounds that must have one");
}

// Checks the layout records first, then the ids that refer to them, and finally walks through the
// rounds of every level to find those for which no layout can be picked.
void ContentValidator::checkRounds(const Node& boss) {
    for (const auto& p : NewShootDefines::prefabBossConfig.items()) {
        const std::string r = rec("prefabBossConfig", p->idx);
        if (p->name.empty()) error(kBossFile, r, 0, "layout has no name");
        if (p->groupAction.empty()) error(kBossFile, r, 0, "groupAction needs one list per carrier group");
        for (size_t g = 0; g < p->groupAction.size(); ++g) {
            if (p->groupAction[g].empty()) error(kBossFile, r, 0, "group " + std::to_string(g + 1) + " has no group action");
            for (int a : p->groupAction[g])
                if (a < 1 || a > 4) error(kBossFile, r, 0, "group action " + std::to_string(a) + " is not 1 to 4");
        }
    }
    // Shared by normal and boss records, since both pick from a list of layout ids and both kinds
    // of layout are kept in prefabBossConfig.
    auto checkIds = [&](const std::string& r, int level, const std::vector<int>& ids) {
        if (ids.empty()) error(kBossFile, r, level, "prefabIds is empty (a layout is picked from it)");
        for (int id : ids)
            if (!NewShootDefines::prefabBossConfig.contains(id))
                error(kBossFile, r, level, "layout " + std::to_string(id) + " is not in prefabBossConfig");
    };
    // The first level of the record's range stands as the level in the report.
    for (const auto& c : NewShootDefines::normalRoundConfig.items())
        checkIds(rec("normalRoundConfig", c->idx), c->range1, c->prefabIds);

    // Missing layouts are reported once per run of levels that share the gap.
    const int top = NewShootDefines::LEVEL_MAX_LIMIT;
    // At most one run is kept open per round number. Being sorted, the map also lets the runs left
    // at the end come out in round order.
    std::map<int, std::pair<int, int>> open;  // round -> (first, last) failing level
    auto flush = [&](int n) {
        // A run from 4 to 9 adds "(levels 4-9 that play it)"; a run of one level adds nothing, as
        // the report already names that level.
        auto [a, b] = open[n];
        std::string span = a == b ? "" : " (levels " + std::to_string(a) + "-" + std::to_string(b) + " that play it)";
        error(kBossFile, "normalRoundConfig (round " + std::to_string(n) + ")", a, "no layout for this round" + span);
        open.erase(n);
    };
    for (int L = 1; L <= top; ++L) {
        const int rounds = GameConfigMnger::getRoundNumByLevel(L);
        for (int n = 1; n <= rounds; ++n) {
            // The boss round is passed over because its layout comes from levelBossConfig, which
            // is checked further down.
            if (isBossRound(L, n) || NewShootDefines::getRoundCfg(L, n)) continue;
            if (open.count(n)) open[n].second = L;
            else open[n] = {L, L};
        }
        // A run ends at the first level that plays the round and finds a layout.
        for (int n = 1; n <= 5; ++n)
            if (open.count(n) && open[n].second != L && n <= rounds && !isBossRound(L, n)) flush(n);
    }
    while (!open.empty()) flush(open.begin()->first);
    (void)boss;
    // Boss levels are the multiples of 3, so steps of 3 from 57 visit exactly those up to 210.
    // Below 57 the next loop only warns about an absent record.
    for (int L = 57; L <= 210; L += 3) {
        const auto* b = NewShootDefines::levelBossConfig.find(L);
        if (!b) error(kBossFile, rec("levelBossConfig", L), L, "boss record missing (its boss round has no layout)");
    }
    for (int L = 3; L < 57; L += 3)
        if (!NewShootDefines::levelBossConfig.contains(L))
            warn(kBossFile, rec("levelBossConfig", L), L, "no boss record: the gem reward falls back to the largest level's");
    // With no record at all, the gem reward has nothing to fall back to, so this is an error and
    // not another warning.
    if (NewShootDefines::levelBossConfig.empty()) error(kBossFile, "levelBossConfig", 3, "no boss records at all");
    // A boss record's idx is its level, which is why it serves as both the record name and the
    // level in the reports.
    for (const auto& b : NewShootDefines::levelBossConfig.items()) {
        checkIds(rec("levelBossConfig", b->idx), b->idx, b->prefabIds);
        if (b->idx % 3 != 0) warn(kBossFile, rec("levelBossConfig", b->idx), b->idx, "not a boss level (multiple of 3)");
    }
}

// Reads the timed levels straight from the JSON. A level carries no number of its own: its place
// in the array, counted from 1, is its level.
void ContentValidator::checkTimedLevels(const Node& levels) {
    if (!levels.is_array()) {
        error(kTimedFile, "(file)", 0, "must be a JSON array of levels");
        return;
    }
    const int want = GameConfigMnger::maxChallengeLevel;
    // The error is placed at the first absent level: with 40 levels where 50 are wanted, it names
    // level 41. Extra levels are accepted.
    if (int(levels.size()) < want)
        error(kTimedFile, "(file)", int(levels.size()) + 1, "has " + std::to_string(levels.size()) + " levels, needs " + std::to_string(want));
    int level = 0;
    for (const auto& entry : levels) {
        // Counted before any continue, so a bad level does not shift the numbers of those after
        // it.
        ++level;
        const std::string r = "level " + std::to_string(level);
        if (!entry.is_array() || entry.empty()) {
            error(kTimedFile, r, level, "must be a non-empty list of [material, count] (an empty level ends at once)");
            continue;
        }
        for (const auto& pair : entry) {
            // The order of the tests matters: elements 0 and 1 may be read only once the entry is
            // known to be a list of two.
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() || !pair[1].is_number_integer()) {
                error(kTimedFile, r, level, "entry " + pair.dump() + " is not [material, count]");
                continue;
            }
            const int m = pair[0].get<int>(), n = pair[1].get<int>();
            if (m < 1 || m > 11) error(kTimedFile, r, level, "material " + std::to_string(m) + " is not 1 to 11");
            if (n < 1) error(kTimedFile, r, level, "count " + std::to_string(n) + " must be at least 1");
        }
    }
}

namespace {
// Every component object of a prefab tree, with the tag of the object that holds it.
void collectComponents(const Node& obj, const std::string& tag, std::vector<std::pair<const Node*, std::string>>& out) {
    if (!obj.is_object()) return;
    // Tags are not inherited. Children are visited with an empty tag, so a component on an
    // untagged child gets none, even when the parent has one.
    const std::string here = Json::getString(obj, "tag").empty() ? std::string() : Json::getString(obj, "tag");
    // The list keeps pointers into the tree, so the tree must outlive it.
    for (const auto& c : Json::getArray(obj, "components")) out.emplace_back(&c, here.empty() ? tag : here);
    for (const auto& child : Json::getArray(obj, "children")) collectComponents(child, "", out);
}

// Only these tags make a carrier ("carrier1" ... "carrier10"); 0 for any other.
int carrierKindOfTag(const std::string& tag) {
    // The word has 7 letters, so a length of 8 or 9 leaves one or two digits. For carrier10, kind
    // becomes 1 and then 1 * 10 + 0 = 10.
    if (tag.rfind("carrier", 0) != 0 || tag.size() <= 7 || tag.size() > 9) return 0;
    int kind = 0;
    for (size_t i = 7; i < tag.size(); ++i) {
        if (tag[i] < '0' || tag[i] > '9') return 0;
        kind = kind * 10 + (tag[i] - '0');
    }
    // Two digits can form numbers up to 99, so the range is tested last: carrier11 gives 11 and is
    // turned into 0.
    return kind >= 1 && kind <= 10 ? kind : 0;
}

// Looks at direct children only, and the first match wins. The result points into obj, or is null
// when no child has the name.
const Node* childNamed(const Node& obj, const std::string& name) {
    for (const auto& c : Json::getArray(obj, "children"))
        if (Json::getString(c, "name") == name) return &c;
    return nullptr;
}

// Looks at the object itself and not at its children; callers that accept a child's component ask
// for each child separately.
const Node* componentOf(const Node& obj, const std::string& type) {
    for (const auto& c : Json::getArray(obj, "components"))
        if (Json::getString(c, "type") == type) return &c;
    return nullptr;
}


// Resolves a child path ("a/b") from an object.
const Node* childPath(const Node& obj, const std::string& path) {
    // For "a/b" the first turn finds child a and moves from to 2, and the second finds b below it
    // and stops. A step without a match makes at null, which ends the loop and is the result.
    const Node* at = &obj;
    size_t from = 0;
    while (at && from <= path.size()) {
        const size_t slash = path.find('/', from);
        at = childNamed(*at, path.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    return at;
}

// Every reference a component of the model names must be one of its objects.
void checkRefs(const Node& obj, const std::function<void(const std::string&)>& missing) {
    // Paths are resolved from the object that holds the component, not from the root of the model.
    // This is why the recursion passes each child on as its own starting point.
    for (const auto& c : Json::getArray(obj, "components")) {
        const Node* refs = Json::find(c, "refs");
        if (!refs || !refs->is_object()) continue;
        // References that are not text, are empty or start with '/' are passed over. The rest must
        // lead to an object below obj.
        for (auto it = refs->begin(); it != refs->end(); ++it)
            if (it->is_string() && !it->get<std::string>().empty() && it->get<std::string>()[0] != '/' &&
                !childPath(obj, it->get<std::string>()))
                missing(Json::getString(c, "type") + "." + it.key() + " -> \"" + it->get<std::string>() + "\"");
    }
    for (const auto& child : Json::getArray(obj, "children")) checkRefs(child, missing);
}

// Accepts a list written either as a JSON array or as text with commas, so "3,5,8" gives 3, 5 and
// 8.
std::vector<int> intListOf(const Node& c, const char* key) {
    const Node* v = Json::find(c, key);
    if (v && v->is_string()) {
        std::vector<int> out;
        const std::string text = v->get<std::string>();
        size_t from = 0;
        // The test is <= so that text ending in a comma still yields its last, empty item.
        while (from <= text.size()) {
            const size_t comma = text.find(',', from);
            const std::string item = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
            try {
                out.push_back(std::stoi(item));
            } catch (const std::exception&) {
                // An item that is no number becomes -1 instead of being dropped, so
                // checkDecorationPools finds an id that is not 0 and looks it up: "1,x,2" gives 1,
                // -1, 2.
                out.push_back(-1);
            }
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        return out;
    }
    return ConfigJson::getIntList(c, key);
}

// One carrier as the round registers it: the kind comes from the object's tag, not from the
// component's carrierId.
struct LayoutCarrier {
    std::string name;
    int kind = 0;
    int group = 0;
    int capacity = 0;
};
}  // namespace

// The models the level data names, with what the code looks up in them.
void ContentValidator::checkModels(const std::string& assetsDir, const Node& level, bool requireLayouts) {
    // Runs the same checks for targets and obstacles: rel is the path below the assets directory,
    // and record names the level data that asks for the model.
    auto model = [&](const std::string& rel, const std::string& record, const char* component) {
        auto doc = Json::readFile(assetsDir + "/" + rel);
        if (!doc) {
            // Without requireLayouts an absent file is passed over, but one that exists and cannot
            // be read is still an error.
            if (requireLayouts || std::filesystem::exists(assetsDir + "/" + rel))
                error(kLevelFile, record, 0, "model " + rel + " is missing or not JSON");
            return;
        }
        // The component on the model's root wins; otherwise the first direct child that has one is
        // used. Deeper objects are not searched.
        const Node* comp = componentOf(*doc, component);
        for (const auto& c : Json::getArray(*doc, "children"))
            if (!comp) comp = componentOf(c, component);
        if (!comp) error(rel, record, 0, std::string("has no ") + component + " on the model or a child of it");
        checkRefs(*doc, [&](const std::string& m) { error(rel, record, 0, "reference " + m + " names no object of the model"); });
        // This asks only whether the reference is present. Whether its path leads to an object is
        // covered by checkRefs above.
        if (comp && std::string(component) == "NewTargetCpt") {
            const Node* refs = Json::find(*comp, "refs");
            if (!refs || !Json::has(*refs, "thing"))
                error(rel, record, 0, "NewTargetCpt names no \"thing\" (the body that is hit and breaks)");
        }
    };
    for (const auto& e : Json::getArray(level, "targetConfig")) {
        const int idx = int(Json::getInt(e, "idx"));
        model("Mesh/Prefab/target/target_" + std::to_string(idx) + ".json", rec("targetConfig", idx), "NewTargetCpt");
    }
    for (const auto& e : Json::getArray(level, "blockConfig")) {
        const int idx = int(Json::getInt(e, "idx"));
        model("Mesh/Prefab/target/block_" + std::to_string(idx) + ".json", rec("blockConfig", idx), "NewBlockCpt");
    }
    // The result page shows the picture of the kind a level unlocks, by that level.
    std::set<int> unlocks;
    for (const auto& e : Json::getArray(level, "targetConfig"))
        if (Json::getInt(e, "unlock") > 0) unlocks.insert(int(Json::getInt(e, "unlock")));
    // Being a set, it has each unlock level once, so two kinds unlocked together share one check
    // of the preview.
    for (int u : unlocks) {
        const std::string rel = "Mesh/Prefab/ui/unlock_" + std::to_string(u) + ".json";
        auto doc = Json::readFile(assetsDir + "/" + rel);
        if (!doc) {
            if (requireLayouts) error(kLevelFile, "targetConfig (unlock " + std::to_string(u) + ")", u, "unlock preview " + rel + " is missing");
        } else if (!Json::has(*doc, "rect") || Json::getArray(*doc, "children").empty()) {
            error(rel, "(preview)", u, "an unlock preview is a page element with a picture");
        }
    }
}

// Compares the level data with the files under Mesh/Prefab: first decorations and models, then
// each layout with its carriers, groups and room. It appends to out_ and does not clear it, so the
// findings of validate stay.
void ContentValidator::checkLayouts(const std::string& assetsDir, bool requireLayouts) {
    auto level = Json::readFile(assetsDir + "/Json/" + kLevelFile);
    auto boss = Json::readFile(assetsDir + "/Json/" + kBossFile);
    // validateDir has already reported a file that cannot be read and does not get this far, so
    // nothing is added here.
    if (!level || !boss) return;
    std::map<int, std::vector<int>> carrierMoves;
    for (const auto& e : Json::getArray(*level, "carrierConfig"))
        carrierMoves[int(Json::getInt(e, "idx"))] = ConfigJson::getIntList(e, "emotion");
    std::map<int, CRouteMusterConfig> musters;
    // The index operator creates an empty record for parse to fill. A repeated idx is simply
    // overwritten, because parse assigns every field.
    for (const auto& e : Json::getArray(*level, "routeMusterConfig")) musters[int(Json::getInt(e, "idx"))].parse(e);
    std::set<int> decorations;
    for (const auto& e : Json::getArray(*level, "decorateConfig")) {
        // The id is kept even when its file is absent, so that pools naming this decoration do not
        // report it again.
        decorations.insert(int(Json::getInt(e, "idx")));
        const std::string rel = "Mesh/Prefab/decorates/" + Json::getString(e, "name") + ".json";
        if (requireLayouts && !std::filesystem::exists(assetsDir + "/" + rel))
            error(kLevelFile, rec("decorateConfig", int(Json::getInt(e, "idx"))), 0, "decoration file " + rel + " does not exist");
    }
    auto checkDecorationPools = [&](const std::string& rel, const Node& tree) {
        std::vector<std::pair<const Node*, std::string>> components;
        // The pool may sit on any component type at any depth, so all components of the tree are
        // searched.
        collectComponents(tree, "", components);
        for (const auto& [c, tag] : components)
            for (int d : intListOf(*c, "decoratePool"))
                if (d != 0 && !decorations.count(d))
                    error(rel, Json::getString(*c, "type"), 0, "decoration " + std::to_string(d) + " is not in decorateConfig");
    };
    if (auto scene = Json::readFile(assetsDir + "/Mesh/Prefab/Level.json")) checkDecorationPools("Mesh/Prefab/Level.json", *scene);

    checkModels(assetsDir, *level, requireLayouts);

    // The played level parameters, for the loads the layouts must hold.
    NewShootDefines::reset();
    // validate has reset the registries by now, so the data is loaded a second time, under the
    // same kind of temporary context.
    ConfigContext* previous = &ConfigContext::get();
    ConfigContext quiet;
    ConfigContext::install(&quiet);
    // A failed load was already reported by validate. Here it only switches off checkCapacity, the
    // one layout check that needs generated levels.
    const bool loaded = NewShootDefines::initFromDocuments(*level, *boss);

    for (const auto& e : Json::getArray(*boss, "prefabBossConfig")) {
        const std::string name = Json::getString(e, "name");
        if (name.empty()) continue;
        const int idx = int(Json::getInt(e, "idx"));
        // The prefix decides both the folder and the rules: b_x is read from
        // Mesh/Prefab/boss/b_x.json and treated as a boss layout, and other names are looked for
        // under round.
        const bool isBoss = name.rfind("b_", 0) == 0;
        const std::string rel = std::string("Mesh/Prefab/") + (isBoss ? "boss/" : "round/") + name + ".json";
        const std::string r = rec("prefabBossConfig", idx);
        auto layout = Json::readFile(assetsDir + "/" + rel);
        if (!layout) {
            if (requireLayouts || std::filesystem::exists(assetsDir + "/" + rel))
                error(kBossFile, r, 0, "layout file " + rel + " is missing or not JSON");
            continue;
        }
        checkDecorationPools(rel, *layout);
        std::vector<std::pair<const Node*, std::string>> components;
        collectComponents(*layout, "", components);
        std::set<int> groups;
        // This pass takes CarrierUI components at any depth and gathers their groups. The pass
        // further down takes only direct children, and the difference between the two is reported
        // after it.
        for (const auto& [c, tag] : components) {
            if (Json::getString(*c, "type") != "CarrierUI") continue;
            const int kind = int(Json::getInt(*c, "carrierId"));
            const int route = int(Json::getInt(*c, "emotionIdx"));
            const int group = int(Json::getInt(*c, "groupTag"));
            const std::string cr = "CarrierUI (" + (tag.empty() ? std::string("untagged") : tag) + ")";
            if (group < 1) error(rel, cr, 0, "groupTag must be 1 or more");
            else groups.insert(group);
            if (kind != 0 && !carrierMoves.count(kind)) error(rel, cr, 0, "carrier kind " + std::to_string(kind) + " is not in carrierConfig");
            // Kind 11 is exempt, because carrierKindOfTag knows only the tags carrier1 to
            // carrier10.
            if (kind != 0 && kind <= 10 && tag != "carrier" + std::to_string(kind))
                warn(rel, cr, 0, "tag should be carrier" + std::to_string(kind) + " (the tag names the carrier kind)");
            // The remaining tests compare movements with a route set, so a carrier with route set
            // 0 is done here and needs no movement times.
            if (route == 0) continue;
            auto m = musters.find(route);
            if (m == musters.end()) {
                error(rel, cr, 0, "route set " + std::to_string(route) + " is not in routeMusterConfig");
                continue;
            }
            if (kind == 0) continue;
            auto allowed = allowedMoves(m->second);
            bool any = false;
            for (int em : carrierMoves[kind]) any = any || allowed.count(em);
            if (!any) error(rel, cr, 0, "route set " + std::to_string(route) + " allows none of carrier kind " + std::to_string(kind) +
                                            "'s movements (\"没找到合适的行为模式\")");
            if (Json::getInt(*c, "emotionTime1") <= 0 || Json::getInt(*c, "emotionTime2") <= 0)
                error(rel, cr, 0, "a moving carrier needs emotionTime1 and emotionTime2 above 0");
        }
        if (groups.empty()) error(rel, "(layout)", 0, "has no CarrierUI carrier");
        // The set is sorted, so its last element is the highest group. Numbers below 1 were kept
        // out, so the size equals g only when the groups are exactly 1 to g: {1, 2, 4} has size 3
        // but g is 4.
        const int g = groups.empty() ? 0 : *groups.rbegin();
        if (int(groups.size()) != g) error(rel, "(layout)", 0, "carrier groups must run 1.." + std::to_string(g) + " without gaps");
        // Element g-1 of groupAction belongs to group g, so the list needs one entry for each
        // group in the layout.
        if (int(Json::getArray(e, "groupAction").size()) != g)
            error(kBossFile, r, 0, "groupAction has " + std::to_string(Json::getArray(e, "groupAction").size()) +
                                       " lists but " + rel + " has " + std::to_string(g) + " carrier groups");

        // The carriers the round registers: direct children tagged carrier1..carrier10.
        std::map<int, int> groupCarriers, groupCells;
        std::set<int> groupsWithCarrier;
        for (const auto& child : Json::getArray(*layout, "children")) {
            const Node* cui = componentOf(child, "CarrierUI");
            const std::string cname = Json::getString(child, "name");
            const int kind = carrierKindOfTag(Json::getString(child, "tag"));
            if (!cui) continue;
            const std::string cr = "carrier " + cname;
            if (kind == 0) {
                warn(rel, cr, 0, "tag \"" + Json::getString(child, "tag") +
                                     "\" makes no carrier (only carrier1 ... carrier10 do): the round never fills it");
                continue;
            }
            LayoutCarrier lc{cname, kind, int(Json::getInt(*cui, "groupTag")), int(Json::getInt(*cui, "capacity"))};
            // An absent capacity reads as 0 and is replaced by 1. A 0 that is written in the file
            // stays and is reported below.
            if (!Json::has(*cui, "capacity")) lc.capacity = 1;
            groupCarriers[lc.group] += 1;
            // A negative capacity adds nothing, so it cannot reduce the room that the group's
            // other carriers offer.
            groupCells[lc.group] += std::max(0, lc.capacity);
            groupsWithCarrier.insert(lc.group);
            const Node* mount = childNamed(child, "carrier");
            // Searches the child and everything below it. It is a std::function because a lambda
            // held in auto could not call itself by name.
            std::function<bool(const Node&)> hasCell = [&](const Node& n) {
                if (Json::getString(n, "name") == "block1") return true;
                for (const auto& k : Json::getArray(n, "children"))
                    if (hasCell(k)) return true;
                return false;
            };
            // On a boss layout, an object named block1 excuses the carrier from having p1 and p2.
            // On a normal layout both marks are required in any case.
            const bool obstacleCells = isBoss && hasCell(child);
            if (!mount) {
                error(rel, cr, 0, "has no mount (child \"carrier\"): nothing can be placed on it");
                continue;
            }
            const Node* p1 = childNamed(*mount, "p1");
            const Node* p2 = childNamed(*mount, "p2");
            if (!obstacleCells && (!p1 || !p2)) error(rel, cr, 0, "mount has no cell marks p1 and p2 (\"ERROR:point is null\")");
            if (lc.capacity < 1) error(rel, cr, 0, "capacity must be at least 1");

        }
        // Catches groups that the first pass found only on nested or wrongly tagged carriers,
        // which the round does not register.
        for (int grp : groups)
            if (!groupsWithCarrier.count(grp))
                error(rel, "(layout)", 0, "group " + std::to_string(grp) +
                                              " has no carrier tagged carrier1 ... carrier10: its targets find no carrier");
        // Boss layouts are left out, because the capacity check follows the normal rounds and
        // skips the boss rounds.
        if (loaded && !isBoss) checkCapacity(rel, idx, groupCarriers, groupCells);
    }
    // Put back here, while quiet still exists; the loop above leaves no other way out of the
    // function.
    ConfigContext::install(previous);
    NewShootDefines::reset();
}

// Cells in use on a carrier only grow during a round (a destroyed target keeps its cells),
// so a group must hold all its share of the round's targets, group 1 also the extra
// bottles when it fills all at once, and the layout also the round's obstacles. The
// narrowest kinds take one cell, so one cell each is the least a round needs.
void ContentValidator::checkCapacity(const std::string& rel, int layoutId, const std::map<int, int>& groupCarriers,
                                     const std::map<int, int>& groupCells) {
    // Null when the layout has no loaded record; group 1 is then taken as not filling all at once.
    const CPrefabBossConfig* p = NewShootDefines::prefabBossConfig.find(layoutId);
    // Action 1 anywhere in the first list is enough. The action may be picked in play, so the room
    // has to suffice for that case too.
    const bool groupOneAllAtOnce =
        p && !p->groupAction.empty() && std::count(p->groupAction[0].begin(), p->groupAction[0].end(), 1) > 0;
    // S counts the registered carriers and cells their total room. When there are none, maxGroup
    // stays 0, the group loop below does not run, and the total of 0 cells fails the last test.
    int S = 0, cells = 0, maxGroup = 0;
    for (auto [g, n] : groupCarriers) S += n, maxGroup = std::max(maxGroup, g);
    for (auto [g, n] : groupCells) cells += n;
    for (int L = 1; L <= NewShootDefines::LEVEL_MAX_LIMIT; ++L) {
        const int rounds = GameConfigMnger::getRoundNumByLevel(L);
        for (int n = 1; n <= rounds; ++n) {
            if (isBossRound(L, n)) continue;
            const CNormalRoundConfig* cfg = NewShootDefines::getRoundCfg(L, n);
            // Only rounds that may pick this layout put a load on it, so the others are passed
            // over.
            if (!cfg || std::find(cfg->prefabIds.begin(), cfg->prefabIds.end(), layoutId) == cfg->prefabIds.end()) continue;
            // numMax is the upper bound of the target count, so the fullest round is the one
            // tested, with at least one target.
            const int T = std::max(1, NewShootDefines::getLevelInfo(L)->numMax);
            // No extra bottles at level 1, two at level 2 and four from level 3 on.
            const int bottles = L == 2 ? 2 : (L >= 3 ? 4 : 0);
            int obstacles;
            // The sources are tried in order, and -1 passes on to the next. The X start level has
            // one obstacle in round 1 and none later; then a number per round applies, then a
            // number for the whole level, counted as 1 in each round, and last the general number.
            // A negative result becomes 0 below.
            if (L == NewShootDefines::blockXStartLevel) obstacles = n == 1 ? 1 : 0;
            else if (NewShootDefines::getLevelRoundBlockNum(L) != -1) obstacles = NewShootDefines::getLevelRoundBlockNum(L);
            else if (NewShootDefines::getLevelAllBlockNum(L) != -1) obstacles = 1;
            else obstacles = NewShootDefines::getLevelBlockNum(L);
            obstacles = std::max(0, obstacles);
            const std::string where = "level " + std::to_string(L) + " round " + std::to_string(n);
            int given = 0;
            for (int g = 1; g <= maxGroup; ++g) {
                auto count = groupCarriers.find(g);
                const int carriersOfG = count == groupCarriers.end() ? 0 : count->second;
                // Targets are shared out by carrier count, rounded down, and the last group takes
                // the rest so that the sum is T. With 7 targets and groups of 2, 1 and 1 carriers,
                // the shares are floor(3.5) = 3, floor(1.75) = 1 and 7 - 4 = 3.
                const int share = g < maxGroup ? int(std::floor(float(carriersOfG) / float(std::max(1, S)) * float(T))) : T - given;
                given += share;
                // In that example, four bottles with group 1 filling all at once raise its need
                // from 3 to 7 cells.
                const int need = share + (g == 1 && groupOneAllAtOnce ? bottles : 0);
                auto have = groupCells.find(g);
                const int room = have == groupCells.end() ? 0 : have->second;
                if (room < need) {
                    error(rel, "(layout)", L, "group " + std::to_string(g) + " has " + std::to_string(room) + " cells but " + where +
                                                  " may put " + std::to_string(need) + " targets on it (\"!!GetRandomCarrierFromDict error\")");
                    // One finding per layout is enough: the first level and round that overfill
                    // it.
                    return;
                }
            }
            // Groups that each hold their share can still leave too little room for the rest: 7
            // targets, 4 bottles and 2 obstacles need 13 cells across the whole layout.
            if (cells < T + bottles + obstacles) {
                error(rel, "(layout)", L, "has " + std::to_string(cells) + " cells but " + where + " may place " +
                                              std::to_string(T) + " targets, " + std::to_string(bottles) + " bottles and " +
                                              std::to_string(obstacles) + " obstacles");
                return;
            }
        }
    }
}
