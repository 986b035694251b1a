// The game boots headless: the start sequence applies the login rules to the player
// record; a trip to the background pays the time away once, on the way back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/ZorvGame.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Text.h"
#include "frame/pages/ToastMessage.h"
#include "main/board/MainUI.h"
#include "player/PlayerDataModel.h"
#include "player/PlayerStore.h"
#include "player/LocalServerHelper.h"
#include "support/GameHarness.h"

namespace {

// Boots the whole game headless under a fake clock and checks what the start leaves in the player
// record, the store and the toasts. The clock is installed before a test builds its harness, since
// the login rules read the day at boot. At this start the day number is 1798027200 / 86400 = 20810
// with 43200 seconds over, so the 1000 seconds added later stay inside the same day.
constexpr int64_t kStart = 1798027200;  // 2026-12-23 12:00 UTC

class PlayerStartScenario : public ::testing::Test {
  protected:
    void SetUp() override { engine::Clock::setCurrent(clock); }
    void TearDown() override { engine::Clock::setCurrent(nullptr); }
    std::shared_ptr<engine::FakeClock> clock = std::make_shared<engine::FakeClock>(kStart);
};

TEST_F(PlayerStartScenario, StartAppliesTheLoginRulesAndTheBackgroundPaysOnce) {
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    ASSERT_NE(MainUI::instance(), nullptr);
    ASSERT_NE(LocalServerHelper::instance, nullptr);
    PlayerDataModel& record = PlayerDataModel::_Instance();
    engine::KeyValueStore& store = PlayerStore::get();

    // A fresh player: the record came from this game's store and the day's rules ran.
    EXPECT_EQ(record.GetMoney(), engine::BigInteger(120000));
    EXPECT_EQ(record.currentBuyLevel(), 1);
    EXPECT_EQ(record.getSignNumber(), 1);
    EXPECT_FALSE(record.isTodaySign());
    EXPECT_EQ(store.getInt("lastDailyDay", -1), kStart / 86400);
    ASSERT_TRUE(h.wait(1.2f));
    EXPECT_EQ(record.M_login_day(), 1);  // the profile went out one second after start

    // Three per second over 1000 seconds away is 3000, which takes 120000 to 123000. The second
    // trip to the background has no clock command in it, so a repeated payout would show up as a
    // higher balance.
    record.setMoneySpeed(engine::BigInteger(3));
    ASSERT_TRUE(h.run("background\nclock +1000\nforeground"));
    EXPECT_EQ(store.getInt("lastOfflineAt", -1), kStart + 1000);
    EXPECT_EQ(record.GetMoney(), engine::BigInteger(120000 + 3 * 1000));
    EXPECT_TRUE(record.OfflineNeedPop());
    ASSERT_TRUE(h.run("background\nforeground"));
    EXPECT_EQ(record.GetMoney(), engine::BigInteger(123000));
}

TEST_F(PlayerStartScenario, SpendingTooMuchShowsTheToast) {
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    PlayerDataModel& record = PlayerDataModel::_Instance();
    // A cost above the balance leaves it at 120000 and returns that unchanged figure. This refusal
    // and the diamond one below give a toast each, hence the two expected.
    EXPECT_EQ(record.MoneyChange(engine::BigInteger(-1000000)), engine::BigInteger(120000));
    record.DiamondChange(-100, "");
    std::vector<ToastMessage*> toasts;
    // Held in a std::function so that the lambda can call itself by name.
    std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& o) {
        if (auto* t = o.GetComponent<ToastMessage>()) toasts.push_back(t);
        for (int i = 0; i < o.childCount(); ++i) walk(*o.GetChild(i));
    };
    ASSERT_NE(h.gameAs<ZorvGame>()->mainRoot(), nullptr);
    walk(*h.gameAs<ZorvGame>()->mainRoot());
    ASSERT_EQ(toasts.size(), 2u);
    ASSERT_NE(toasts[0]->txtChat, nullptr);
    EXPECT_FALSE(toasts[0]->txtChat->text().empty());
}

TEST_F(PlayerStartScenario, ASecondGameInTheProcessStartsFromItsOwnStore) {
    {
        // The inner scope ends the first game before the second one boots.
        testsupport::GameHarness first;
        ASSERT_TRUE(first.started()) << first.error();
        PlayerDataModel::_Instance().UpdateMoney(engine::BigInteger(5));
        EXPECT_EQ(PlayerStore::get().getString("moneyStr"), "120005");
    }
    testsupport::GameHarness second;
    ASSERT_TRUE(second.started()) << second.error();
    EXPECT_EQ(PlayerDataModel::_Instance().GetMoney(), engine::BigInteger(120000));
    EXPECT_FALSE(PlayerStore::get().has("moneyStr"));
}

}  // namespace
