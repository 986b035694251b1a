/*
 * Puts packaged obstacle models on a small carrier, shoots them with a hand-made hit and checks
 * their busy times, tips, messages and stored first-meeting flags. The usual path is place(),
 * which builds and starts the obstacle, then shootMe(), then wait() for the part that plays out
 * later. Tips are read as toasts on the fixture's canvas, and player flags come from a key-value
 * store in a temporary folder. The legged obstacle and the motion helper are set up without
 * place(), from inline JSON and by hand.
 */
#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene3d/Highlight.h"
#include "engine/scene3d/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "frame/pages/ToastMessage.h"
#include "frame/text/GameText.h"
#include "level/BlockMotionHelper.h"
#include "level/CarrierUI.h"
#include "level/NewBlockCpt.h"
#include "level/NewTargetHelper.h"
#include "player/PlayerDataModel.h"
#include "player/PlayerStore.h"
#include "player/StoreKeys.h"
#include "engine/scene3d/Collider.h"
#include <set>
#include "support/TempDir.h"

using namespace leveltest;
using engine::GameObject;
namespace msg = NewLevelMessages;

namespace {

class NewBlockCptTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // The store is attached before Init(), so the player data starts from this test's own
        // folder and the first-meeting tips are still due.
        store = std::make_unique<engine::KeyValueStore>(dir.str());
        PlayerStore::attach(store.get());
        PlayerDataModel::_Instance().Init();
        canvas = GameObject::Create("LevelCanvas", nullptr, GameObject::Kind::Rect);
        startLevel(20);
    }
    void TearDown() override {
        // Detached while the store still exists, since PlayerStore was given a bare pointer to it.
        // Init() then sets the player data up again without that store, so this test's flags don't
        // reach the next one.
        PlayerStore::attach(nullptr);
        PlayerDataModel::_Instance().Init();
        LevelTest::TearDown();
    }
    // A packaged obstacle model on a carrier's mount, started.
    NewBlockCpt* place(int kind) {
        // Builds table, mount and obstacle in a chain: parent() of the obstacle is the mount, and
        // parent()->parent() is the whole carrier.
        GameObject* carrier = GameObject::Create("table");
        carrier->AddComponent<CarrierUI>()->groupTag = 1;
        GameObject* mount = GameObject::Create("carrier", carrier);
        auto prefab = NewTargetHelper::_Instance().getBlockByIdx(kind);
        EXPECT_TRUE(prefab) << kind;
        if (!prefab) return nullptr;
        GameObject* obj = prefab->Instantiate(mount);
        auto* b = obj->GetComponent<NewBlockCpt>();
        eng.tick(1.0f / 60);  // Start
        return b;
    }
    engine::RaycastHit hitOn(NewBlockCpt* b) {
        engine::RaycastHit h;
        // No ray is cast. The hit names the collider's object and uses the obstacle's origin as
        // its point; the other fields keep their defaults.
        h.gameObject = b->thing;
        h.point = b->transform().position();
        return h;
    }
    void wait(float seconds) {
        // There is no slack for rounding here, so a wait may run a tick longer than asked. Checks
        // that something is still busy therefore stop 0.1 s short of the deadline.
        for (float s = 0; s < seconds; s += 1.0f / 60) eng.tick(1.0f / 60);
    }
    // Shoots the obstacle; the text of the tip it raised, or "" for none.
    std::string shootForTip(NewBlockCpt* b) {
        // Counting on both sides of the shot keeps an older tip, still on the canvas, from passing
        // for a new one. A tip raised later than the call itself would be missed.
        const size_t before = toasts().size();
        b->shootMe(hitOn(b), false);
        const auto now = toasts();
        return now.size() > before ? now.back() : std::string();
    }
    // The texts of the toasts on the level canvas, oldest first.
    std::vector<std::string> toasts() const {
        std::vector<std::string> out;
        for (ToastMessage* t : canvas->GetComponentsInChildren<ToastMessage>(true))
            if (t->txtChat) out.push_back(t->txtChat->text());
        return out;
    }
    // Members are destroyed from the bottom up: the engine, then the store, then the folder, so
    // the store doesn't outlive the directory it works in.
    testsupport::TempDir dir{"blocks"};
    std::unique_ptr<engine::KeyValueStore> store;
    engine::Engine eng;
    GameObject* canvas = nullptr;
};

// Each kind is busy for its own time after a hit and takes no bullet meanwhile.
TEST_F(NewBlockCptTest, EachKindIsBusyForItsReactionTimeAndThenTakesBulletsAgain) {
    // Kind and hit type are separate numbers: kind 9 has hit type 3 and kind 8 has 4, while kinds
    // 1 and 5 differ in type but share the steel time.
    const struct {
        int kind;
        int hitType;
        float busy;
    } cases[] = {
        {1, 1, NewBlockCpt::kSteelBusy},  {5, 5, NewBlockCpt::kSteelBusy}, {2, 2, NewBlockCpt::kWarnBusy},
        {9, 3, NewBlockCpt::kFlashBusy},  {8, 4, NewBlockCpt::kSmokeBusy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("block_" + std::to_string(c.kind));
        NewBlockCpt* b = place(c.kind);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->m_blockHitType, c.hitType) << "the model carries its hit type";
        EXPECT_TRUE(b->canHit());
        b->shootMe(hitOn(b), false);
        EXPECT_FALSE(b->canHit());
        // The two waits add up to the busy time plus 0.1 s, which pins the change to a window of
        // 0.2 s around the constant.
        wait(c.busy - 0.1f);
        EXPECT_FALSE(b->canHit()) << "still busy just before its time";
        wait(0.2f);
        EXPECT_TRUE(b->canHit()) << "free again after it";
        GameObject::Destroy(b->gameObject().parent()->parent());
        eng.tick(1.0f / 60);
    }
}

TEST_F(NewBlockCptTest, AMarkedObstacleWarnsOnceThenBreaksAndLosesTheLevel) {
    NewBlockCpt* b = place(2);
    ASSERT_TRUE(b);
    MessageLog log({msg::nl_scene_hit_x_target, msg::nl_UI_flash});
    b->shootMe(hitOn(b), false);
    EXPECT_FALSE(model().xTargetOver);
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_EQ(toasts()[0], GameText::getText("new_level_x_tip2"));
    ASSERT_TRUE(b->m_crack) << "the first hit cracks it";
    EXPECT_EQ(b->m_crack->parent(), b->thing) << "on the collider that was hit";
    const glm::vec3 toCrack = b->m_crack->transform().position() - b->thing->transform().position();
    EXPECT_NEAR(glm::length(toCrack), 0.1f, 1e-3f);
    EXPECT_LT(toCrack.z, 0.0f) << "towards the shooter";
    wait(1.1f);
    ASSERT_TRUE(b->canHit());

    // Taken before the shot, because the break destroys the obstacle and b must not be used after
    // that; the mount stays and shows the loss by having no child.
    GameObject* mount = b->gameObject().parent();
    b->shootMe(hitOn(b), false);
    // Losing comes in two steps: the shot itself sets xTargetOver, which ends the round at once,
    // and the message follows when the break has played.
    EXPECT_TRUE(model().xTargetOver);
    EXPECT_TRUE(model().isRoundOver()) << "no more shooting once it broke";
    EXPECT_EQ(b->m_crack, nullptr);
    ASSERT_TRUE(b->ani);
    EXPECT_TRUE(b->ani->activeSelf()) << "the break plays";
    EXPECT_EQ(log.count(msg::nl_scene_hit_x_target), 0) << "not before the break has played";
    wait(NewBlockCpt::kBreakAniTime + 0.05f);
    EXPECT_EQ(log.count(msg::nl_scene_hit_x_target), 1);
    EXPECT_EQ(mount->childCount(), 0) << "the broken obstacle is gone";
    EXPECT_EQ(log.count(msg::nl_UI_flash), 0);
}

TEST_F(NewBlockCptTest, InGuideModeAMarkedObstacleOnlyEverWarns) {
    NewBlockCpt* b = place(3);
    ASSERT_TRUE(b);
    b->setGuideMode();
    MessageLog log({msg::nl_scene_hit_x_target});
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(shootForTip(b), GameText::getText("new_level_x_tip")) << "hit " << i + 1;
        wait(1.1f);
    }
    // Outside guide mode the second hit breaks the obstacle. Here the count is still 1 after four
    // hits, so that step isn't reached.
    EXPECT_EQ(b->m_hitCount, 1);
    EXPECT_FALSE(model().xTargetOver);
    EXPECT_EQ(log.count(msg::nl_scene_hit_x_target), 0);
}

TEST_F(NewBlockCptTest, AFlashObstacleWhitesOutEveryHitAndTipsOnlyAtTheFirstMeeting) {
    NewBlockCpt* b = place(10);
    ASSERT_TRUE(b);
    ASSERT_TRUE(PlayerDataModel::_Instance().IsFirstFlashTarget());
    MessageLog log({msg::nl_UI_flash});
    b->shootMe(hitOn(b), false);
    wait(NewBlockCpt::kFlashBusy + 0.1f);
    b->shootMe(hitOn(b), false);
    EXPECT_EQ(log.count(msg::nl_UI_flash), 2);
    EXPECT_FALSE(PlayerDataModel::_Instance().IsFirstFlashTarget());
    // With -1 as the default, a 0 proves that the value was written and is not just absent.
    EXPECT_EQ(store->getInt(storekey::FIRST_flash, -1), 0) << "the meeting is stored";
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_EQ(toasts()[0], GameText::getText("new_level_flash_tip"));
}

TEST_F(NewBlockCptTest, ASmokeObstaclePuffsItsCloudForFiveSeconds) {
    NewBlockCpt* b = place(8);
    ASSERT_TRUE(b);
    GameObject* smoke = b->gameObject().Find(NewBlockCpt::kSmokeChild);
    ASSERT_TRUE(smoke) << "the smoke model has its cloud";
    EXPECT_FALSE(smoke->activeSelf());
    b->shootMe(hitOn(b), false);
    EXPECT_TRUE(smoke->activeSelf());
    wait(1.0f);
    // An active object alone doesn't prove that the cloud emits, so live particles are counted
    // after 1 s. The 4.1 s below bring the total to 5.1 s, just past the five.
    EXPECT_GT(smoke->GetComponent<engine::ParticleSystem>()->particleCount(), 5);
    EXPECT_FALSE(PlayerDataModel::_Instance().IsFirstSmokeTarget());
    wait(4.1f);
    EXPECT_FALSE(smoke->activeSelf());
    EXPECT_TRUE(b->canHit());
}

// A smoke obstacle whose model lost its cloud still ends its busy state.
TEST_F(NewBlockCptTest, ASmokeObstacleWithoutACloudIsShootableAgainAfterFiveSeconds) {
    NewBlockCpt* b = place(8);
    ASSERT_TRUE(b);
    // The end of the busy state must depend on time and not on the cloud, so the cloud is gone
    // before the shot is fired.
    GameObject::Destroy(b->gameObject().Find(NewBlockCpt::kSmokeChild));
    eng.tick(1.0f / 60);
    ASSERT_EQ(b->gameObject().Find(NewBlockCpt::kSmokeChild), nullptr);
    b->shootMe(hitOn(b), false);
    wait(4.9f);
    EXPECT_FALSE(b->canHit());
    wait(0.2f);
    EXPECT_TRUE(b->canHit());
}

TEST_F(NewBlockCptTest, TheSteelTipShowsWhileCountingAndTheTutorialEndsAfterFourCountedHits) {
    NewBlockCpt* b = place(1);
    ASSERT_TRUE(b);
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    ASSERT_TRUE(pd.IsFirstIronTarget());
    const std::string tip = GameText::getText("new_level_iron_tip");
    EXPECT_EQ(shootForTip(b), tip);
    EXPECT_FALSE(b->m_hitCountEnable) << "counting rests for 3 s after the tip";
    for (int i = 0; i < 5; ++i) {  // 1.5 s of hits: none counted, no tip
        wait(0.3f);
        EXPECT_EQ(shootForTip(b), "");
    }
    EXPECT_EQ(b->m_hitCount, 1);
    // Counted hits 2 and 3 tip again after each pause.
    for (int i = 0; i < 2; ++i) {
        wait(NewBlockCpt::kIronTipPause);
        EXPECT_EQ(shootForTip(b), tip);
    }
    EXPECT_TRUE(pd.IsFirstIronTarget());
    // The count so far is 3: one from the first shot, none from the five in the pause and two from
    // the loop.
    wait(NewBlockCpt::kIronTipPause);
    EXPECT_EQ(shootForTip(b), "") << "the fourth counted hit ends the tutorial quietly";
    EXPECT_EQ(b->m_hitCount, 4);
    EXPECT_FALSE(pd.IsFirstIronTarget());
    EXPECT_EQ(store->getInt(storekey::FIRST_ironTarget, -1), 0);
    // The pause is waited out again, so a missing tip means that the tutorial is over and not that
    // counting was resting.
    wait(NewBlockCpt::kIronTipPause);
    EXPECT_EQ(shootForTip(b), "") << "finished: no more tips";
    // Kind 5 never teaches.
    store->setInt(storekey::FIRST_ironTarget, 1);
    // The fourth hit cleared the flag. Storing 1 and reading it back makes the tutorial due again,
    // so the silence of kind 5 comes from the kind and not from a finished tutorial.
    pd.InitDataFromStorage();
    ASSERT_TRUE(pd.IsFirstIronTarget());
    NewBlockCpt* wall = place(5);
    EXPECT_EQ(shootForTip(wall), "");
}

TEST_F(NewBlockCptTest, ResetShowsABrokenObstacleWholeAgain) {
    NewBlockCpt* b = place(4);
    ASSERT_TRUE(b);
    // After its break the object is now switched off instead of destroyed, so b stays valid and
    // reSet() has something to restore.
    b->allowDestroy(false);
    b->shootMe(hitOn(b), false);
    wait(1.1f);
    b->shootMe(hitOn(b), false);
    wait(1.0f);
    ASSERT_FALSE(b->gameObject().destroyed()) << "kept: it may not be destroyed";
    EXPECT_FALSE(b->gameObject().activeSelf());
    b->reSet();
    EXPECT_TRUE(b->gameObject().activeSelf());
    EXPECT_TRUE(b->thing->activeSelf());
    EXPECT_FALSE(b->ani->activeSelf());
    EXPECT_EQ(b->m_hitCount, 0);
    EXPECT_TRUE(b->canHit());
    b->shootMe(hitOn(b), false);
    EXPECT_EQ(b->m_hitCount, 1) << "it warns again first";
    EXPECT_TRUE(b->m_crack);
}

TEST_F(NewBlockCptTest, AnObstacleOnLegsFoldsDownAndComesUpAtItsNewCell) {
    // The children drive the first checks: Leg makes hasLeg() true, tick becomes
    // mTransfromActionTick, and its z scale of 2 becomes mActionScaleZ.
    auto prefab = engine::Prefab::FromText(R"({"name": "legged", "transform": {"position": [0, 0, 0]},
        "components": [{"type": "NewBlockCpt", "m_blockType": 1, "m_blockHitType": 1}],
        "children": [{"name": "tick", "transform": {"position": [0, 0, 0], "scale": [1, 1, 2]}},
                     {"name": "thing", "transform": {"position": [0, 0, 0]}},
                     {"name": "Leg", "transform": {"position": [0, 0, 0]}}]})", "legged block");
    ASSERT_TRUE(prefab);
    GameObject* obj = prefab->Instantiate(nullptr);
    auto* b = obj->GetComponent<NewBlockCpt>();
    eng.tick(1.0f / 60);
    EXPECT_TRUE(b->hasLeg());
    EXPECT_EQ(b->mTransfromActionTick->name(), "tick");
    EXPECT_FLOAT_EQ(b->mActionScaleZ, 2.0f);
    EXPECT_FALSE(b->playHideAction(true)) << "not shown yet";
    b->playShowAction();
    EXPECT_FALSE(obj->activeSelf()) << "lying flat, hidden, until its delay";
    // At 0.55 s the rise is under way and at 1.15 s it is over; in between, the obstacle is active
    // but takes no bullet.
    wait(0.55f);
    EXPECT_TRUE(obj->activeSelf());
    EXPECT_TRUE(b->m_isShowing);
    EXPECT_FALSE(b->canHit()) << "not while popping up";
    wait(0.6f);
    EXPECT_FALSE(b->m_isShowing);
    EXPECT_NEAR(obj->transform().localEulerAngles().x, 0.0f, 0.5f);

    EXPECT_TRUE(b->playHideAction(true));
    // The new cell is given before the fold starts. The obstacle is at x 1.5 within 0.2 s, while
    // it is down, and stands upright there 1.4 s after the fold began.
    b->showBlockAfterAction(1.5f, 0, 0);
    EXPECT_TRUE(b->playHideAction(false));
    wait(0.2f);
    EXPECT_NEAR(obj->transform().localPosition().x, 1.5f, 1e-4f) << "moved while folded";
    wait(1.2f);
    EXPECT_TRUE(obj->activeSelf());
    EXPECT_NEAR(obj->transform().localEulerAngles().x, 0.0f, 0.5f);
    GameObject::Destroy(obj);
}

TEST_F(NewBlockCptTest, EveryObstacleModelHasItsPartsAndTheModelsDiffer) {
    std::set<std::string> looks;
    for (int kind = 1; kind <= NewTargetHelper::kBlockCount; ++kind) {
        SCOPED_TRACE("block_" + std::to_string(kind));
        const CBlockConfig* cfg = NewShootDefines::blockConfig.find(kind);
        ASSERT_TRUE(cfg);
        NewBlockCpt* b = place(kind);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->m_blockType, kind);
        EXPECT_EQ(b->m_blockHitType, cfg->type) << "the model agrees with the level data";
        ASSERT_TRUE(b->thing);
        EXPECT_TRUE(b->thing->GetComponent<engine::Collider>()) << "bullets can meet it";
        EXPECT_TRUE(b->mTransfromActionTick);
        EXPECT_EQ(b->ani != nullptr, cfg->type == 2) << "only the marked kinds break";
        EXPECT_EQ(b->gameObject().Find(NewBlockCpt::kSmokeChild) != nullptr, cfg->type == 4);
        EXPECT_EQ(b->m_high != nullptr, cfg->type == 2) << "only the marked kinds pulse";
        // The child names in order stand in for the shape, so two models with the same names but
        // different meshes would count as one look.
        std::string look;
        for (const auto& part : b->thing->children()) look += part->name() + ",";
        looks.insert(look);
    }
    EXPECT_GE(looks.size(), 12u) << "kinds of one family may share a shape, no more";
    EXPECT_EQ(NewTargetHelper::_Instance().getBlockByIdx(15), nullptr);
    EXPECT_EQ(NewTargetHelper::_Instance().getBlockByIdx(0), nullptr);
}

TEST_F(NewBlockCptTest, TheMotionHelperSetsAnIdleCarrierMovingOnce) {
    GameObject* c = GameObject::Create("helped");
    auto* carrier = c->AddComponent<CarrierUI>();
    carrier->carrierId = 6;  // a cross never stands
    carrier->emotionIdx = 1;
    carrier->emotionTime1 = 1000;
    carrier->emotionTime2 = 1200;
    GameObject::Create("carrier", c);
    auto* helper = c->AddComponent<BlockMotionHelper>();
    eng.tick(1.0f / 60);
    EXPECT_TRUE(carrier->getInitStatus());
    EXPECT_NE(carrier->emotionWay, 1);
    const glm::vec3 p0 = c->transform().localPosition();
    wait(0.5f);
    EXPECT_NE(c->transform().localPosition(), p0) << "it moves";
    const int way = carrier->emotionWay;
    helper->restart();
    EXPECT_EQ(carrier->emotionWay, way) << "a set-up carrier is left alone";
    // reset() clears the set-up state, so the same restart() that did nothing above now sets the
    // carrier up again.
    carrier->reset();
    helper->restart();
    EXPECT_TRUE(carrier->getInitStatus());
}

}  // namespace
