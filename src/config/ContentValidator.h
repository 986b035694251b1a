#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/platform/Json.h"

// Checks the packaged level content against every rule the game code relies on:
// Json/newLevelConfig, Json/levelBossConfig and Json/levels.
class ContentValidator {
public:
    struct Violation {
        std::string file;
        std::string record;  // e.g. "bullentConfig[idx 12]"
        int level = 0;       // the level it breaks, 0 when not level-bound
        std::string message;
        bool warning = false;  // playable, but worth fixing
        std::string toString() const;
    };

    // Reads <assetsDir>/Json/... and checks everything. Layout files under
    // Mesh/Prefab are only reported as missing when requireLayouts is set.
    std::vector<Violation> validateDir(const std::string& assetsDir, bool requireLayouts = false);
    std::vector<Violation> validate(const engine::Json::Ordered& newLevelConfig,
                                    const engine::Json::Ordered& levelBossConfig,
                                    const engine::Json::Ordered& levels);

    // Only the gun records (bullentConfig) of Json/newLevelConfig: checked at every start.
    std::vector<Violation> validateGuns(const engine::Json::Ordered& newLevelConfig);

    static int errorCount(const std::vector<Violation>& list);

private:
    void error(const std::string& file, const std::string& record, int level, const std::string& message);
    void warn(const std::string& file, const std::string& record, int level, const std::string& message);
    void checkGuns(const engine::Json::Ordered& doc);
    void checkKinds(const engine::Json::Ordered& doc);
    void checkRoutes(const engine::Json::Ordered& doc);
    void checkCoverage();
    void checkObstacleGating();
    void checkRounds(const engine::Json::Ordered& boss);
    void checkTimedLevels(const engine::Json::Ordered& levels);
    void checkLayouts(const std::string& assetsDir, bool requireLayouts);
    void checkModels(const std::string& assetsDir, const engine::Json::Ordered& level, bool requireLayouts);
    void checkCapacity(const std::string& rel, int layoutId, const std::map<int, int>& groupCarriers,
                       const std::map<int, int>& groupCells);

    std::vector<Violation> out_;
};
