/*
 * Follows the main screen through first frame, pause, resume and quit, and checks which of its
 * steps run, how often and in what order. The screen keeps a list of step names, which the test
 * counts and compares; a recording analytics provider and a message listener show the effects
 * outside it. The provider has to be set before the scene loads, so that the entry event is
 * caught.
 */
#include "main/board/MainUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Lifetime.h"
#include "frame/FrameScene.h"
#include "frame/messages/MessageCenter.h"
#include "services/ZorvStatistics.h"

namespace {

// Keeps event names in the order they arrive and drops their properties; the user property calls
// do nothing.
struct Events : engine::AnalyticsProvider {
    std::vector<std::string> names;
    void logEvent(const std::string& n, const Properties&) override { names.push_back(n); }
    void setUserProperty(const std::string&, const Properties&) override {}
    void setUserPropertyOnce(const std::string&, const Properties&) override {}
    void addUserProperty(const std::string&, double) override {}
};

int count(const std::vector<std::string>& v, const std::string& s) { return int(std::count(v.begin(), v.end(), s)); }

TEST(MainUILifecycleTest, ResumeBeforeTheFirstFrameIsIgnoredAndHandledAfter) {
    auto events = std::make_shared<Events>();
    ZorvStatistics::setProvider(events);
    FrameScene scene;
    scene.loadMain();
    MainUI* main = MainUI::instance();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->mUIType, UIType::Normal);
    EXPECT_FALSE(main->isInitialised());
    int dailyRefreshes = 0;
    // Its address merely identifies the listener's owner; the value is not used.
    int owner = 0;
    engine::Lifetime listening;  // the handler captures locals: it must not outlive this test
    MessageCenter::_Instance().AddListener("UI_dailyNumberChange",
                                           MsgHandler::slot(&owner, "d", [&](const KeyAndValue* kv) {
                                               // This message is sent without a payload, so the
                                               // handler gets a null pointer.
                                               EXPECT_EQ(kv, nullptr);
                                               ++dailyRefreshes;
                                           }).tiedTo(listening.weak()));

    main->OnApplicationPause(false);  // before the first frame: nothing
    EXPECT_EQ(count(main->stepsRun(), "activate"), 0);

    scene.run(1.0f / 60.0f);
    EXPECT_TRUE(main->isInitialised());
    EXPECT_EQ(dailyRefreshes, 1);
    EXPECT_EQ(count(events->names, "gameEnter"), 1);
    EXPECT_EQ(count(main->stepsRun(), "playerProfile"), 0);
    // With the first frame this passes the one-second delay by a small margin.
    scene.run(1.05f);
    EXPECT_EQ(count(main->stepsRun(), "playerProfile"), 1) << "published one second after the first frame";

    main->OnApplicationPause(true);
    main->OnApplicationPause(false);
    main->OnApplicationQuit();
    // Pausing and quitting each deactivate, while the single resume activates once and refreshes
    // the daily numbers a second time.
    EXPECT_EQ(count(main->stepsRun(), "deactivate"), 2);
    EXPECT_EQ(count(main->stepsRun(), "activate"), 1);
    EXPECT_EQ(dailyRefreshes, 2);
    const auto& steps = main->stepsRun();
    // Takes the first deactivation, the one from the pause, and compares it with the three steps
    // after it, so their order counts too.
    auto deactivate = std::find(steps.begin(), steps.end(), "deactivate");
    EXPECT_EQ(std::vector<std::string>(deactivate, deactivate + 4),
              (std::vector<std::string>{"deactivate", "offlineTime", "pauseSounds", "playerData"}));
    // The provider is process-wide and would otherwise go on recording for later tests.
    ZorvStatistics::setProvider(nullptr);
    ZorvStatistics::disableAutoTrack();
}

}  // namespace
