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
#include "support/PackagedScript.h"
#include "support/GameHarness.h"
#include "support/PixelChecks.h"

namespace {

using testsupport::loadScript;

TEST(FirstMinutesScript, PlaysOnFromTheTutorialWritesItsScreenshotsAndReachesGunThree) {
    std::vector<std::string> tutorialShots, shots;
    const std::string tutorial = loadScript("tutorial.play", "first-minutes-", tutorialShots);
    const std::string script = loadScript("first-minutes.play", "first-minutes-", shots);
    ASSERT_FALSE(tutorial.empty()) << "scripts/tutorial.play";
    ASSERT_GE(shots.size(), 5u) << "scripts/first-minutes.play";

    // Only the pictures the script asks for are drawn: the waits are game time, not frames to look at.
    testsupport::GameHarness::Options o;
    o.drawInterval = 100000;
    o.tutorial = true;
    testsupport::GameHarness h(o);
    ASSERT_TRUE(h.started()) << h.error();
    ASSERT_TRUE(h.run(tutorial)) << h.error();
    ASSERT_FALSE(PlayerDataModel::_Instance().IsNew()) << "the tutorial is over";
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
