/*
 * Checks the feature bar of the main screen: the timed speed-up, the free gun offer, the recycle
 * hint and the money pop-up after a sale. Most tests send the bar a message or call it directly,
 * run the scene for a known time and then read its labels, scales and positions. The speed-up also
 * writes its ratio into the shared player data, where it falls back to 1 when the countdown ends.
 * The offer table and the countdown text are static functions and are tested without a scene.
 */
#include "main/board/FeaturesUI.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/scene3d/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "frame/text/GameText.h"
#include "frame/messages/MessageCenter.h"
#include "player/PlayerDataModel.h"
#include "services/AdsTestSupport.h"

namespace {

// The feature bar of the packaged main screen, on its own.
class BarScene : public AdsScene {
public:
    // Prefers the bar that is already on the screen. If there is none, the strip is copied out of
    // the main screen's prefab into the normal layer, and if that fails too, bar stays null for
    // the tests to assert on.
    BarScene() {
        engine::Text::setLocaliser([](const std::string& key) { return GameText::getText(key); });
        // The main screen brings its bar; otherwise the bar alone from the main screen's layout.
        if (engine::GameObject* onScreen = engine::GameObject::FindGlobal("FeaturesUI"))
            bar = onScreen->GetComponent<FeaturesUI>();
        auto prefab = engine::Prefab::Load("UI/MainUI");
        const engine::GameObject* strip = prefab ? prefab->root().Find("FeaturesUI") : nullptr;
        if (!bar && strip)
            bar = engine::GameObject::Instantiate(*strip, scene.find("NormalUI"))->GetComponent<FeaturesUI>();
        run(0.05f);
    }
    ~BarScene() { engine::Text::setLocaliser(nullptr); }
    // A missing label gives a text that matches no expectation, so the check fails with a readable
    // message and no null pointer is followed.
    std::string buttonText() { return bar->mUI_labelSpeedUpBtn ? bar->mUI_labelSpeedUpBtn->text() : "<none>"; }
    FeaturesUI* bar = nullptr;
};

}  // namespace

TEST(FeaturesUITest, SpeedUpCountsDownTwoHundredSecondsThenStops) {
    BarScene s;
    ASSERT_NE(s.bar, nullptr);
    EXPECT_EQ(s.buttonText(), "x5 SPEED");
    int incomeChanges = 0, restarts = 0;
    // Both handlers count into locals by reference and are kept in variables, so that the same
    // handlers can be removed before those locals go away.
    MsgHandler a = MsgHandler::slot(&s, "income", [&](const KeyAndValue*) { ++incomeChanges; });
    MsgHandler b = MsgHandler::slot(&s, "restart", [&](const KeyAndValue*) { ++restarts; });
    MessageCenter::_Instance().AddListener("IncomeSpeedChange", a);
    MessageCenter::_Instance().AddListener("Force_restartEarnMoney", b);
    KeyAndValue five(std::any(5));
    MessageCenter::_Instance().SendMsg("SpeedUp", five);
    EXPECT_EQ(PlayerDataModel::_Instance().mSpeedUpRatio, 5);
    // 200 seconds are 3 minutes and 20 seconds.
    EXPECT_EQ(s.buttonText(), "03:20");
    EXPECT_EQ(restarts, 1);
    // The income changes once at the start and once at the end of the speed-up, which makes two by
    // the end of the test.
    EXPECT_EQ(incomeChanges, 1);
    s.run(1.0f);
    EXPECT_EQ(s.buttonText(), "03:19");
    // Touching the button meanwhile only tells the player.
    const int toasts = s.toasts();
    ASSERT_TRUE(s.tap("Accelerate"));
    EXPECT_EQ(s.toasts(), toasts + 1);
    // With the second already run this makes 199, so one second is left and the ratio must still
    // be 5.
    s.run(198.0f);
    EXPECT_EQ(s.buttonText(), "00:01");
    EXPECT_EQ(PlayerDataModel::_Instance().mSpeedUpRatio, 5);
    s.run(1.0f);
    EXPECT_EQ(s.buttonText(), "x5 SPEED");
    EXPECT_EQ(s.bar->mSpeedUpLeftS, 0);
    EXPECT_EQ(PlayerDataModel::_Instance().mSpeedUpRatio, 1);
    EXPECT_EQ(incomeChanges, 2);
    MessageCenter::_Instance().RemoveListener("IncomeSpeedChange", a);
    MessageCenter::_Instance().RemoveListener("Force_restartEarnMoney", b);
}

TEST(FeaturesUITest, FreeGunOffersFollowTheTable) {
    // An offer of -1 means no gun. At an unlock of 8 the offer drops as more are taken: 6 with
    // none, 5 with five and 4 with twelve. The draw decides whether there is an offer at all: 0.1
    // gives one there, 0.7 does not. An unlock of 4 gives none even with the lowest draw, while 20
    // with three taken still gives 15 at a draw of 0.6.
    struct Case {
        int maxUnlock, taken;
        float draw;
        int offer;
    } cases[] = {
        {4, 0, 0.0f, -1}, {8, 5, 0.1f, 5}, {8, 0, 0.1f, 6}, {8, 12, 0.1f, 4}, {8, 5, 0.7f, -1}, {20, 3, 0.6f, 15},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FeaturesUI::_NEW_getFreeGun(c.maxUnlock, 0, c.taken, c.draw), c.offer)
            << c.maxUnlock << " with " << c.taken << " taken";
    EXPECT_EQ(FeaturesUI::countdownText(200), "03:20");
    // Minutes and seconds are both padded to two digits.
    EXPECT_EQ(FeaturesUI::countdownText(9), "00:09");
}

TEST(FeaturesUITest, TheFreeBadgeShakesUntilTheGunIsTakenAndTheRecycleHintPops) {
    BarScene s;
    ASSERT_NE(s.bar, nullptr);
    ASSERT_NE(s.bar->m_imgFreeGunEn, nullptr);
    EXPECT_FALSE(s.bar->m_imgFreeGunEn->activeSelf());
    // Puts an offer in place by hand, so the shake doesn't depend on a random draw.
    s.bar->m_adsFreeIndex = 5;
    s.bar->UI_shakeFreeImg();
    s.run(0.15f);
    // At 0.15 seconds the badge is at one side of its swing, 30 degrees off level.
    EXPECT_NEAR(s.bar->m_imgFreeGunEn->transform().localEulerAngles().z, -30.0f, 1.0f);
    MessageCenter::_Instance().SendMsg("UI_Store_getFreeAdWeapon");
    // Taking the gun clears the offer and hides the badge at once, with no further frame run.
    EXPECT_EQ(s.bar->m_adsFreeIndex, -1);
    EXPECT_FALSE(s.bar->m_imgFreeGunEn->activeSelf());
    MessageCenter::_Instance().SendMsg("UI_show_recycleTip");
    ASSERT_NE(s.bar->mPanelRecycleBubble, nullptr);
    EXPECT_TRUE(s.bar->mPanelRecycleBubble->activeSelf());
    s.run(0.6f);
    // The bubble is active from the message on, but needs time to grow to its full size.
    EXPECT_NEAR(s.bar->mPanelRecycleBubble->transform().localScale().x, 1.0f, 0.01f);
    MessageCenter::_Instance().SendMsg("UI_hide_recycleTip");
    EXPECT_FALSE(s.bar->mPanelRecycleBubble->activeSelf());
}

TEST(FeaturesUITest, SpeedUpShowsItsRatioAndEffectUntilItEnds) {
    BarScene s;
    ASSERT_NE(s.bar, nullptr);
    ASSERT_NE(s.bar->mLabelSpeedRatio, nullptr);
    ASSERT_NE(s.bar->mLabelIncomeRatio, nullptr);
    ASSERT_NE(s.bar->m_particle, nullptr);
    const std::string speed = GameText::getText("SpeedUpPage_title");
    // The labels show the ratio as a percentage, so 1 reads as 100% and 5 as 500%.
    EXPECT_EQ(s.bar->mLabelSpeedRatio->text(), speed + " x100%");
    EXPECT_EQ(s.bar->mLabelIncomeRatio->text(), GameText::getText("earnings") + " x100%");
    EXPECT_FALSE(s.bar->m_particle->gameObject().activeInHierarchy());
    s.bar->startSpeedUp(5);
    EXPECT_EQ(s.bar->mLabelSpeedRatio->text(), speed + " x500%");
    s.run(0.5f);
    EXPECT_TRUE(s.bar->m_particle->gameObject().activeInHierarchy());
    EXPECT_TRUE(s.bar->m_particle->isPlaying());
    // Together with the half second above this goes past the full 200 seconds, so both the label
    // and the effect must be back at rest.
    s.run(200.0f);
    EXPECT_EQ(s.bar->mSpeedUpLeftS, 0);
    EXPECT_EQ(s.bar->mLabelSpeedRatio->text(), speed + " x100%");
    EXPECT_FALSE(s.bar->m_particle->gameObject().activeInHierarchy());
}

TEST(FeaturesUITest, RecycleGainPopsUpRisesFadesAndRestartsOnASecondSale) {
    BarScene s;
    ASSERT_NE(s.bar, nullptr);
    ASSERT_NE(s.bar->imgRecycle, nullptr);
    ASSERT_NE(s.bar->labelRecyle, nullptr);
    engine::GameObject* pop = s.bar->imgRecycle;
    auto* group = pop->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(pop->activeSelf());
    // Sends a sale the way the bar receives it: a string key first, then the amount as a big
    // integer.
    auto sell = [](const char* amount) {
        MessageCenter::_Instance().SendMsg("SellGunMoneyAction",
                                           KeyAndValue(std::string("sellGun"), engine::BigInteger(amount)));
    };
    sell("1500");
    EXPECT_TRUE(pop->activeSelf());
    EXPECT_EQ(s.bar->labelRecyle->text(), "+1.5k");
    // No frame has run since the sale, so these are the starting values: a tenth of the size, at
    // height 40.
    EXPECT_NEAR(pop->transform().localScale().x, 0.1f, 0.01f);
    EXPECT_NEAR(pop->transform().localPosition().y, 40.0f, 0.01f);
    // The first stage grows the pop-up to full size and lifts it from 40 to 50 without fading. The
    // second stage then rises towards 130 while the opacity falls.
    s.run(0.2f);
    EXPECT_NEAR(pop->transform().localScale().x, 1.0f, 0.01f);
    EXPECT_NEAR(pop->transform().localPosition().y, 50.0f, 0.5f);
    EXPECT_NEAR(group->alpha(), 1.0f, 0.01f);
    s.run(0.5f);
    const float midY = pop->transform().localPosition().y;
    EXPECT_GT(midY, 50.0f);
    EXPECT_LT(midY, 130.0f);
    EXPECT_LT(group->alpha(), 1.0f);
    // A second sale mid-way starts over from the bottom at full opacity.
    sell("20");
    EXPECT_EQ(s.bar->labelRecyle->text(), "+20");
    EXPECT_NEAR(pop->transform().localPosition().y, 40.0f, 0.01f);
    EXPECT_NEAR(pop->transform().localScale().x, 0.1f, 0.01f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    // This is 1.4 seconds after the first sale, later than its own animation would have ended, but
    // only 0.7 into the second.
    s.run(0.7f);
    EXPECT_TRUE(pop->activeSelf()) << "the first sale's end must not cut the second short";
    // The second sale is now 1.1 seconds old and has run its course, leaving the hidden pop-up at
    // its top height.
    s.run(0.4f);
    EXPECT_FALSE(pop->activeSelf());
    EXPECT_NEAR(pop->transform().localPosition().y, 130.0f, 0.5f);
}
