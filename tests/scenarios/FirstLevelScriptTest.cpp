// The packaged first-level script, replayed in process through the script player: a fresh
// player goes from the board through level 1 to its win and back.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "frame/messages/MessageCenter.h"
#include "frame/pages/UIManager.h"
#include "guide/GuideMnger.h"
#include "level/NewLevelModel.h"
#include "player/PlayerDataModel.h"
#include "support/PackagedScript.h"
#include "support/GameHarness.h"
#include "support/SaveOnDisk.h"
#include "support/PixelChecks.h"

namespace {

// Every event of the local analytics database as "name properties".
std::vector<std::string> storedEvents(const std::string& dataDir) {
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((dataDir + "/analytics.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, properties FROM events ORDER BY rowid", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto* n = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            out.push_back(std::string(n ? n : "") + " " + (p ? p : ""));
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}


TEST(FirstLevelScript, AFreshPlayerWinsLevelOneCollectsAndIsBackOnTheBoard) {
    std::vector<std::string> shots;
    const std::string script = testsupport::loadScript("first-level.play", "first-level-", shots);
    ASSERT_GE(shots.size(), 8u);

    testsupport::GameHarness::Options o;
    o.drawInterval = 100000;
    o.tutorial = true;  // a fresh player's first level is the tutorial's first step
    testsupport::GameHarness h(o);
    ASSERT_TRUE(h.started()) << h.error();
    const engine::BigInteger moneyBefore = PlayerDataModel::_Instance().MoneyChange(engine::BigInteger(0));
    ASSERT_TRUE(h.run(script)) << h.error();
    for (const std::string& p : shots) EXPECT_TRUE(std::filesystem::exists(p)) << p;

    // With the finger down the gallery darkens round the bottle, which stays as bright.
    auto shotNamed = [&](const std::string& part) {
        for (const std::string& p : shots)
            if (p.find(part) != std::string::npos) return engine::Picture::loadPng(p);
        return engine::Picture();
    };
    const engine::Picture before = shotNamed("level-03-round1"), lit = shotNamed("level-03b-spotlight");
    ASSERT_GT(lit.width(), 0);
    auto luma = [](engine::Color c) { return 0.3f * c.r + 0.6f * c.g + 0.1f * c.b; };
    EXPECT_LT(luma(lit.pixel(520, 760)), luma(before.pixel(520, 760)) * 0.75f) << "outside the spotlight";
    int brightInside = 0;
    for (int y = 340; y < 570; y += 6)
        for (int x = 50; x < 250; x += 6) brightInside += testsupport::near(lit.pixel(x, y), before.pixel(x, y), 10);
    EXPECT_GT(brightInside, 600) << "inside the spotlight the gallery is as it was";

    // Three rounds cleared, the level won and left.
    EXPECT_EQ(NewLevelModel::_Instance().GameState(), NL_LEVEL_STATE::OVER);
    EXPECT_TRUE(NewLevelModel::_Instance().isSuccess());
    EXPECT_FALSE(engine::SceneManager::get().IsSceneLoaded("Level"));
    EXPECT_EQ(MessageCenter::_Instance().listenerCount("nl_round_change_done"), 0);

    bool started = false, won = false;
    for (const std::string& e : storedEvents(h.dataDir())) {
        started |= e.rfind("missionstart ", 0) == 0 && e.find("\"Level\":1") != std::string::npos;
        won |= e.rfind("missionfinish ", 0) == 0 && e.find("\"type\":\"suc\"") != std::string::npos;
    }
    EXPECT_TRUE(started) << "missionstart for level 1";
    EXPECT_TRUE(won) << "missionfinish with type suc";

    // Collected through the result page: one challenge level up, the reward stored.
    EXPECT_FALSE(UIManager::_Instance().isOpen("NewLevelResultPage"));
    EXPECT_FALSE(UIManager::_Instance().isOpen("GetItemPage"));
    EXPECT_EQ(testsupport::storedOnDisk(h.dataDir(), "challengeLevel1"), "2");
    EXPECT_GT(engine::BigInteger(testsupport::storedOnDisk(h.dataDir(), "moneyStr")), moneyBefore + NewLevelModel::_Instance().passReward -
                                                                              engine::BigInteger(1));

    // The tutorial moved on from the shooting level to buying.
    EXPECT_EQ(GuideMnger::_Instance().Step(), GUIDE_STEP::NEW_BUY1);
}

}  // namespace
