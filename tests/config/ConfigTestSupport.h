/*
 * Gives the config tests a fixture, two recorders and a small set of level documents. SetUp puts
 * the process-wide state (definitions, installed context, random seed, assets folder, resource
 * cache) into a known condition, and TearDown does so again, so that no test depends on the one
 * before. A test then calls loadSmall or loadShipped if it needs definitions. Log lines and sound
 * requests are collected in plain vectors for the test to inspect.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/ConfigContext.h"
#include "config/NewShootDefines.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Random.h"
#include "frame/core/ResourceManager.h"

namespace configtest {

// Collects log lines while alive.
class LogCapture {
public:
    // The hook keeps this object's address, so the object must stay in place until the destructor
    // removes the hook. Each line is copied because a string_view does not own its text.
    LogCapture() {
        id_ = engine::Log::addHook([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { engine::Log::removeHook(id_); }
    bool has(std::string_view text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // Counts matching lines, not occurrences: a line that contains the text twice adds one.
    int count(std::string_view text) const {
        int n = 0;
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
    std::vector<std::string> lines;

private:
    int id_ = 0;
};

// The default context, with the sounds it is asked to play recorded.
class TestContext : public ConfigContext {
public:
    void playSound(int soundType, bool loop) override { playedSounds.emplace_back(soundType, loop); }
    void stopSound(int soundType) override { stoppedSounds.push_back(soundType); }
    std::vector<std::pair<int, bool>> playedSounds;
    std::vector<int> stoppedSounds;
};

// A fresh definitions holder, a fresh context and a fixed seed for each test.
class ConfigTest : public ::testing::Test {
protected:
    // A derived fixture that overrides this must call it first, as its own loading may rely on the
    // state set here.
    void SetUp() override {
        NewShootDefines::reset();
        ConfigContext::install(&ctx);
        engine::Random::setMasterSeed(1234);
        engine::Paths::setAssetsDir(ZORV_ASSET_DIR);
        ResourceManager::_Instance().clearCache();
    }
    void TearDown() override {
        // ctx dies with the fixture, so it is uninstalled first; otherwise the installed pointer
        // would outlive it.
        ConfigContext::install(nullptr);
        NewShootDefines::reset();
        // A test may have pointed the assets folder at a temporary one. The cache is emptied as
        // well, or files read from there could be served to the next test.
        engine::Paths::setAssetsDir(ZORV_ASSET_DIR);
        ResourceManager::_Instance().clearCache();
    }
    void loadShipped() { ASSERT_TRUE(NewShootDefines::initConfigs()); }
    // A parse failure is recorded and an empty document returned, so the caller never dereferences
    // a missing result.
    static engine::Json::Ordered json(const std::string& text) {
        auto doc = engine::Json::parse(text);
        EXPECT_TRUE(doc) << text;
        return doc ? *doc : engine::Json::Ordered();
    }
    // A small but complete pair of documents.
    static engine::Json::Ordered smallLevelDoc() {
        // Target kind 3 is unlocked from the start and accepts 1 to 100000 hit points, so it
        // covers the amounts drawn at each level; kind 9 starts at 5.
        return json(R"({
          "targetConfig": [
            {"idx": 3, "position": [6, 1], "size": [1, 1, 1], "config": [1, 100000], "unlock": 0, "hitSound": 36, "breakSound": 37},
            {"idx": 9, "position": [1], "size": [1.5, 1, 2.2], "config": [5, 50], "unlock": 4},
            {"idx": 12, "position": [1], "size": [1, 1, 1], "config": [2, 9], "unlock": 9}],
          "blockConfig": [
            {"idx": 8, "type": 4, "position": [6, 1], "size": [1, 1, 1]},
            {"idx": 2, "type": 2, "position": [1], "size": [1, 1, 1]},
            {"idx": 9, "type": 3, "position": [1], "size": [2, 1, 1]},
            {"idx": 12, "type": 1, "position": [1], "size": [1, 1, 1]}],
          "carrierConfig": [{"idx": 6, "emotion": [2], "appear": [1]}, {"idx": 1, "emotion": [1, 2, 4, 5], "appear": [1, 2]}],
          "pointConfig": [{"idx": 1, "point": [0, 0, 0]}, {"idx": 2, "point": [1, 0, 0]}],
          "routeConfig": [{"idx": 1, "pointsId": [1, 2]}],
          "routeMusterConfig": [{"idx": 1, "loopRoutesId": [1]}, {"idx": 2, "rotationsId": [1]}],
          "levelRatioConfig": [{"range1": 1, "range2": 420, "ratio": 1.0}, {"range1": 420, "range2": 420, "ratio": 0.8}],
          "bullentConfig": [{"idx": 1, "power": 2.5, "price": "100", "bullent": 8, "refill": 1.2, "speed": 3,
                             "combo": 0, "recoil": 6, "offset": 2, "aim": 0.7, "hitExpect": 90, "10Expect": 20}]
        })");
    }
    static engine::Json::Ordered smallBossDoc() {
        return json(R"({
          "prefabBossConfig": [{"idx": 1, "name": "r_min", "desId": 0, "groupAction": [[1]]},
                               {"idx": 2, "name": "b_min", "desId": 1, "groupAction": [[1], [2, 3]]}],
          "normalRoundConfig": [{"idx": 1, "round": 1, "range1": 1, "range2": 420, "prefabIds": [1]},
                                {"idx": 2, "round": 2, "range1": 1, "range2": 420, "prefabIds": [1, 2]}],
          "levelBossConfig": [{"idx": 3, "gem": 20, "prefabIds": [2]}]
        })");
    }
    // ASSERT_TRUE leaves only this helper; the calling test carries on with the failure recorded.
    void loadSmall() { ASSERT_TRUE(NewShootDefines::initFromDocuments(smallLevelDoc(), smallBossDoc())); }

    TestContext ctx;
};

}  // namespace configtest
