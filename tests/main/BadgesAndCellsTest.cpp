/*
 * Builds the small interface pieces of the main screen from their packaged prefabs and checks what
 * they show. A scene helper loads the main screen and creates cells on its pop-up layer; the tests
 * then set values directly, feed player data, or send the messages the badges listen for.
 * Animations are checked by running the scene for a set time and reading sizes, scales or
 * remaining children. Player data and the text localiser are shared by the whole process, so what
 * a test changes there has to be put back.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/FrameScene.h"
#include "frame/text/GameText.h"
#include "frame/messages/MessageCenter.h"
#include "frame/core/ResourceManager.h"
#include "main/modes/BadgeUI.h"
#include "main/modes/Cell_round.h"
#include "main/modes/Cell_shootLevelRuler.h"
#include "main/rewards/Cell_sign.h"
#include "main/modes/sub_badge.h"
#include "main/store/sub_gunProperty.h"
#include "engine/platform/Json.h"
#include "player/PlayerDataModel.h"
#include "support/TestHost.h"

namespace {

// The packaged cell prefabs on the main scene's pop-up layer.
class CellScene {
public:
    // The localiser goes in before the scene loads, so texts made while loading can already use
    // it. It is a static hook, which is why the destructor takes it out again.
    CellScene() {
        engine::Text::setLocaliser([](const std::string& key) { return GameText::getText(key); });
        scene.loadMain();
        layer = scene.find("PopUI");
    }
    ~CellScene() { engine::Text::setLocaliser(nullptr); }
    // Gives null both when the prefab can't be loaded and when its root lacks the component, so
    // callers assert on the result before using it.
    template <class T>
    T* make(const std::string& prefab) {
        engine::GameObject* o = ResourceManager::_Instance().LoadGameObjet(prefab, layer);
        return o ? o->GetComponent<T>() : nullptr;
    }
    FrameScene scene;
    engine::GameObject* layer = nullptr;
};

float width(engine::GameObject* o) { return o->rectTransform()->sizeDelta().x; }

}  // namespace

TEST(BadgesAndCellsTest, PropertyBarFillsToItsShareAndNeverBeyondFullWidth) {
    CellScene s;
    auto* bar = s.make<sub_gunProperty>("UI/sub_gunProperty");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->mProgressThumb, nullptr);
    EXPECT_FLOAT_EQ(bar->mProgressMaxWidth, 294.0f);
    engine::GameObject* thumb = &bar->mProgressThumb->gameObject();
    // A share of 2.5 would be 735 units wide; the bar stops at its full 294.
    bar->setProgress(2.5f, false);
    EXPECT_FLOAT_EQ(width(thumb), 294.0f);
    bar->setProgress(0.0f, false);
    // The jump to zero without animation gives the animated fill a known start, so the width seen
    // half a second later must lie between empty and the goal of 147, half of 294.
    bar->setProgress(0.5f, true);
    s.scene.run(0.5f);
    EXPECT_GT(width(thumb), 0.0f);
    EXPECT_LT(width(thumb), 147.0f);
    s.scene.run(1.1f);
    EXPECT_FLOAT_EQ(width(thumb), 147.0f);
    // A whole number is shown without decimals, a fraction with them.
    bar->setPropertyValue(12);
    EXPECT_EQ(bar->mLabelNum->text(), "12");
    bar->setPropertyValue(0.5f);
    EXPECT_EQ(bar->mLabelNum->text(), "0.5");
}

TEST(BadgesAndCellsTest, SignCellsShowReceivedTodayAndAhead) {
    CellScene s;
    // The server answer in this test puts the player on day 3. Days 1 and 2 are then received
    // whatever today's state is; day 3 is highlighted while unclaimed and turns to received once
    // claimed; later days stay plain. Claiming day 3 must not move the highlight to day 4.
    struct Case {
        bool todaySigned;
        int day;
        bool gray, today, got;
    } cases[] = {
        {false, 1, true, false, true},  {false, 2, true, false, true},  {false, 3, false, true, false},
        {false, 4, false, false, false}, {false, 7, false, false, false}, {true, 3, true, false, true},
        {true, 4, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.day) + (c.todaySigned ? " signed" : " unsigned"));
        const engine::Json::Ordered answer = {{"signinDay", 3}, {"todaySignin", c.todaySigned ? 1 : 0}};
        // The cell's look depends on both the player's sign-in state and its own day, so the state
        // is in place before the cell is made and told its day.
        PlayerDataModel::_Instance().parseFromServer(&answer, false);
        auto* cell = s.make<Cell_sign>("UI/cell_sign");
        ASSERT_NE(cell, nullptr);
        cell->setAwardNum(150);
        cell->setDayIdx(c.day);
        EXPECT_EQ(cell->mImgGray->activeSelf(), c.gray);
        EXPECT_EQ(cell->mImgToday->activeSelf(), c.today);
        EXPECT_EQ(cell->mLabelGot->activeSelf(), c.got);
        EXPECT_EQ(cell->mLabelGemNum->text(), "x150");
        EXPECT_EQ(cell->dayIdx(), c.day);
    }
    // The player data outlives this test, so it is left at day 1, already signed, rather than at
    // the last case's day 3.
    const engine::Json::Ordered reset = {{"signinDay", 1}, {"todaySignin", 1}};
    PlayerDataModel::_Instance().parseFromServer(&reset, false);
}

TEST(BadgesAndCellsTest, LevelRulerShowsGemsOnlyOnRewardLevelsStillAhead) {
    CellScene s;
    testsupport::TestHost host;
    // With the player at level 4, level 6 is ahead and carries gems, 5 is ahead without gems, and
    // 3 is a reward level already behind.
    host.shoot = [] { return 4; };
    host.timed = [] { return 1; };
    auto* six = s.make<Cell_shootLevelRuler>("UI/cell_shootLevelRuler");
    auto* five = s.make<Cell_shootLevelRuler>("UI/cell_shootLevelRuler");
    auto* three = s.make<Cell_shootLevelRuler>("UI/cell_shootLevelRuler");
    ASSERT_TRUE(six && five && three);
    EXPECT_FLOAT_EQ(six->mInitScale, 2.0f);
    six->setNewLevel(6);
    five->setNewLevel(5);
    three->setNewLevel(3);
    EXPECT_TRUE(six->mPanelGem->activeSelf());
    EXPECT_TRUE(six->mDcrtNotReach->activeSelf());
    EXPECT_FALSE(six->mDcrtNow->activeSelf());
    EXPECT_EQ(six->mLabelLevel->text(), "6");
    EXPECT_FALSE(five->mPanelGem->activeSelf());
    EXPECT_FALSE(three->mPanelGem->activeSelf()) << "a reward level already passed";
    EXPECT_FALSE(three->mDcrtNotReach->activeSelf());
    // Becoming the current level swaps the two markers: the "now" mark comes on and the "not
    // reached" one goes off.
    six->changeToNowLevel();
    EXPECT_TRUE(six->mDcrtNow->activeSelf());
    EXPECT_FALSE(six->mDcrtNotReach->activeSelf());
}

TEST(BadgesAndCellsTest, RoundMarkerPulsesItsIconUntilDestroyed) {
    CellScene s;
    auto* cell = s.make<Cell_round>("UI/cell_round");
    ASSERT_NE(cell, nullptr);
    cell->setChoosen(true);
    EXPECT_TRUE(cell->mMark->activeSelf());
    cell->setGemShow(true, true);
    EXPECT_TRUE(cell->mGem->activeSelf());
    // One pulse takes 0.6 seconds: up to 1.2 in the first half and back to 1.0 in the second.
    s.scene.run(0.3f);
    EXPECT_NEAR(cell->mGem->transform().localScale().x, 1.2f, 0.01f);
    s.scene.run(0.3f);
    EXPECT_NEAR(cell->mGem->transform().localScale().x, 1.0f, 0.01f);
    cell->setUnlock(false, false);
    EXPECT_FALSE(cell->mUnlock->activeSelf());
    engine::GameObject::Destroy(&cell->gameObject());
    s.scene.run(1.0f);  // the pulse must not touch the destroyed icon (sanitizers watch)
}

TEST(BadgesAndCellsTest, TenHitBadgeGrowsByComboAndGoes) {
    // The final scale grows with the combo, but 7 is expected at 2.0, below the 2.4 that a steady
    // 0.2 per combo would give. At that combo the hit text is hidden as well.
    struct Case {
        int combo;
        float scale;
        bool hitText;
    } cases[] = {{0, 1.0f, true}, {1, 1.2f, true}, {7, 2.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.combo);
        CellScene s;
        testsupport::TestHost host;
        // The message below carries no payload; the score and the combo reach the badge through
        // these host callbacks.
        host.lastScore = [] { return 10; };
        host.combo = [combo = c.combo] { return combo; };
        auto* holder = engine::GameObject::CreateUI("BadgeUI", s.layer);
        holder->AddComponent<BadgeUI>();
        MessageCenter::_Instance().SendMsg("tenHit");
        ASSERT_EQ(holder->children().size(), 1u);
        engine::GameObject* badge = holder->children()[0].get();
        EXPECT_EQ(badge->name(), "Badge");
        ASSERT_NE(badge->Find("ComboScore"), nullptr) << badge->children().size();
        ASSERT_NE(badge->Find("HitText"), nullptr);
        ASSERT_NE(badge->Find("img_ScoreEn"), nullptr);
        EXPECT_EQ(badge->Find("ComboScore")->GetComponent<engine::Text>()->text(), "10");
        EXPECT_EQ(badge->Find("HitText")->activeSelf(), c.hitText);
        EXPECT_TRUE(badge->Find("img_ScoreEn")->activeSelf());
        // Long enough for the badge to reach its final scale, yet short of its removal, which the
        // next second covers.
        s.scene.run(0.36f);
        EXPECT_NEAR(badge->transform().localScale().x, c.scale, 0.01f);
        s.scene.run(1.0f);
        EXPECT_TRUE(holder->children().empty()) << "destroyed after rising";
        engine::GameObject::Destroy(holder);
        s.scene.run(0.1f);
    }
}

TEST(BadgesAndCellsTest, RingAndMissPopUpBesideTheBadgeAndGo) {
    CellScene s;
    auto* holder = engine::GameObject::CreateUI("BadgeUI", s.layer);
    auto* badges = holder->AddComponent<BadgeUI>();
    // The ring's value travels as an int in the message and comes out as the text "8 RING".
    KeyAndValue kv(std::any(8));
    MessageCenter::_Instance().SendMsg("ring", kv);
    MessageCenter::_Instance().SendMsg("miss");
    ASSERT_EQ(holder->children().size(), 2u);
    engine::GameObject* ring = holder->children()[0].get();
    engine::GameObject* miss = holder->children()[1].get();
    EXPECT_EQ(badges->ringString, "8 RING");
    EXPECT_EQ(ring->GetComponentInChildren<engine::Text>()->text(), "8 RING");
    EXPECT_EQ(miss->Find("Text")->GetComponent<engine::Text>()->text(), "MISS");
    for (engine::GameObject* o : {ring, miss}) {
        const float x = o->transform().localPosition().x;
        // The position is checked as a range, 56 units to either side of -280, not as one fixed
        // place.
        EXPECT_GE(x, -336.0f);
        EXPECT_LE(x, -224.0f);
    }
    s.scene.run(1.2f);
    EXPECT_TRUE(holder->children().empty());
}
