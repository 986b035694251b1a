// Reaching a new gun level through a merge, played headless: the unlock page, its gem
// reward, the reward after a placeholder video and a video closed early.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "frame/pages/UIManager.h"
#include "main/store/UnlockNewGunPage.h"
#include "player/PlayerDataModel.h"
#include "support/GameHarness.h"
#include "support/ScreenQueries.h"

namespace {

using namespace screenquery;

using engine::GameObject;

const char* kPage = "UnlockNewGunPage";

int gems() { return PlayerDataModel::_Instance().GetGem(); }
UnlockNewGunPage* page() {
    auto* p = UIManager::_Instance().cachedPage(kPage);
    return dynamic_cast<UnlockNewGunPage*>(p);
}

// Merge, reveal and the close button's fade-in are over after this long.
constexpr float kRevealSeconds = 4.5f;

// Buys four guns and merges them into gun 3, claiming gun 2's plain reward on the way.
// Leaves the page for gun 3 open and fully revealed.
void reachGunThree(testsupport::GameHarness& h) {
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(h.tap("Buy_Button")) << h.error();  // seats 0..4: gun 1
    ASSERT_TRUE(h.drag(seat(1), seat(2))) << h.error();
    ASSERT_TRUE(h.wait(kRevealSeconds)) << h.error();
    ASSERT_TRUE(UIManager::_Instance().isOpen(kPage));
    ASSERT_TRUE(h.tap("UnlockNewGunPage/btn_get")) << h.error();
    ASSERT_TRUE(h.wait(0.5f)) << h.error();
    ASSERT_FALSE(UIManager::_Instance().isOpen(kPage));
    ASSERT_TRUE(h.tap("GetItemPage/Panel/btnOk")) << h.error();
    ASSERT_TRUE(h.wait(0.5f)) << h.error();
    ASSERT_FALSE(UIManager::_Instance().isOpen("AgainRewardPage")) << "no again-reward for a plain claim";
    // Gun 2 went to the big seat and gun 1 came back to seat 2. Two more guns 2 (not
    // new levels), then the merge into gun 3.
    ASSERT_TRUE(h.drag(seat(3), seat(4))) << h.error();
    ASSERT_TRUE(h.wait(0.5f)) << h.error();
    ASSERT_TRUE(h.drag(seat(0), seat(2))) << h.error();
    ASSERT_TRUE(h.wait(0.5f)) << h.error();
    ASSERT_FALSE(UIManager::_Instance().isOpen(kPage));
    ASSERT_TRUE(h.drag(seat(2), seat(4))) << h.error();
    ASSERT_TRUE(h.wait(kRevealSeconds)) << h.error();
    ASSERT_EQ(PlayerDataModel::_Instance().getMaxUnlock(), 3);
    ASSERT_TRUE(UIManager::_Instance().isOpen(kPage));
}

}  // namespace

TEST(UnlockNewGunScenario, MergingIntoGunTwoShowsItsPageAndTheClaimPaysTwoGemsAtOnce) {
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    ASSERT_TRUE(h.tap("Buy_Button")) << h.error();
    ASSERT_TRUE(h.tap("Buy_Button")) << h.error();
    const int before = gems();
    ASSERT_TRUE(h.drag(seat(1), seat(2))) << h.error();
    ASSERT_TRUE(h.wait(0.3f)) << h.error();
    ASSERT_TRUE(UIManager::_Instance().isOpen(kPage));
    // The two guns are still merging: nothing of the reveal yet.
    EXPECT_TRUE(shown("UnlockNewGunPage/GunStage/LeftGun"));
    EXPECT_FALSE(shown("UnlockNewGunPage/btn_get"));
    EXPECT_FALSE(shown("UnlockNewGunPage/TopBar"));
    h.screenshot("unlock_gun2_merging");
    ASSERT_TRUE(h.wait(0.6f)) << h.error();  // the guns have met: the burst
    EXPECT_FALSE(shown("UnlockNewGunPage/GunStage/LeftGun"));
    EXPECT_TRUE(shown("UnlockNewGunPage/GunStage/Gun_mergeBig"));
    h.screenshot("unlock_gun2_burst");
    ASSERT_TRUE(h.wait(kRevealSeconds)) << h.error();
    EXPECT_EQ(label("UnlockNewGunPage/Name"), "Service Pistol");
    EXPECT_EQ(label("UnlockNewGunPage/Background/RewardPanel/Award"), "x2");
    EXPECT_FALSE(shown("UnlockNewGunPage/btn_get/AdIcon")) << "gun 2 pays without a video";
    EXPECT_FALSE(shown("UnlockNewGunPage/CloseLabel"));
    EXPECT_TRUE(shown("UnlockNewGunPage/TopBar/Close"));
    h.screenshot("unlock_gun2_revealed");

    ASSERT_TRUE(h.tap("UnlockNewGunPage/btn_get")) << h.error();
    ASSERT_TRUE(h.wait(0.5f)) << h.error();
    EXPECT_EQ(gems(), before + 2);
    EXPECT_EQ(label("Diamond_Text"), std::to_string(before + 2));
    EXPECT_FALSE(UIManager::_Instance().isOpen(kPage));
    EXPECT_EQ(page()->pendingAward(), 0);
    ASSERT_TRUE(UIManager::_Instance().isOpen("GetItemPage"));
    EXPECT_EQ(label("GetItemPage/Panel/SingleGroup/Num"), "2");
    h.screenshot("unlock_gun2_claimed");
    ASSERT_TRUE(h.tap("GetItemPage/Panel/btnOk")) << h.error();
    ASSERT_TRUE(h.wait(0.5f)) << h.error();
    EXPECT_FALSE(UIManager::_Instance().isOpen("AgainRewardPage")) << "a plain claim is not offered again";
    EXPECT_EQ(gems(), before + 2);
    // The board goes on: the new gun takes the big seat and the board takes touches again.
    EXPECT_EQ(PlayerDataModel::_Instance().DoubleSeat(), 2);
    ASSERT_TRUE(h.drag(seat(2), seat(5))) << h.error();
    ASSERT_TRUE(h.wait(0.5f)) << h.error();
    EXPECT_EQ(PlayerDataModel::_Instance().getGunList()[2], 0);
    EXPECT_EQ(PlayerDataModel::_Instance().getGunList()[5], 1);
}

TEST(UnlockNewGunScenario, GunThreesRewardIsPaidAfterThePlaceholderVideoRunsOut) {
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    ASSERT_NO_FATAL_FAILURE(reachGunThree(h));
    EXPECT_EQ(label("UnlockNewGunPage/Background/RewardPanel/Award"), "x20") << "raised to the video minimum";
    EXPECT_TRUE(shown("UnlockNewGunPage/btn_get/AdIcon"));
    h.screenshot("unlock_gun3_video_offer");
    const int before = gems();
    ASSERT_TRUE(h.tap("UnlockNewGunPage/btn_get")) << h.error();
    ASSERT_TRUE(h.wait(1.0f)) << h.error();
    ASSERT_TRUE(shown("AdPlaceholderVideo")) << "the placeholder video plays";
    EXPECT_EQ(gems(), before) << "nothing before the video has run";
    EXPECT_TRUE(UIManager::_Instance().isOpen(kPage));
    h.screenshot("unlock_gun3_video_playing");
    ASSERT_TRUE(h.wait(4.5f)) << h.error();
    EXPECT_FALSE(shown("AdPlaceholderVideo"));
    EXPECT_EQ(gems(), before + 20);
    EXPECT_EQ(label("Diamond_Text"), std::to_string(before + 20));
    EXPECT_FALSE(UIManager::_Instance().isOpen(kPage));
    EXPECT_EQ(page()->pendingAward(), 20) << "kept for the again-reward offer";
    ASSERT_TRUE(UIManager::_Instance().isOpen("GetItemPage"));
    EXPECT_EQ(label("GetItemPage/Panel/SingleGroup/Num"), "20");
    h.screenshot("unlock_gun3_paid");
    EXPECT_EQ(PlayerDataModel::_Instance().DoubleSeat(), 2) << "the board waits for the pop-up";

    // Closing the pop-up offers the same gems once more for a second video: doubled.
    ASSERT_TRUE(h.tap("GetItemPage/Panel/btnOk")) << h.error();
    ASSERT_TRUE(h.wait(0.5f)) << h.error();
    ASSERT_TRUE(UIManager::_Instance().isOpen("AgainRewardPage"));
    EXPECT_EQ(label("AgainRewardPage/Panel/AwardLine/Award"), "+20");
    EXPECT_EQ(page()->pendingAward(), 0);
    EXPECT_EQ(PlayerDataModel::_Instance().DoubleSeat(), 3) << "the new gun took the big seat";
    ASSERT_TRUE(h.tap("AgainRewardPage/Panel/btnOk")) << h.error();
    ASSERT_TRUE(h.wait(1.0f)) << h.error();
    ASSERT_TRUE(shown("AdPlaceholderVideo"));
    EXPECT_EQ(gems(), before + 20);
    ASSERT_TRUE(h.wait(4.5f)) << h.error();
    EXPECT_FALSE(shown("AdPlaceholderVideo"));
    EXPECT_EQ(gems(), before + 40);
    EXPECT_EQ(label("Diamond_Text"), std::to_string(before + 40));
    EXPECT_FALSE(UIManager::_Instance().isOpen("AgainRewardPage"));
    ASSERT_TRUE(h.tap("GetItemPage/Panel/btnOk")) << h.error();
    ASSERT_TRUE(h.wait(0.5f)) << h.error();
    EXPECT_FALSE(UIManager::_Instance().isOpen("AgainRewardPage")) << "offered once only";
    EXPECT_EQ(gems(), before + 40);
}

TEST(UnlockNewGunScenario, ClosingTheVideoEarlyPaysNothingAndKeepsThePageOpen) {
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    ASSERT_NO_FATAL_FAILURE(reachGunThree(h));
    const int before = gems();
    ASSERT_TRUE(h.tap("UnlockNewGunPage/btn_get")) << h.error();
    ASSERT_TRUE(h.wait(1.5f)) << h.error();
    ASSERT_TRUE(h.tap("AdPlaceholderVideo/Close")) << h.error();
    ASSERT_TRUE(h.wait(5.0f)) << h.error();
    EXPECT_FALSE(shown("AdPlaceholderVideo"));
    EXPECT_EQ(gems(), before);
    EXPECT_TRUE(UIManager::_Instance().isOpen(kPage));
    EXPECT_EQ(page()->pendingAward(), 20);
    // Closing the page now gives up the reward.
    ASSERT_TRUE(h.tap("UnlockNewGunPage/TopBar/Close")) << h.error();
    ASSERT_TRUE(h.wait(0.5f)) << h.error();
    EXPECT_FALSE(UIManager::_Instance().isOpen(kPage));
    EXPECT_EQ(gems(), before);
    EXPECT_EQ(page()->pendingAward(), 0);
    // From gun 3 on, closing shows an interstitial; the board goes on underneath.
    EXPECT_TRUE(shown("AdPlaceholderInterstitial"));
    EXPECT_EQ(PlayerDataModel::_Instance().DoubleSeat(), 3);
    ASSERT_TRUE(h.tap("AdPlaceholderInterstitial/Close")) << h.error();
    ASSERT_TRUE(h.wait(0.5f)) << h.error();
    EXPECT_FALSE(shown("AdPlaceholderInterstitial"));
    EXPECT_EQ(gems(), before);
}
