// Obstacles in play, as the player meets them: a flash lamp that whites the screen out,
// the level-20 caution, the marked obstacle's warning and the loss it brings with the
// revive offer. The player aims with the finger on the touch pad; the screenshots are kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Picture.h"
#include "engine/scene3d/BoxCollider.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Physics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/messages/MessageCenter.h"
#include "frame/messages/MsgHandler.h"
#include "frame/pages/ToastMessage.h"
#include "frame/pages/UIManager.h"
#include "frame/text/GameText.h"
#include "level/CarrierUI.h"
#include "level/NewBlockCpt.h"
#include "level/NewLevelMessages.h"
#include "level/NewLevelModel.h"
#include "level/NewShootLevelUI.h"
#include "level/NewTargetCpt.h"
#include "main/board/MainUI.h"
#include "player/PlayerDataModel.h"
#include "support/GameHarness.h"
#include "support/PixelChecks.h"
#include "support/ScreenBoxes.h"

using engine::GameObject;

namespace {

GameObject* find(const std::string& path) { return engine::SceneManager::get().Find(path); }
NewLevelModel& model() { return NewLevelModel::_Instance(); }
NewShootLevelUI* driver() {
    GameObject* o = find("NewShootLevelUI");
    return o ? o->GetComponent<NewShootLevelUI>() : nullptr;
}
engine::Camera* levelCamera() {
    GameObject* o = find("LevelCamera");
    return o ? o->GetComponent<engine::Camera>() : nullptr;
}

// Counts a message while alive.
struct Heard {
    explicit Heard(const char* name) : name_(name) {
        MessageCenter::_Instance().AddListener(name_, MsgHandler::slot(this, name_, [this](const KeyAndValue*) { ++count; }));
    }
    ~Heard() { MessageCenter::_Instance().RemoveListener(name_, MsgHandler::slot(this, name_, [](const KeyAndValue*) {})); }
    int count = 0;

private:
    std::string name_;
};

class Obstacles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h.started()) << h.error(); }

    void enter(int level, int gun = 1) {
        PlayerDataModel& pd = PlayerDataModel::_Instance();
        pd.setChallengeLevel(level);
        pd.setDoubleSeat(gun);
        ASSERT_TRUE(h.tap("BtnShootLevel")) << h.error();
        ASSERT_TRUE(engine::SceneManager::get().IsSceneLoaded(MainUI::kLevelScene));
        ASSERT_TRUE(h.wait(0.2f));
        ASSERT_NE(driver(), nullptr);
    }
    void waitForShooting(float limit = 5.0f) {
        for (float t = 0; t < limit; t += 0.1f) {
            if (!model().isPause && model().GameState() == NL_LEVEL_STATE::SHOOTING) return;
            ASSERT_TRUE(h.wait(0.1f));
        }
        FAIL() << "the round never started";
    }
    std::vector<NewBlockCpt*> blocks() {
        std::vector<NewBlockCpt*> out;
        if (GameObject* v = find("object1"))
            for (NewBlockCpt* b : v->GetComponentsInChildren<NewBlockCpt>())
                if (b->gameObject().activeInHierarchy()) out.push_back(b);
        return out;
    }
    // Waits (up to a few seconds) until nothing stands between the crosshair's way and the
    // obstacle: a ray from the camera through its middle meets it first.
    bool waitForClearShot(NewBlockCpt* b) {
        for (float t = 0; t < 6.0f; t += 0.1f) {
            const glm::vec3 p = middleOf(b);
            engine::Camera* cam = levelCamera();
            const engine::Ray ray = cam->ScreenPointToRay(glm::vec2(cam->WorldToScreenPoint(p)));
            engine::RaycastHit hit;
            if (engine::Physics::Raycast(ray, hit, 100.0f) && hit.gameObject == b->thing) return true;
            if (!h.wait(0.1f)) return false;
        }
        return false;
    }
    // The middle of the obstacle's collider (its foot and a usual height once it broke).
    static glm::vec3 middleOf(NewBlockCpt* b) {
        if (!b->thing) return b->transform().TransformPoint(glm::vec3(0, 0.5f, 0));
        auto* box = b->thing->GetComponent<engine::BoxCollider>();
        const glm::vec3 c = box ? box->center : glm::vec3(0, 0.5f, 0);
        return b->thing->transform().TransformPoint(c);
    }
    // Puts the finger down and drags until the crosshair rests on the point (the finger
    // moves half as far as the crosshair), holding it there; the script lines run through
    // the game's script player. Returns whether the crosshair got there.
    bool aimAt(const std::function<glm::vec3()>& point) {
        float fx = 400, fy = 800;
        if (!h.run("press 400,800\nmove 390,800")) return false;
        fx = 390;
        for (int i = 0; i < 5; ++i) {
            const glm::vec2 want(levelCamera()->WorldToScreenPoint(point()));
            const glm::vec2 d = want - driver()->aimScreenPoint();
            if (glm::length(d) < 8.0f) return true;
            fx += d.x / 2.0f;
            fy -= d.y / 2.0f;
            if (!h.run("move " + std::to_string(int(std::lround(fx))) + "," + std::to_string(int(std::lround(fy))) +
                       (i == 0 ? " 0.25" : " 0.05")))
                return false;
        }
        const glm::vec2 want(levelCamera()->WorldToScreenPoint(point()));
        return glm::length(want - driver()->aimScreenPoint()) < 12.0f;
    }
    static bool mostlyWhite(const engine::Picture& p) {
        int white = 0, n = 0;
        for (int y = 300; y < 1000; y += 25)
            for (int x = 40; x < 680; x += 25, ++n) {
                const engine::Color c = p.pixel(x, y);
                white += c.r > 0.93f && c.g > 0.93f && c.b > 0.82f;  // the flash is a warm white
            }
        return white > n * 3 / 4;  // a toast may sit on it
    }
    std::vector<std::string> toastTexts() {
        std::vector<std::string> out;
        if (GameObject* c = find("LevelCanvas"))
            for (ToastMessage* t : c->GetComponentsInChildren<ToastMessage>())
                if (t->txtChat) out.push_back(t->txtChat->text());
        return out;
    }

    testsupport::GameHarness h;
};

TEST_F(Obstacles, AtLevelFourAHitFlashLampWhitesTheScreenOut) {
    enter(4);
    waitForShooting();
    // Level 4 has one obstacle in a round, a flash lamp or a smoke pair; play the round
    // again until a lamp stands where the crosshair can reach it.
    NewBlockCpt* lamp = nullptr;
    for (int attempt = 0; attempt < 12 && !lamp; ++attempt) {
        ASSERT_TRUE(h.wait(1.0f));  // carriers that appear late are in
        for (NewBlockCpt* b : blocks())
            if (b->m_blockHitType == 3) lamp = b;
        if (lamp) break;
        ASSERT_TRUE(h.tap("Pause")) << h.error();
        ASSERT_TRUE(h.wait(0.6f));
        ASSERT_TRUE(h.tap("PausePage/Panel/Group2/btnRestart")) << h.error();
        waitForShooting();
    }
    ASSERT_TRUE(lamp) << "no flash lamp in twelve tries of round 1";
    EXPECT_EQ(lamp->mCamera, levelCamera()) << "placed obstacles know the level camera";
    h.screenshot("obstacles-level4-lamp");
    ASSERT_FALSE(mostlyWhite(h.picture()));
    Heard flash(NewLevelMessages::nl_UI_flash);
    const int clip = model().bulletClip;
    ASSERT_TRUE(waitForClearShot(lamp));
    ASSERT_TRUE(aimAt([&] { return middleOf(lamp); })) << "the crosshair reaches the lamp";
    ASSERT_TRUE(h.wait(0.4f));
    ASSERT_TRUE(h.run("release"));
    EXPECT_GE(flash.count, 1);
    EXPECT_LT(model().bulletClip, clip) << "the shot spent a bullet";
    EXPECT_GE(model().hitBlockNumOfRound, 1);
    EXPECT_FALSE(lamp->canHit()) << "busy while the screen is white";
    EXPECT_FALSE(PlayerDataModel::_Instance().IsFirstFlashTarget()) << "met once";
    const std::vector<std::string> tips = toastTexts();
    EXPECT_NE(std::find(tips.begin(), tips.end(), GameText::getText("new_level_flash_tip")), tips.end());
    ASSERT_TRUE(h.wait(0.4f));
    EXPECT_TRUE(mostlyWhite(h.picture())) << "the white-out covers the screen";
    h.screenshot("obstacles-level4-whiteout");
    ASSERT_TRUE(h.wait(3.6f));
    EXPECT_FALSE(mostlyWhite(h.picture())) << "and fades";
    h.screenshot("obstacles-level4-after");
    EXPECT_EQ(model().GameState(), NL_LEVEL_STATE::SHOOTING) << "a flash costs nothing but sight";
}

TEST_F(Obstacles, AtLevelFourASmokePairPuffsACloudThatThins) {
    enter(4);
    waitForShooting();
    NewBlockCpt* smoke = nullptr;
    for (int attempt = 0; attempt < 12 && !smoke; ++attempt) {
        ASSERT_TRUE(h.wait(1.0f));
        for (NewBlockCpt* b : blocks())
            if (b->m_blockHitType == 4) smoke = b;
        if (smoke) break;
        ASSERT_TRUE(h.tap("Pause")) << h.error();
        ASSERT_TRUE(h.wait(0.6f));
        ASSERT_TRUE(h.tap("PausePage/Panel/Group2/btnRestart")) << h.error();
        waitForShooting();
    }
    ASSERT_TRUE(smoke) << "no smoke pair in twelve tries of round 1";
    GameObject* cloud = smoke->gameObject().Find(NewBlockCpt::kSmokeChild);
    ASSERT_TRUE(cloud);
    ASSERT_TRUE(waitForClearShot(smoke));
    ASSERT_TRUE(aimAt([&] { return middleOf(smoke); }));
    ASSERT_TRUE(h.wait(0.3f));
    ASSERT_TRUE(h.run("release"));
    EXPECT_TRUE(cloud->activeInHierarchy());
    EXPECT_FALSE(smoke->canHit());
    EXPECT_FALSE(PlayerDataModel::_Instance().IsFirstSmokeTarget());
    ASSERT_TRUE(h.wait(1.2f));
    h.screenshot("obstacles-level4-smoke");
    ASSERT_TRUE(h.wait(4.0f));
    EXPECT_FALSE(cloud->activeInHierarchy()) << "the cloud is gone after its five seconds";
    EXPECT_TRUE(smoke->canHit());
    EXPECT_EQ(model().GameState(), NL_LEVEL_STATE::SHOOTING);
}

// A shotgun's pellets all meet a broad lamp: the first takes it (one bullet, one flash),
// the others find it busy and do nothing.
TEST_F(Obstacles, AShotgunTriggerOnALampSpendsOneBulletAndFlashesOnce) {
    enter(4, 5);  // gun 5 is a shotgun
    waitForShooting();
    NewShootLevelUI* d = driver();
    auto* cam = levelCamera();
    const engine::Ray ray = cam->ScreenPointToRay(d->aimScreenPoint());
    GameObject* lamp = GameObject::Create("wideLamp", find("object1/round"));
    lamp->transform().setPosition(ray.origin + ray.direction * 6.0f);
    GameObject* thing = GameObject::Create("thing", lamp);
    thing->AddComponent<engine::BoxCollider>()->size = glm::vec3(4, 4, 0.2f);
    auto* b = lamp->AddComponent<NewBlockCpt>();
    b->m_blockType = 9;
    b->m_blockHitType = 3;
    ASSERT_TRUE(h.wait(0.05f));
    ASSERT_TRUE(b->canHit());
    Heard flash(NewLevelMessages::nl_UI_flash);
    const int clip = model().bulletClip;
    const int blockHits = model().hitBlockNumOfRound;
    ASSERT_TRUE(h.run("press 360,640\nwait 0.05\nrelease"));
    EXPECT_EQ(model().bulletClip, clip - 1) << "one trigger, one bullet";
    EXPECT_EQ(model().hitBlockNumOfRound - blockHits, 1) << "the busy lamp takes no more pellets";
    EXPECT_EQ(flash.count, 1);
    EXPECT_FALSE(b->canHit());
}

TEST_F(Obstacles, AtLevelTwentyTheCautionRunsAndTheMarkedObstacleFirstOnlyWarns) {
    ASSERT_TRUE(PlayerDataModel::_Instance().IsFirstXTarget());
    enter(20);
    waitForShooting();
    ASSERT_TRUE(h.wait(0.8f));
    GameObject* caution = find("cautionXTarget");
    ASSERT_TRUE(caution);
    EXPECT_TRUE(caution->activeInHierarchy()) << "the caution runs at the first meeting";
    EXPECT_TRUE(driver()->m_isXTargetGuide);
    h.screenshot("obstacles-level20-caution");
    {
        // The 3-second count is a round dial about its number: the corners of the dial's
        // square keep the panel's colour while its arc is still most of the way round.
        const engine::Picture pic = h.picture();
        const testsupport::ScreenBox dial = testsupport::screenBox(caution->Find("circle"));
        const testsupport::ScreenBox number = testsupport::screenBox(caution->Find("cd/num"));
        EXPECT_NEAR(dial.cx(), number.cx(), 1.0f);
        EXPECT_NEAR(dial.cy(), number.cy(), 1.0f);
        const engine::Color yellow = engine::Color::fromHex("#ffd23f").value();
        const float c = dial.width() * 0.14f;
        for (const testsupport::ScreenBox& corner :
             {testsupport::ScreenBox{dial.x0, dial.y0, dial.x0 + c, dial.y0 + c},
              testsupport::ScreenBox{dial.x1 - c, dial.y0, dial.x1, dial.y0 + c},
              testsupport::ScreenBox{dial.x0, dial.y1 - c, dial.x0 + c, dial.y1},
              testsupport::ScreenBox{dial.x1 - c, dial.y1 - c, dial.x1, dial.y1}})
            EXPECT_LT(testsupport::shareOfColour(pic, corner, yellow, 40), 0.02f) << corner << " of " << dial;
        // The arc itself: bright at the top, where it starts, and on the right, already swept.
        const testsupport::ScreenBox top{dial.cx() - 4, dial.y0 + 3, dial.cx() + 4, dial.y0 + 14};
        const testsupport::ScreenBox right{dial.x1 - 14, dial.cy() - 4, dial.x1 - 3, dial.cy() + 4};
        EXPECT_GT(testsupport::shareOfColour(pic, top, yellow, 40), 0.3f) << top;
        EXPECT_GT(testsupport::shareOfColour(pic, right, yellow, 40), 0.3f) << right;
    }
    // Nothing fires while the caution is up.
    ASSERT_TRUE(h.run("press 400,800\nmove 300,700 0.3\nwait 0.3\nrelease"));
    EXPECT_EQ(model().hitTargetNumOfRound + model().hitBlockNumOfRound, 0);
    ASSERT_TRUE(h.wait(3.5f));
    EXPECT_FALSE(caution->activeInHierarchy());

    GameObject* x = find("x_target_1");
    ASSERT_TRUE(x);
    ASSERT_TRUE(x->activeInHierarchy()) << "the scene's marked obstacle stands in level 20";
    auto* sign = x->GetComponent<NewBlockCpt>();
    ASSERT_TRUE(waitForClearShot(sign));
    ASSERT_TRUE(aimAt([&] { return middleOf(sign); })) << "the crosshair reaches the sign";
    ASSERT_TRUE(h.wait(0.4f));
    ASSERT_TRUE(h.run("release"));
    EXPECT_EQ(sign->m_hitCount, 1);
    EXPECT_TRUE(sign->m_crack) << "cracked";
    EXPECT_FALSE(model().xTargetOver) << "the first hit only warns";
    const std::vector<std::string> tips = toastTexts();
    EXPECT_NE(std::find(tips.begin(), tips.end(), GameText::getText("new_level_x_tip2")), tips.end());
    h.screenshot("obstacles-level20-warning");
    EXPECT_EQ(model().GameState(), NL_LEVEL_STATE::SHOOTING);

    // During the first meeting a second hit starts the level over instead of failing it.
    ASSERT_TRUE(h.wait(1.2f));
    ASSERT_TRUE(waitForClearShot(sign));
    ASSERT_TRUE(aimAt([&] { return middleOf(sign); }));
    ASSERT_TRUE(h.wait(0.3f));
    ASSERT_TRUE(h.run("release"));
    ASSERT_TRUE(h.wait(1.0f));
    EXPECT_FALSE(UIManager::_Instance().isOpen("NewLevelRevivePage"));
    EXPECT_EQ(model().roundIdx, 1);
    EXPECT_FALSE(model().xTargetOver);
    EXPECT_NE(model().GameState(), NL_LEVEL_STATE::OVER);
    GameObject* again = find("x_target_1");
    ASSERT_TRUE(again && again->activeInHierarchy()) << "round 1 again with its sign whole";
    EXPECT_EQ(again->GetComponent<NewBlockCpt>()->m_hitCount, 0);
}

TEST_F(Obstacles, AtLevelTwentyASecondHitOnTheMarkedObstacleLosesTheLevelWithItsRevive) {
    // A player who has met marked obstacles before: no caution this time.
    PlayerDataModel::_Instance().setFinishFirstXTarget();
    enter(20);
    waitForShooting();
    ASSERT_TRUE(h.wait(0.5f));
    GameObject* caution = find("cautionXTarget");
    EXPECT_TRUE(!caution || !caution->activeInHierarchy());
    GameObject* x = find("x_target_1");
    ASSERT_TRUE(x && x->activeInHierarchy());
    auto* sign = x->GetComponent<NewBlockCpt>();
    ASSERT_TRUE(sign && sign->thing) << x->path();
    const int timeBefore = model().time;
    ASSERT_TRUE(waitForClearShot(sign));
    ASSERT_TRUE(aimAt([&] { return middleOf(sign); }));
    ASSERT_TRUE(h.wait(0.3f));
    ASSERT_TRUE(h.run("release"));
    ASSERT_EQ(sign->m_hitCount, 1);
    EXPECT_FALSE(model().xTargetOver);
    EXPECT_FALSE(model().inTouch) << "the finger is up";
    ASSERT_TRUE(h.wait(1.2f));
    ASSERT_EQ(sign->m_hitCount, 1) << "nothing fires with the finger up";
    Heard lost(NewLevelMessages::nl_scene_hit_x_target);
    ASSERT_TRUE(waitForClearShot(sign));
    ASSERT_TRUE(aimAt([&] { return middleOf(sign); }));
    ASSERT_TRUE(h.wait(0.2f));
    ASSERT_TRUE(h.run("release"));
    EXPECT_TRUE(model().xTargetOver);
    h.screenshot("obstacles-level20-break");
    ASSERT_TRUE(h.wait(1.0f));
    EXPECT_EQ(lost.count, 1);
    EXPECT_EQ(model().GameState(), NL_LEVEL_STATE::X_REVIVE);
    EXPECT_EQ(model().dieType, 1);
    ASSERT_TRUE(UIManager::_Instance().isOpen("NewLevelRevivePage"));
    // The must-not-hit offer: its tip and title picture, no extra seconds.
    GameObject* page = find("NewLevelRevivePage");
    ASSERT_TRUE(page);
    bool tipShown = false;
    for (engine::Text* t : page->GetComponentsInChildren<engine::Text>())
        tipShown |= t->text() == GameText::getText("RevivePage_x_tip");
    EXPECT_TRUE(tipShown);
    EXPECT_LE(model().time, timeBefore);
    h.screenshot("obstacles-level20-revive");
    // Giving up ends the level as lost.
    ASSERT_TRUE(h.tap("btnClose")) << h.error();
    ASSERT_TRUE(h.wait(1.0f));
    EXPECT_EQ(model().GameState(), NL_LEVEL_STATE::OVER);
    EXPECT_TRUE(UIManager::_Instance().isOpen("NewLevelResultPage"));
}

}  // namespace
