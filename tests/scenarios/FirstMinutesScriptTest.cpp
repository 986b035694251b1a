// The packaged first-minutes script, replayed in process through the script player.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "frame/pages/UIManager.h"
#include "player/PlayerDataModel.h"
#include "support/GameHarness.h"
#include "support/PixelChecks.h"

namespace {

TEST(FirstMinutesScript, PlaysToTheEndWritesItsScreenshotsAndReachesGunThree) {
    std::ifstream in(std::string(ZORV_SOURCE_DIR) + "/scripts/first-minutes.play");
    ASSERT_TRUE(in) << "scripts/first-minutes.play";
    std::stringstream text;
    text << in.rdbuf();
    // Screenshots go next to the other test pictures instead of the script's own folder.
    std::vector<std::string> shots;
    std::string script;
    std::string line;
    const std::regex shot(R"(^screenshot\s+(\S+)\s*$)");
    while (std::getline(text, line)) {
        std::smatch m;
        if (std::regex_match(line, m, shot)) {
            const std::string path = testsupport::artifactPath("first-minutes-" +
                                                               std::filesystem::path(m[1].str()).filename().string());
            std::filesystem::remove(path);
            shots.push_back(path);
            line = "screenshot " + path;
        }
        script += line + "\n";
    }
    ASSERT_GE(shots.size(), 5u);

    // Only the pictures the script asks for are drawn: the waits are game time, not frames to look at.
    testsupport::GameHarness::Options o;
    o.drawInterval = 100000;
    testsupport::GameHarness h(o);
    ASSERT_TRUE(h.started()) << h.error();
    ASSERT_TRUE(h.run(script)) << h.error();
    for (const std::string& p : shots) EXPECT_TRUE(std::filesystem::exists(p)) << p;

    // Two new levels were revealed and paid (2 + 20 gems on the starting 10), no page is
    // left open, and the best gun, gun 3, sits on the double seat.
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    EXPECT_EQ(pd.getMaxUnlock(), 3);
    EXPECT_EQ(pd.GetGem(), 32);
    EXPECT_EQ(pd.DoubleSeat(), 3);
    for (const char* page : {"UnlockNewGunPage", "GetItemPage", "AgainRewardPage"})
        EXPECT_FALSE(UIManager::_Instance().isOpen(page)) << page;
    EXPECT_GT(pd.GetMoney(), engine::BigInteger(0));
}

}  // namespace
