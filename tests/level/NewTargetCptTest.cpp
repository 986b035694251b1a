/*
 * Fires hits straight at a single target and checks its hit points, its number, its break
 * animation and the messages it sends, then checks the health bar's tick widths and the target
 * models themselves. A shooting test starts a level, places a model on a small hand-made carrier,
 * opens a MessageLog and calls shootMe directly, so no ray is cast. The log is opened after the
 * target is placed, which keeps placement out of the counts. Later effects, such as the pop-up
 * turn and the kill report, come from ticking the engine in steps of 1/60 second.
 */
#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/Collider.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/WorldText.h"
#include "level/CarrierUI.h"
#include "level/Health.h"
#include "level/NewTargetCpt.h"
#include "level/NewTargetHelper.h"

using namespace leveltest;
using engine::GameObject;
namespace msg = NewLevelMessages;

namespace {

// The fixture keeps the carrier of the last placed target, so a test can still look at the mount
// after the target itself is gone. The engine is a member, so each test runs on a fresh one.
class NewTargetCptTest : public LevelTest {
protected:
    // A target of the given kind on a carrier of group 2, with the given hit points.
    NewTargetCpt* place(int kind, float blood) {
        carrier = GameObject::Create("table");
        // The kill report is expected to carry this 2, which shows that a target takes its group
        // from the carrier above it. The mount below must keep the name "carrier", because the
        // first test finds it by that name.
        carrier->AddComponent<CarrierUI>()->groupTag = 2;
        GameObject* mount = GameObject::Create("carrier", carrier);
        auto prefab = NewTargetHelper::_Instance().getTargetByIdx(kind);
        EXPECT_TRUE(prefab);
        GameObject* obj = prefab->Instantiate(mount);
        auto* t = obj->GetComponent<NewTargetCpt>();
        t->m_targetType = kind;
        // Both values are replaced before updateBloodNumber, which turns them into text at ten
        // times the points (5 becomes "50"), and before the first tick, so that Start already sees
        // the final health.
        t->health->maxHealth = blood;
        t->health->currentHealth = blood;
        t->updateBloodNumber();
        eng.tick(1.0f / 60);  // Start
        return t;
    }
    // Only the struck object is filled in, and the rest of the hit keeps its defaults. It reads
    // t->thing, so t must still be alive when this is called.
    engine::RaycastHit hitOn(NewTargetCpt* t) {
        engine::RaycastHit h;
        h.gameObject = t->thing;
        return h;
    }
    // Runs whole frames until the time is covered, so it rounds up: 0.52 s is 31.2 frames and
    // gives 32 ticks.
    void wait(float seconds) {
        for (float s = 0; s < seconds; s += 1.0f / 60) eng.tick(1.0f / 60);
    }
    engine::Engine eng;
    GameObject* carrier = nullptr;
};

// The last four are the messages expected after the break has played, in this order. Those before
// them belong to the shot itself.
const std::vector<std::string> kHitMessages = {
    msg::nl_onCheckShowNumberBlood, msg::nl_UI_del_blood,        msg::nl_UI_gem_reward,
    msg::nl_beforeLastTargetKill,   msg::nl_check_last_of_carrier, msg::nl_onKillOneTarget,
    msg::nl_check_round_over,       msg::nl_onCheckHaveTargetScreen};

TEST_F(NewTargetCptTest, FiveHitPointsTakeTwoShotsOfTheDefaultGunAndReportTheKillAfterTheBreak) {
    startLevel(4);
    // Score 2 plus this kill reaches the target of 3, the condition for nl_beforeLastTargetKill.
    // The bottle test covers the other side, where 0 + 1 falls short.
    model().setTargetScore(3);
    model().setScore(2);  // this kill is the round's last
    NewTargetCpt* t = place(5, 5);
    EXPECT_EQ(t->mBloodText->text, "50");
    MessageLog log(kHitMessages);
    t->shootMe(hitOn(t), false, true, false);
    const auto* del = log.last(msg::nl_UI_del_blood);
    ASSERT_TRUE(del);
    auto info = std::any_cast<std::vector<std::any>>(del->value);
    ASSERT_EQ(info.size(), 5u);
    // The default gun takes 4.4 points, sent as 4.4 x 10 = 44. That leaves 5 - 4.4 = 0.6, so the
    // target survives the first shot and breaks on the second.
    EXPECT_EQ(std::any_cast<int>(info[1]), 44);
    EXPECT_FALSE(std::any_cast<bool>(info[2]));
    EXPECT_FALSE(std::any_cast<bool>(info[3]));
    EXPECT_EQ(t->mBloodText->text, "6") << "ceil(0.6 x 10)";
    EXPECT_TRUE(t->mBloodText->gameObject().activeSelf()) << "the number shows with the first hit";
    EXPECT_FALSE(t->isDestoryed());

    // Set before the killing shot, since the wait further down is measured with
    // LAST_TARGET_ANI_TIME, the break time of a last target.
    t->setLast(true);
    GameObject* thing = t->thing;
    ASSERT_TRUE(thing);
    t->shootMe(hitOn(t), false, true, false);
    EXPECT_TRUE(t->isDestoryed());
    EXPECT_EQ(log.count(msg::nl_UI_gem_reward), 1);
    EXPECT_EQ(log.count(msg::nl_beforeLastTargetKill), 1);
    EXPECT_TRUE(t->ani->activeSelf());
    EXPECT_TRUE(t->ani->GetComponent<engine::Animator>()->IsPlaying("broken"));
    EXPECT_EQ(log.count(msg::nl_onKillOneTarget), 0) << "the kill is reported once the break has played";
    // A third shot on a broken target changes nothing.
    t->shootMe(hitOn(t), false, true, false);
    // One message came from each of the first two shots. No tick runs between the shots, so the
    // broken target still exists when the third one arrives.
    EXPECT_EQ(log.count(msg::nl_UI_del_blood), 2);

    // The extra 0.05 s is three frames of margin past the break. The target is expected to be gone
    // afterwards, so t must not be used below this line.
    wait(NewShootDefines::LAST_TARGET_ANI_TIME + 0.05f);
    std::vector<std::string> after;
    for (const auto& e : log.entries)
        if (e.name == msg::nl_check_last_of_carrier || e.name == msg::nl_onKillOneTarget ||
            e.name == msg::nl_check_round_over || e.name == msg::nl_onCheckHaveTargetScreen)
            after.push_back(e.name);
    // Has to stop the test on failure, because begin() + 4 below would run past the end of a
    // shorter list. Extra messages after the first four are allowed.
    ASSERT_GE(after.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + 4),
              (std::vector<std::string>{msg::nl_check_last_of_carrier, msg::nl_onKillOneTarget, msg::nl_check_round_over,
                                        msg::nl_onCheckHaveTargetScreen}));
    EXPECT_EQ(std::any_cast<int>(log.last(msg::nl_onKillOneTarget)->value), 2) << "the carrier's group";
    EXPECT_EQ(carrier->Find("carrier")->childCount(), 0) << "the target is gone";
}

TEST_F(NewTargetCptTest, ABottleBreaksWithOneShotAndItsDamageCoversItsPoints) {
    startLevel(4);
    // One point against a shot worth 4.4: the first hit is enough even without a centre hit.
    NewTargetCpt* t = place(3, 1);
    MessageLog log(kHitMessages);
    t->shootMe(hitOn(t), false, false, false);
    auto info = std::any_cast<std::vector<std::any>>(log.last(msg::nl_UI_del_blood)->value);
    EXPECT_TRUE(std::any_cast<bool>(info[2]));
    EXPECT_TRUE(std::any_cast<bool>(info[3]));
    EXPECT_TRUE(t->isDestoryed());
    EXPECT_EQ(log.count(msg::nl_beforeLastTargetKill), 0) << "score 0 + 1 is below the round's target";
}

TEST_F(NewTargetCptTest, ACentreHitCountsHalfAgainAndAPopUpTakesNoHits) {
    startLevel(4);
    NewTargetCpt* t = place(1, 20);  // a board on a stand
    ASSERT_TRUE(t->leg);
    MessageLog log({msg::nl_UI_del_blood, msg::nl_onPopShowATarget});
    t->playShowAction();
    wait(0.12f + 0.4f);  // past the delay, into the turn
    bool sawShowing = false;
    // Polls for up to 60 frames and fires one shot in the first frame that has m_isShowing set.
    // The loop then ends, so the expectations that follow concern that single shot.
    for (int i = 0; i < 60 && !sawShowing; ++i) {
        if (t->m_isShowing) {
            sawShowing = true;
            t->shootMe(hitOn(t), false, false, false);
            EXPECT_FALSE(t->canAddHole());
        }
        eng.tick(1.0f / 60);
    }
    EXPECT_EQ(log.count(msg::nl_UI_del_blood), 0);
    EXPECT_FLOAT_EQ(t->health->currentHealth, 20);
    wait(0.6f);
    EXPECT_FALSE(t->m_isShowing);
    EXPECT_NEAR(t->transform().localEulerAngles().x, 0, 0.5f) << "upright again";
    EXPECT_EQ(log.count(msg::nl_onPopShowATarget), 0) << "only in the first round of level 1";
    // The same target that ignored a shot while turning takes one now. The last argument marks a
    // centre hit and comes back as info[4].
    t->shootMe(hitOn(t), false, false, true);
    auto info = std::any_cast<std::vector<std::any>>(log.last(msg::nl_UI_del_blood)->value);
    // A centre hit takes 4.4 x 1.5 = 6.6 points, reported as 66. With 20 points the board outlives
    // it.
    EXPECT_EQ(std::any_cast<int>(info[1]), int(std::floor(4.4f * 1.5f * 10)));
    EXPECT_TRUE(std::any_cast<bool>(info[4]));
}

TEST_F(NewTargetCptTest, TheFirstRoundOfLevelOneShowsTheTutorialAimPoint) {
    startLevel(1);
    NewTargetCpt* t = place(1, 1);
    MessageLog log({msg::nl_onPopShowATarget});
    t->playShowAction();
    // Longer than the 0.12 s delay before the turn, so the message has been sent by the time it is
    // counted.
    wait(0.3f);
    ASSERT_EQ(log.count(msg::nl_onPopShowATarget), 1);
    auto* p = std::any_cast<engine::Transform*>(log.last(msg::nl_onPopShowATarget)->value);
    EXPECT_EQ(&p->gameObject(), t->gameObject().Find("p_hitCenter"));
}

TEST_F(NewTargetCptTest, TickWidthsOfTheBarFollowTheMaximum) {
    // The 40 and 41 pair pins the point where ticks begin, and the later maxima each lie one above
    // a round number to sample the next, narrower width.
    const std::pair<float, float> cases[] = {{40, 0}, {41, 1}, {101, 0.648f}, {201, 0.486f}, {501, 0.389f}, {1001, 0.324f}};
    for (auto [max, width] : cases) EXPECT_FLOAT_EQ(Health::tickWidthFor(max), width) << max;
    startLevel(4);
    NewTargetCpt* t = place(10, 60);
    auto* tile = t->gameObject().Find("bloodTile")->GetComponent<engine::MeshRenderer>();
    // Called by hand because place changes maxHealth after the model was created. A maximum of 60
    // lies between the cases 41 and 101 and gets width 1.
    t->health->applyTickMaterial();
    EXPECT_FLOAT_EQ(tile->GetFloat("_enable"), 1);
    EXPECT_FLOAT_EQ(tile->GetFloat("_tickWidth"), 1);
}

TEST_F(NewTargetCptTest, UnknownKindsFallBackToTheFirstModelWithALogLine) {
    Logs logs;
    auto p = NewTargetHelper::_Instance().getTargetByIdx(99);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->root().name(), "target_1");
    EXPECT_EQ(logs.count("ERROR targetID:99"), 1);
    // Obstacles have no such fallback for index 0: the result is empty, so a caller has to check
    // it.
    EXPECT_FALSE(NewTargetHelper::_Instance().getBlockByIdx(0));
}

TEST_F(NewTargetCptTest, EveryTargetModelHasThePartsTheLevelLooksFor) {
    Logs logs;
    for (int k = 1; k <= NewTargetHelper::kTargetCount; ++k) {
        auto prefab = NewTargetHelper::_Instance().getTargetByIdx(k);
        ASSERT_TRUE(prefab) << k;
        GameObject* obj = prefab->Instantiate(nullptr);
        auto* t = obj->GetComponent<NewTargetCpt>();
        ASSERT_TRUE(t) << k;
        EXPECT_TRUE(t->health && t->thing && t->ani && t->hpQuad && t->healthBarPivot) << k;
        EXPECT_TRUE(t->ani->GetComponent<engine::Animator>()->HasState("broken")) << k;
        EXPECT_FALSE(t->ani->activeSelf()) << k;
        EXPECT_TRUE(t->mBloodText) << k;
        // The ray test finds the target from the collider within two levels.
        auto colliders = obj->GetComponentsInChildren<engine::Collider>(true);
        ASSERT_FALSE(colliders.empty()) << k;
        for (auto* c : colliders) {
            GameObject* up = &c->gameObject();
            // Counts the steps from the collider up to the target's root. A collider on a
            // grandchild gives 2 and passes, while a deeper one stops the climb at 3 and fails.
            int depth = 0;
            while (up != obj && depth < 3) up = up->parent(), ++depth;
            EXPECT_LE(depth, 2) << k;
        }
        GameObject::Destroy(obj);
    }
    for (const auto& l : logs.lines) EXPECT_EQ(l.find("prefab"), std::string::npos) << l;
    // Every kind that can meet a first-round target of level 1 carries the aim point.
    for (int k : {1, 3, 4}) {
        GameObject* obj = NewTargetHelper::_Instance().getTargetByIdx(k)->Instantiate(nullptr);
        EXPECT_TRUE(obj->Find("p_hitCenter")) << k;
        GameObject::Destroy(obj);
    }
}

}  // namespace
