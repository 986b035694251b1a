// The soak, short: the bot plays the whole game (board, pages, the shooting level, the
// range, trips away and clock jumps) with the invariants checked after every frame.
// The long run is `simulate --soak 1000` (README).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/PlayBot.h"
#include "app/Soak.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Clock.h"
#include "player/PlayerDataModel.h"
#include "support/GameHarness.h"
#include "support/PixelChecks.h"

namespace {

constexpr int64_t kMorning = 1799049600;  // a Monday, 08:00 UTC

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

struct SoakGame {
    std::shared_ptr<engine::FakeClock> clock = PlayBot::installClock(kMorning);
    testsupport::GameHarness h{[] {
        testsupport::GameHarness::Options o;
        o.drawInterval = 1 << 30;  // nobody looks at the frames
        return o;
    }()};
    PlayBot bot{h.app(), clock, PlayBot::Habits{}};
    SoakGame() {
        // A picture of the screen for each problem the bot meets, beside the other artefacts.
        bot.setProblemShots(std::filesystem::path(testsupport::artifactPath("soak-problem.png")).parent_path().string());
    }
    ~SoakGame() { engine::Clock::setCurrent(nullptr); }
};

TEST(Soak, TheBotPlaysEveryPartOfTheGameAndEveryInvariantHolds) {
    SoakGame g;
    ASSERT_TRUE(g.h.started()) << g.h.error();
    // A player far enough on for the range to be open, so one short run visits it too.
    PlayerDataModel::_Instance().UnlockNewFood(9);
    Soak soak(g.bot);
    const Soak::Figures f = soak.run(12.0, 3, 16000);
    EXPECT_TRUE(f.failures.empty()) << joined(f.failures);
    EXPECT_GE(f.levels, 1);
    EXPECT_GE(f.rangeRounds + f.pagesBrowsed, 1);
    EXPECT_GE(f.awayTrips, 1);
    EXPECT_GT(f.hoursSimulated * 3600.0, 2.0 * double(f.frames) / 60.0) << "the clock jumps while the player is away";
    EXPECT_TRUE(g.bot.lastProblem().empty()) << g.bot.lastProblem();
    EXPECT_GT(f.objectsStart, 0) << "a quiet moment was reached after warm-up";
}

// The checks catch what they are there for: a bad value planted in the record is reported.
TEST(Soak, PlantedFaultsAreReported) {
    struct Case {
        const char* name;
        void (*plant)();
        const char* expected;
    };
    const Case cases[] = {
        {"money", [] { PlayerDataModel::_Instance().UpdateMoney(engine::BigInteger(0) - engine::BigInteger(1) -
                                                                 PlayerDataModel::_Instance().GetMoney()); },
         "money below zero"},
        {"gems", [] { PlayerDataModel::_Instance().UpdateGem(-PlayerDataModel::_Instance().GetGem() - 3, "test"); },
         "gems below zero"},
        {"seat", [] {
             std::vector<int> list = PlayerDataModel::_Instance().getGunList();
             list.resize(12, 0);
             list[4] = 71;
             PlayerDataModel::_Instance().refreshGunList(list);
         },
         "seat holds gun 71"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoakGame g;
        ASSERT_TRUE(g.h.started()) << g.h.error();
        Soak soak(g.bot);
        g.bot.idle(0.5f);
        c.plant();
        const Soak::Figures f = soak.run(1.0, 1, 200);
        ASSERT_FALSE(f.failures.empty());
        EXPECT_NE(f.failures[0].find(c.expected), std::string::npos) << f.failures[0];
    }
}

// Objects left behind visit after visit once warm are found at a quiet moment.
TEST(Soak, ObjectsLeftBehindVisitAfterVisitAreFound) {
    SoakGame g;
    ASSERT_TRUE(g.h.started()) << g.h.error();
    std::vector<std::unique_ptr<engine::GameObject>> leaked;
    Soak soak(g.bot);
    // Once warm, every visit leaves a heap of objects behind, as a leaking page would.
    const Soak::Figures f = soak.run(48.0, 5, 40000, [&](const Soak::Figures& now) {
        if (now.objectsStart > 0)
            for (int i = 0; i < 400; ++i) leaked.push_back(std::make_unique<engine::GameObject>("leak"));
    });
    ASSERT_FALSE(leaked.empty()) << "the soak got warm";
    ASSERT_FALSE(f.failures.empty()) << f.frames << " frames, " << f.cycles << " visits, " << f.objectsStart << " objects when warm, "
                                     << f.objectsMax << " at most";
    EXPECT_NE(f.failures[0].find("objects left behind"), std::string::npos) << joined(f.failures);
}

}  // namespace
