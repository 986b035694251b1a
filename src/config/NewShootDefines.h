#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/CBlockConfig.h"
#include "config/CCarrierConfig.h"
#include "config/CDecorateConfig.h"
#include "config/CLevelBossConfig.h"
#include "config/CLevelConfig.h"
#include "config/CNormalRoundConfig.h"
#include "config/CPointConfig.h"
#include "config/CPrefabBossConfig.h"
#include "config/CRouteConfig.h"
#include "config/CRouteMusterConfig.h"
#include "config/CTargetConfig.h"
#include "config/ConfigRegistry.h"
#include "engine/platform/Json.h"
#include "frame/core/Singleton.h"

// Everything that tunes the shooting level: built-in constants (int and float ones can be
// overridden by the remote configuration), the content registries read from
// Json/newLevelConfig and Json/levelBossConfig, the per-gun shooting table and the
// generators that turn a level number into content.
class NewShootDefines : public Singleton<NewShootDefines> {
public:
    // Remotely settable constants.
    static int freshBlockNewRecoil;
    static int UI_ROUND_START;
    static float DEFAULT_GUN_POWER;
    static int USE_NUMBER_BLOOD;
    static int ALWAYS_SHOW_BLOOD;
    static float NUMBER_BLOOD_SCALE;
    static int NUMBER_BLOOD_HIT_STYLE;
    static float NUMBER_BLOOD_SHOW_INTERVAL;
    static float TOUCH_SENSITIVITY;
    static int NL_RESULT_SHOW_UNLOCK;
    static int USE_SIMPLE_SHOOTLEVEL;
    static int LEVEL_MAX_LIMIT;
    static int LEVEL_USE_RECOIL;
    static int REMOVE_RECOIL_WHEN_TOUCH;
    static float HIT_CENTER_BONUS_RATION;
    static float LAST_TARGET_ANI_TIME;
    static int TOUCH_TIP_LEVEL_LIMIT;
    static float MAIN_ACTION_FIRST_WAIT;
    static float MAIN_ACTION_LEVEL_NAP;
    static float MAIN_ACTION_RANGE_NAP;
    static int blockXStartLevel;
    static int blockIronStartLebvel;
    static int blockFlashStartLevel;

    // Fixed constants and threshold tables.
    static constexpr bool UNLOCK_PAGE_CLOSE_TOP = true;
    static constexpr std::array<int, 5> GUIDE_ROUND_TAEGET_NUM = {1, 1, 1, 1, 3};
    // from, to (-1: open), numMin, numMax
    static constexpr std::array<std::array<int, 4>, 2> TARGET_NUM = {{{2, 10, 4, 5}, {11, -1, 7, 10}}};
    static constexpr std::array<int, 2> MAIN_ACTION_TURN = {1, 2};
    // from, to, obstacles in the whole level
    static constexpr std::array<std::array<int, 3>, 4> BLOCK_ALL_OVERRIDE = {
        {{5, 12, 1}, {13, 15, 2}, {16, 18, 3}, {19, 21, 4}}};
    // from, to, obstacles per round
    static constexpr std::array<std::array<int, 3>, 1> BLOCK_ROUND_OVERRIDE = {{{22, 40, 1}}};
    static constexpr std::array<int, 55> roundNumDefine = {
        3, 2, 3, 2, 3, 2, 3, 2, 3, 3, 3, 2, 3, 3, 2, 3, 2, 3, 2, 3, 3, 2, 3, 2, 2, 3, 2, 3,
        3, 2, 3, 2, 3, 3, 4, 3, 3, 3, 2, 3, 4, 3, 4, 4, 3, 4, 3, 4, 4, 5, 4, 4, 4, 3, 4};
    // from, to, min, max obstacles per round
    static constexpr std::array<std::array<int, 4>, 2> blockLevelRange = {{{2, 9, 1, 1}, {10, 400, 2, 3}}};
    static constexpr std::array<int, 2> appearIntervalRange = {1, 3};
    static constexpr std::array<int, 2> emotionNapRange = {1, 2};
    // first gun, last gun (-1: open), levels per gun
    static constexpr std::array<std::array<int, 3>, 1> newLevelMatchGun = {{{1, -1, 6}}};

    // Registries, in file order.
    static ConfigRegistry<CTargetConfig> targetConfig;
    static ConfigRegistry<CBlockConfig> blockConfig;
    static ConfigRegistry<CCarrierConfig> carrierConfig;
    static ConfigRegistry<CPointConfig> pointConfig;
    static ConfigRegistry<CRouteConfig> routeConfig;
    static ConfigRegistry<CRouteMusterConfig> routeMusterConfig;
    static ConfigRegistry<CDecorateConfig> decorateConfig;
    static ConfigRegistry<CLevelBossConfig> levelBossConfig;
    static ConfigRegistry<CPrefabBossConfig> prefabBossConfig;
    static ConfigRegistry<CNormalRoundConfig> normalRoundConfig;
    static std::map<int, std::unique_ptr<CLevelConfig>> levelDict;

    static std::map<int, float> levelSaltRatioConfig;
    static std::vector<int> unlocklevelConfigList;

    // Per-gun shooting table, keyed by gun id.
    static std::map<int, float> gunBullentPowerConfig;
    static std::map<int, std::string> gunPriceConfig;
    static std::map<int, int> gunBullentNumConfig;
    static std::map<int, float> gunReloadTimeConfig;
    static std::map<int, float> gunSpeedConfig;
    static std::map<int, int> gunComboConfig;
    static std::map<int, int> gunRecoilConfig;
    static std::map<int, int> gunOffsetConfig;
    static std::map<int, float> gunAimConfig;
    static std::map<int, int> gunHitExpectConfig;
    static std::map<int, int> gun10ExpectConfig;

    static bool m_isInitConfig;

    // Reads Json/newLevelConfig and Json/levelBossConfig once. Returns false (and keeps
    // nothing) when a file is missing or broken.
    static bool initConfigs();
    // Why the last initConfigs failed, naming the file and the record ("" after a success).
    static std::string loadFault;
    // The same from documents already read (tools use it).
    static bool initFromDocuments(const engine::Json::Ordered& newLevelConfig,
                                  const engine::Json::Ordered& levelBossConfig);
    // Back to the built-in state: empty registries, built-in constants.
    static void reset();

    // Applies a remote configuration text and keeps it under "GUN_CONFIG". A text that is
    // not a JSON object, or that names an unknown constant or gives a value of the wrong
    // kind, changes nothing, is logged and is not kept. Returns whether it was applied.
    // A stored copy that cannot be applied is dropped at start with one log line.
    static bool parseFromServer(std::string_view jsonResult);
    static bool applyServerDocument(const engine::Json::Ordered& document);
    static void loadSavedConfig();
    // type 1: integers, type 2: floats. Applies the whole section or nothing.
    static bool _parseConfig(const engine::Json::Ordered& config, int type);

    static CLevelConfig* getLevelInfo(int level);
    static float getLevelSalt(int level);
    static int getNextUnlockTarget(int level);
    static void genUnlockExpectTarget(std::vector<int>& list, int level);
    static void genCarrierListByTargetIds(std::vector<int>& list, const std::vector<int>& targetIds);
    static const CTargetConfig* getRandomTarget(int blood, int carrierIdx, int spaceLimit);
    static const CBlockConfig* getRandomBlock(int carrierIdx, int spaceLimit);
    static const CNormalRoundConfig* getRoundCfg(int level, int round);
    static int getLevelBlockNum(int level);
    static int getLevelAllBlockNum(int level);
    static int getLevelRoundBlockNum(int level);
    static float getRandomAppearTime();
    static float getRandomNapTime();
    static std::vector<float> getSizeByTargetIdx(int targetIdx);
    static std::vector<float> getSizeByBlockIdx(int targetIdx);

    // The random fraction of the level generators, from the "NewShootDefines" stream.
    static float randomFraction();
    // A uniform pick; 0 (and a log line) for an empty list.
    static int pickUniform(const std::vector<int>& list);


private:
    static bool validateSection(const engine::Json::Ordered& config, int type, std::string& fault);
    // applyServerDocument without the log line: the fault is handed back instead.
    static bool applyDocument(const engine::Json::Ordered& document, std::string& fault);
};
