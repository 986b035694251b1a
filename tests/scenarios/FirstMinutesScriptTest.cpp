// The packaged first-minutes script, replayed in process through the script player.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "main/BagUI.h"
#include "main/GridUI.h"
#include "player/PlayerDataModel.h"
#include "support/GameHarness.h"
#include "support/PixelChecks.h"

namespace {

TEST(FirstMinutesScript, PlaysToTheEndWritesItsScreenshotsAndLeavesAMergedGun) {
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

    PlayerDataModel& pd = PlayerDataModel::_Instance();
    EXPECT_GE(pd.getMaxUnlock(), 2) << "two guns were merged";
    engine::GameObject* o2 = engine::GameObject::FindGlobal("BagUI");
    ASSERT_NE(o2, nullptr);
    int merged = 0;
    for (GridUI* g : o2->GetComponent<BagUI>()->gridGroup) merged += g->getWeaponId() >= 2;
    EXPECT_GE(merged, 1);
    EXPECT_GE(pd.DoubleSeat(), 1) << "a gun was put on the double seat";
    EXPECT_GT(pd.GetMoney(), engine::BigInteger(0));
}

}  // namespace
