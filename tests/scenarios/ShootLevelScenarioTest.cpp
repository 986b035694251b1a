#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "config/GameConfigMnger.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AnalyticsProvider.h"
#include "engine/render/Picture.h"
#include "engine/scene3d/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/LogCapture.h"
#include "frame/messages/MessageCenter.h"
#include "frame/messages/MsgHandler.h"
#include "frame/pages/UIManager.h"
#include "frame/sound/MediaManager.h"
#include "level/CameraEmotion.h"
#include "level/Health.h"
#include "level/NewAimUI.h"
#include "level/NewTargetCpt.h"
#include "engine/scene3d/BoxCollider.h"
#include "engine/scene3d/Collider.h"
#include "engine/scene3d/Physics.h"
#include "level/NewLevelModel.h"
#include "level/NewShootLevelReloadingUI.h"
#include "level/NewShootLevelUI.h"
#include "main/board/MainUI.h"
#include "player/PlayerDataModel.h"
#include "config/WeaponModel.h"
#include "config/TableManager.h"
#include "services/ZorvStatistics.h"
#include "support/GameHarness.h"
#include "support/PixelChecks.h"
#include "support/ScreenBoxes.h"

using engine::GameObject;

namespace {

struct MissionEvents : engine::AnalyticsProvider {
    std::vector<std::string> lines;
    void logEvent(const std::string& name, const Properties& p) override {
        if (name.rfind("mission", 0) == 0) lines.push_back(name + " " + p.dump());
    }
    void setUserProperty(const std::string&, const Properties&) override {}
    void setUserPropertyOnce(const std::string&, const Properties&) override {}
    void addUserProperty(const std::string&, double) override {}
    bool has(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

GameObject* find(const std::string& path) { return engine::SceneManager::get().Find(path); }
bool levelLoaded() { return engine::SceneManager::get().IsSceneLoaded(MainUI::kLevelScene); }
NewLevelModel& model() { return NewLevelModel::_Instance(); }
NewShootLevelUI* driver() {
    GameObject* o = find("NewShootLevelUI");
    return o ? o->GetComponent<NewShootLevelUI>() : nullptr;
}
std::string textOf(const std::string& path) {
    GameObject* o = find(path);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<none>";
}
// The level's messages still heard by someone.
int levelListeners() {
    int n = 0;
    for (const char* m : {"nl_round_change_done", "nl_game_level_over", "nl_clip", "nl_refill", "nl_level_timing", "UI_pause_exit"})
        n += MessageCenter::_Instance().listenerCount(m);
    return n;
}

class ShootLevel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.started()) << h.error();
        events = std::make_shared<MissionEvents>();
        ZorvStatistics::setProvider(events);
        baseListeners = MessageCenter::_Instance().listenerCount("nl_level_timing");
    }
    void TearDown() override { ZorvStatistics::setProvider(nullptr); }

    // Into the level at a challenge level with a gun on the double seat.
    void enter(int level, int gun = 1) {
        PlayerDataModel& pd = PlayerDataModel::_Instance();
        pd.setChallengeLevel(level);
        pd.setDoubleSeat(gun);
        ASSERT_TRUE(h.tap("BtnShootLevel")) << h.error();
        ASSERT_TRUE(levelLoaded());
        ASSERT_TRUE(h.wait(0.2f));
        ASSERT_NE(driver(), nullptr);
    }
    // Waits until the camera has reached the round and the round is being played.
    void waitForRound(int n, float limit = 4.0f) {
        for (float t = 0; t < limit; t += 0.1f) {
            if (model().roundIdx == n && !model().isPause && model().GameState() == NL_LEVEL_STATE::SHOOTING) return;
            ASSERT_TRUE(h.wait(0.1f));
        }
        FAIL() << "round " << n << " never started (round " << model().roundIdx << ")";
    }
    glm::vec2 aimAnchored() { return find("Aim")->rectTransform()->anchoredPosition(); }

    testsupport::GameHarness h;
    std::shared_ptr<MissionEvents> events;
    int baseListeners = 0;
};

TEST_F(ShootLevel, ChallengeShowsTheThreeDRoundWithItsDisplayOverADeadBoard) {
    const engine::Picture board = h.picture();
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    pd.setDoubleSeat(1);
    ASSERT_TRUE(h.tap("BtnShootLevel")) << h.error();
    ASSERT_TRUE(levelLoaded());
    waitForRound(1);
    ASSERT_TRUE(h.wait(3.0f));  // past the round banner
    const std::string shot = h.screenshot("level-round1");
    const engine::Picture level = h.picture();
    // The middle of the screen is the gallery now, not the board.
    int differing = 0, samples = 0;
    for (int y = 300; y < 1000; y += 20)
        for (int x = 20; x < 700; x += 20, ++samples)
            differing += !testsupport::near(board.pixel(x, y), level.pixel(x, y), 12);
    EXPECT_GT(differing, samples * 8 / 10) << shot;
    // The display: level title, clip counter, a crosshair in the middle.
    EXPECT_EQ(textOf("txtLevel"), "LEVEL 1");
    EXPECT_NE(textOf("txtClip").find("/ "), std::string::npos);
    GameObject* aim = find("Aim");
    ASSERT_NE(aim, nullptr);
    EXPECT_TRUE(aim->activeInHierarchy());
    EXPECT_TRUE(find("nl_Aim_gun") && find("nl_Aim_gun")->activeInHierarchy());
    // A tap where the buy button lies under the level buys nothing.
    const auto moneyBefore = pd.MoneyChange(engine::BigInteger(0));
    ASSERT_TRUE(h.run("tap 360,1180"));
    ASSERT_TRUE(h.wait(0.3f));
    EXPECT_GE(pd.MoneyChange(engine::BigInteger(0)), moneyBefore) << "no gun was bought";
    EXPECT_TRUE(events->has("missionstart {\"Level\":1,\"gunid\":1}")) << (events->lines.empty() ? "" : events->lines[0]);
}

TEST_F(ShootLevel, ATenPixelDragMovesTheCrosshairByTheDragFactor) {
    enter(1);
    waitForRound(1);
    PlayerDataModel::_Instance().setIsOptimizeTouch(false);
    ASSERT_TRUE(h.run("press 300,700\nwait 0.05\nmove 314,700\nwait 0.05"));  // past the drag threshold
    const glm::vec2 before = aimAnchored();
    ASSERT_TRUE(h.run("move 324,700\nwait 0.05\nmove 324,690\nwait 0.05"));
    const glm::vec2 after = aimAnchored();
    EXPECT_NEAR(after.x - before.x, 20.0f, 0.01f);
    EXPECT_NEAR(after.y - before.y, 20.0f, 0.01f) << "y up: dragging up moves the crosshair up";
    // With the touch setting on, a slow finger moves it by 1.5, a fast one by up to 1.85.
    PlayerDataModel::_Instance().setIsOptimizeTouch(true);
    const glm::vec2 b2 = aimAnchored();
    ASSERT_TRUE(h.run("move 334,690\nwait 0.05"));
    const float moved = aimAnchored().x - b2.x;
    EXPECT_GE(moved, 15.0f - 0.01f);
    EXPECT_LE(moved, 18.5f + 0.01f);
    // Far past the edge: it stops on the pad's edge.
    ASSERT_TRUE(h.run("move 700,690\nwait 0.05\nmove 20,690\nwait 0.05\nmove 700,690\nwait 0.05\nrelease"));
    EXPECT_FLOAT_EQ(aimAnchored().x, 360.0f);
    EXPECT_FALSE(model().inTouch);
}

TEST_F(ShootLevel, CrosshairIsRedOnlyWhileFiringIsEnabled) {
    enter(1);
    waitForRound(1);
    auto* aim = find("nl_Aim_gun")->GetComponent<NewAimUI>();
    aim->setShootEnable(true);
    EXPECT_TRUE(aim->shootEnabled());
    aim->setShootEnable(false);
    EXPECT_FALSE(aim->shootEnabled());
    // Over empty scenery holding the finger never fires and keeps it white.
    ASSERT_TRUE(h.run("press 360,640\nwait 0.1\nmove 700,400\nwait 0.1\nmove 700,200\nwait 1"));
    EXPECT_FALSE(aim->shootEnabled());
    EXPECT_EQ(model().hitTargetNumOfRound, 0);
    ASSERT_TRUE(h.run("release"));
}

TEST_F(ShootLevel, RoundsFollowWithCameraMovesUntilTheLevelIsWon) {
    enter(1);
    auto* cam = find("LevelCamera")->GetComponent<CameraEmotion>();
    const int rounds = GameConfigMnger::getRoundNumByLevel(1);
    std::vector<float> camX;
    for (int r = 1; r <= rounds; ++r) {
        waitForRound(r);
        EXPECT_EQ(cam->roundIdx, r);
        camX.push_back(find("LevelCamera")->transform().position().x);
        EXPECT_EQ(model().roundIdx, r);
        // Clear the round as its last kill would.
        model().setScore(model().targetScore);
        MessageCenter::_Instance().SendMsg("nl_check_round_over");
        ASSERT_TRUE(h.wait(0.1f));
    }
    for (size_t i = 1; i < camX.size(); ++i) EXPECT_GT(camX[i], camX[i - 1] + 10) << "the camera walks to round " << i + 1;
    EXPECT_TRUE(events->has("missionfinish {\"Level\":1,\"type\":\"suc\"}"));
    // The result page ends the visit.
    ASSERT_TRUE(h.wait(1.0f));
    EXPECT_TRUE(UIManager::_Instance().isOpen("NewLevelResultPage"));
    EXPECT_TRUE(levelLoaded());
}

TEST_F(ShootLevel, TimeoutOffersTheReviveAndGivingUpEndsTheLevelAsLost) {
    enter(4);
    waitForRound(1);
    EXPECT_TRUE(find("TimeView") && find("TimeView")->activeInHierarchy());
    model().setTime(3);
    ASSERT_TRUE(h.wait(1.05f));
    EXPECT_EQ(textOf("txtTime"), "2");
    ASSERT_TRUE(h.wait(2.0f));
    EXPECT_EQ(model().GameState(), NL_LEVEL_STATE::REVIVE);
    EXPECT_TRUE(UIManager::_Instance().isOpen("NewLevelRevivePage"));
    EXPECT_FALSE(events->has("missionfinish")) << "the revive is still offered";
    ASSERT_TRUE(h.tap("btnClose")) << h.error();
    EXPECT_TRUE(events->has("missionfinish"));
    EXPECT_TRUE(events->has("\"failtype\":\"timeout\""));
    ASSERT_TRUE(h.wait(1.0f));
    EXPECT_TRUE(UIManager::_Instance().isOpen("NewLevelResultPage"));
}

// Level 1 never fails a new player: should it reach a fourth round (a raised round
// count), time running out there starts the round's score and clip afresh and closes the
// round instead of offering a revive.
TEST_F(ShootLevel, LevelOneRoundFourTimeoutRestartsInsteadOfFailing) {
    enter(1);
    waitForRound(1);
    NewLevelModel& m = model();
    m.roundIdx = 4;
    ASSERT_TRUE(m.isNowRoundHasCountDown()) << "round 4 of level 1 counts down";
    m.setScore(0);
    m.setBulletClip(1);
    m.setTime(1);
    int roundsDone = 0, revives = 0;
    const std::string done = "nl_game_level_roundDone", revive = "nl_game_level_try_revive";
    MessageCenter& mc = MessageCenter::_Instance();
    mc.AddListener(done, MsgHandler::slot(this, done, [&](const KeyAndValue*) { ++roundsDone; }));
    mc.AddListener(revive, MsgHandler::slot(this, revive, [&](const KeyAndValue*) { ++revives; }));
    driver()->startRoundTime();
    ASSERT_TRUE(h.wait(1.1f));
    mc.RemoveListener(done, MsgHandler::slot(this, done, [](const KeyAndValue*) {}));
    mc.RemoveListener(revive, MsgHandler::slot(this, revive, [](const KeyAndValue*) {}));
    EXPECT_EQ(m.bulletClip, TableManager::GetWeaponV2(1)->bulletCount) << "the clip is full again";
    EXPECT_EQ(m.score, 0);
    EXPECT_EQ(roundsDone, 1) << "the round is closed";
    EXPECT_EQ(revives, 0) << "no revive offer in level 1";
}

// The round's score made without the kill marked last reporting (its target left some
// other way): when the clock runs out the round is over, not frozen at zero.
TEST_F(ShootLevel, AScoreMadeWithoutTheLastKillReportEndsTheRoundWhenTheClockRunsOut) {
    enter(4);
    waitForRound(1);
    model().setScore(model().targetScore);
    model().setTime(1);
    ASSERT_TRUE(h.wait(1.5f));
    EXPECT_EQ(model().roundIdx, 2) << "the round did not stand still at zero";
    EXPECT_FALSE(UIManager::_Instance().isOpen("NewLevelRevivePage")) << "a made score is not a failure";
}

TEST_F(ShootLevel, PauseStopsTheClockAndExitLeavesNothingOfTheLevelBehind) {
    enter(5);
    waitForRound(1);
    const int t0 = model().time;
    ASSERT_TRUE(find("Pause") && find("Pause")->activeInHierarchy()) << "level 5 can be paused";
    ASSERT_TRUE(h.tap("Pause")) << h.error();
    ASSERT_TRUE(h.wait(0.6f));
    EXPECT_TRUE(model().isPause) << find("Pause")->path();
    EXPECT_TRUE(UIManager::_Instance().isOpen("PausePage"));
    ASSERT_TRUE(h.run("tap 30,640"));  // beside the panel: nothing
    ASSERT_TRUE(h.wait(2.0f));
    EXPECT_EQ(model().time, t0) << "the countdown stands while paused";
    h.screenshot("level-paused");
    // A loop of the level still sounding when the player leaves (the camera's walk).
    MediaManager* media = MediaManager::_Instance();
    ASSERT_NE(media, nullptr);
    const std::string walk = MediaManager::clipName(RES_SOUND_TYPE::NL_WALK);
    MediaManager::PlaySound(RES_SOUND_TYPE::NL_WALK, true);
    ASSERT_GT(media->playingCount(walk), 0) << "the walk loop could not be started";
    ASSERT_TRUE(h.tap("PausePage/Panel/Group2/btnExit")) << h.error();
    ASSERT_TRUE(h.wait(1.0f));
    EXPECT_FALSE(levelLoaded());
    EXPECT_EQ(media->playingCount(walk), 0) << "the level's loop followed the player back";
    EXPECT_EQ(find("LevelCanvas"), nullptr);
    EXPECT_EQ(find("LevelCamera"), nullptr);
    EXPECT_EQ(MessageCenter::_Instance().listenerCount("nl_level_timing"), baseListeners);
    EXPECT_EQ(levelListeners(), MessageCenter::_Instance().listenerCount("UI_pause_exit"))
        << "only the range may still answer the pause page";
    EXPECT_FALSE(model().isPause);
    h.screenshot("level-exited");
    // The board is live again: buying works.
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    const auto before = pd.MoneyChange(engine::BigInteger(0));
    ASSERT_TRUE(h.tap("Buy_Button")) << h.error();
    ASSERT_TRUE(h.wait(0.3f));
    EXPECT_LT(pd.MoneyChange(engine::BigInteger(0)), before);
}

TEST_F(ShootLevel, EmptyClipReloadsOnceAndAFullClipSaysSo) {
    enter(2);
    waitForRound(1);
    const WeaponModel* gun = TableManager::GetWeaponV2(1);
    ASSERT_NE(gun, nullptr);
    auto* reload = find("ReloadDisplay")->GetComponent<NewShootLevelReloadingUI>();
    // Full: the button only says so.
    ASSERT_TRUE(h.tap("Reload")) << h.error();
    EXPECT_FALSE(reload->isReloading());
    // The last bullet goes: the reload starts at once and hides the crosshair.
    model().setBulletClip(0);
    EXPECT_TRUE(reload->isReloading());
    EXPECT_TRUE(driver()->refilling);
    ASSERT_TRUE(h.wait(0.05f));
    EXPECT_FALSE(find("Aim") && find("Aim")->activeInHierarchy());
    ASSERT_TRUE(h.wait(gun->reloadTime * 0.5f));
    // A second request half-way does not start the bar again.
    ASSERT_TRUE(h.tap("Reload")) << h.error();
    ASSERT_TRUE(h.wait(gun->reloadTime * 0.5f + 0.1f));
    EXPECT_FALSE(reload->isReloading());
    EXPECT_FALSE(driver()->refilling);
    EXPECT_EQ(model().bulletClip, gun->bulletCount);
    EXPECT_EQ(textOf("txtClip"), "<color=#ffffff>" + std::to_string(gun->bulletCount) + "</color> / " + std::to_string(gun->bulletCount));
    EXPECT_TRUE(find("Aim")->activeInHierarchy());
}

TEST_F(ShootLevel, AShotgunTriggerSpendsOneBulletHoweverManyPelletsHit) {
    enter(2, 5);  // gun 5 is a shotgun
    waitForRound(1);
    const WeaponModel* gun = TableManager::GetWeaponV2(5);
    ASSERT_TRUE(gun && gun->isShotGun());
    const int pellets = gun->getShootBullentNum();
    ASSERT_GT(pellets, 1);
    // A broad, tough board right behind the crosshair takes every pellet.
    NewShootLevelUI* d = driver();
    auto* cam = find("LevelCamera")->GetComponent<engine::Camera>();
    const engine::Ray ray = cam->ScreenPointToRay(d->aimScreenPoint());
    GameObject* board = GameObject::Create("board", find("object1/round"));
    board->transform().setPosition(ray.origin + ray.direction * 6.0f);
    board->AddComponent<engine::BoxCollider>()->size = glm::vec3(4, 4, 0.2f);
    auto* hp = board->AddComponent<Health>();
    hp->maxHealth = hp->currentHealth = 100000;
    board->AddComponent<NewTargetCpt>()->health = hp;
    ASSERT_TRUE(h.wait(0.05f));
    const int clip = model().bulletClip;
    const int hitsBefore = model().hitTargetNumOfRound;
    ASSERT_TRUE(h.run("press 360,640\nwait 0.05\nrelease"));
    EXPECT_EQ(model().bulletClip, clip - 1) << "one trigger, one bullet";
    EXPECT_EQ(model().hitTargetNumOfRound - hitsBefore, pellets) << "each pellet hit and counted";
    EXPECT_LT(hp->currentHealth, 100000 - (pellets - 1) * gun->bullentPower) << "each pellet dealt its damage";
    // Holes on the board, one per pellet.
    int holes = 0;
    for (const auto& c : board->children()) holes += c->name().find("BulletHole") != std::string::npos;
    EXPECT_EQ(holes, pellets);
}

// A real target of the round, close up in front of the gun: every pellet of the spread
// lands on it, each counted once with its own hole and damage, for one bullet.
TEST_F(ShootLevel, ShotgunPelletsAllLandOnARealTargetAtCloseRange) {
    enter(2, 5);  // gun 5 is a shotgun
    waitForRound(1);
    ASSERT_TRUE(h.wait(1.0f));  // the round's targets have popped up
    const WeaponModel* gun = TableManager::GetWeaponV2(5);
    ASSERT_TRUE(gun && gun->isShotGun());
    const int pellets = gun->getShootBullentNum();
    ASSERT_GT(pellets, 1);
    NewShootLevelUI* d = driver();
    NewTargetCpt* target = nullptr;
    for (auto* t : d->currentRoundView()->GetComponentsInChildren<NewTargetCpt>())
        if (!t->isDestoryed() && t->canAddHole()) {
            target = t;
            break;
        }
    ASSERT_NE(target, nullptr) << "round 1 has a live target";
    auto* collider = target->gameObject().GetComponentInChildren<engine::Collider>();
    ASSERT_NE(collider, nullptr);
    // Off its carrier and 2.5 units down the crosshair's ray, its body centred on it.
    target->gameObject().SetParent(find("object1/round"));
    auto* cam = find("LevelCamera")->GetComponent<engine::Camera>();
    const engine::Ray ray = cam->ScreenPointToRay(d->aimScreenPoint());
    engine::Physics::SyncTransforms();  // bounds are brought up to date lazily
    const glm::vec3 body = (collider->boundsMin() + collider->boundsMax()) * 0.5f;
    target->transform().setPosition(target->transform().position() + ray.origin + ray.direction * 2.5f - body);
    ASSERT_NE(target->health, nullptr);
    target->health->maxHealth = target->health->currentHealth = 100000;
    ASSERT_TRUE(h.wait(0.05f));
    const int clip = model().bulletClip;
    const int hitsBefore = model().hitTargetNumOfRound;
    ASSERT_TRUE(h.run("press 360,640\nwait 0.02\nrelease"));
    EXPECT_EQ(model().bulletClip, clip - 1) << "one trigger, one bullet";
    EXPECT_EQ(model().hitTargetNumOfRound - hitsBefore, pellets) << "every pellet of the spread landed";
    EXPECT_LT(target->health->currentHealth, 100000 - (pellets - 1) * gun->bullentPower) << "each pellet dealt its damage";
    int holes = 0;
    std::vector<const GameObject*> todo{&target->gameObject()};
    while (!todo.empty()) {
        const GameObject* o = todo.back();
        todo.pop_back();
        for (const auto& c : o->children()) {
            holes += c->name().find("BulletHole") != std::string::npos && c->activeSelf();
            todo.push_back(c.get());
        }
    }
    EXPECT_EQ(holes, pellets);
    h.screenshot("level-pellets-close");
}

TEST_F(ShootLevel, HoldingFireOnATargetShowsHolesSparksNumbersAndBreaksIt) {
    enter(1);
    waitForRound(1);
    // Round 1 of level 1: one bottle. Aim at it and hold.
    GameObject* view = find("object1");
    std::vector<NewTargetCpt*> targets = view->GetComponentsInChildren<NewTargetCpt>(true);
    ASSERT_EQ(targets.size(), 1u);
    NewTargetCpt* bottle = targets[0];
    auto* cam = find("LevelCamera")->GetComponent<engine::Camera>();
    const glm::vec3 body = bottle->transform().position() + glm::vec3(0, 0.5f, 0);
    const glm::vec2 want(cam->WorldToScreenPoint(body));
    const glm::vec2 aim = driver()->aimScreenPoint();
    // The finger moves half as far as the crosshair (touch setting off); y down in scripts.
    const glm::vec2 finger(400.0f + (want.x - aim.x) / 2.0f, 800.0f - (want.y - aim.y) / 2.0f);
    ASSERT_TRUE(h.run("press 400,800\nmove 390,800\nmove " + std::to_string(int(finger.x - 10)) + "," + std::to_string(int(finger.y)) + " 0.3\nwait 0.1"));
    h.screenshot("level-hit");
    EXPECT_TRUE(bottle->isDestoryed());
    EXPECT_EQ(model().score, 1);
    // A damage number and a kill tip are up, a case flies.
    int numbers = 0, tips = 0;
    for (const auto& c : find("EffectLayer")->children()) {
        numbers += c->name() == "DamageNumber" && c->activeSelf();
        tips += c->name() == "HitTip" && c->activeSelf();
    }
    EXPECT_EQ(numbers, 1);
    EXPECT_EQ(tips, 1);
    EXPECT_EQ(driver()->mLastKillTip, "HitTip3En") << "a one-shot kill in English";
    // The kill tip and the damage number never cover each other while the number shows.
    int looked = 0;
    for (int frame = 0; frame < 12; ++frame) {
        GameObject* number = nullptr;
        GameObject* tip = nullptr;
        for (const auto& c : find("EffectLayer")->children()) {
            if (c->name() == "DamageNumber" && c->activeSelf()) number = c.get();
            if (c->name() == "HitTip" && c->activeSelf()) tip = c.get();
        }
        if (!number || !tip) break;
        GameObject* rich = number->Find("rich");
        GameObject* ink = rich && rich->activeSelf() ? rich : number;
        if (ink->GetComponent<engine::Text>()->color().a < 0.05f) break;
        const testsupport::ScreenBox a = testsupport::inkBox(ink);
        const testsupport::ScreenBox b = testsupport::inkBox(tip->Find(driver()->mLastKillTip));
        EXPECT_FALSE(a.overlaps(b)) << "number " << a << " tip " << b << " at frame " << frame;
        ++looked;
        ASSERT_TRUE(h.wait(1.0f / 30.0f));
    }
    EXPECT_GT(looked, 0);
    EXPECT_TRUE(find("nl_Aim_gun")->GetComponent<NewAimUI>()->shootEnabled());
    ASSERT_TRUE(h.run("release\nwait 0.05"));
    EXPECT_FALSE(find("nl_Aim_gun")->GetComponent<NewAimUI>()->shootEnabled());
}

TEST_F(ShootLevel, TheAimTipShowsOnlyWithItsWordsAndKeepsOffTheTargets) {
    enter(4);
    waitForRound(1);
    ASSERT_TRUE(h.wait(2.5f));  // past the round banner
    GameObject* panel = find("TipPanel");
    GameObject* words = find("txtTouchTip");
    ASSERT_TRUE(panel && words);
    auto* text = words->GetComponent<engine::Text>();
    auto* back = panel->GetComponent<engine::Image>();
    // Finger up, over a whole fade in and out: the backing is never bare, nor more opaque
    // than its words.
    int up = 0;
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(h.wait(0.05f));
        if (!panel->activeInHierarchy()) continue;
        ++up;
        EXPECT_TRUE(words->activeInHierarchy());
        EXPECT_FALSE(text->text().empty());
        EXPECT_LE(back->color().a, text->color().a + 0.01f) << "step " << i;
    }
    EXPECT_EQ(up, 40) << "the tip stays up while the finger is off";
    h.screenshot("level-aim-tip");
    // No target of the round stands under it.
    const testsupport::ScreenBox tip = testsupport::screenBox(panel);
    auto* cam = find("LevelCamera")->GetComponent<engine::Camera>();
    const float height = engine::UI::screenSize().y;
    for (NewTargetCpt* t : find("object1")->GetComponentsInChildren<NewTargetCpt>()) {
        for (engine::Collider* c : t->gameObject().GetComponentsInChildren<engine::Collider>()) {
            const glm::vec3 lo = c->boundsMin(), hi = c->boundsMax();
            testsupport::ScreenBox box{1e9f, 1e9f, -1e9f, -1e9f};
            for (int k = 0; k < 8; ++k) {
                const glm::vec3 corner(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
                const glm::vec3 s = cam->WorldToScreenPoint(corner);
                box.x0 = std::min(box.x0, s.x);
                box.x1 = std::max(box.x1, s.x);
                box.y0 = std::min(box.y0, height - s.y);
                box.y1 = std::max(box.y1, height - s.y);
            }
            EXPECT_FALSE(box.overlaps(tip)) << t->gameObject().path() << " " << box << " under the tip " << tip;
        }
    }
    // Finger down: the words go, and the panel with them; finger up: both are back.
    ASSERT_TRUE(h.run("press 400,800\nwait 0.1"));
    EXPECT_FALSE(words->activeSelf());
    EXPECT_FALSE(panel->activeInHierarchy()) << "no empty bar while aiming";
    ASSERT_TRUE(h.run("release\nwait 0.1"));
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_TRUE(words->activeInHierarchy());
}

TEST_F(ShootLevel, PauseRestartReplaysRoundOneInPlaceAndContinueRestartsTheClock) {
    enter(5);
    waitForRound(1);
    model().setTime(40);
    model().setBulletClip(2);
    ASSERT_TRUE(h.tap("Pause")) << h.error();
    ASSERT_TRUE(h.wait(0.6f));
    ASSERT_TRUE(h.tap("PausePage/Panel/Group2/btnRestart")) << h.error();
    ASSERT_TRUE(h.wait(0.6f));
    EXPECT_FALSE(model().isPause);
    EXPECT_EQ(model().roundIdx, 1);
    EXPECT_EQ(model().GameState(), NL_LEVEL_STATE::SHOOTING);
    EXPECT_EQ(model().bulletClip, model().bulletMax) << "a fresh clip";
    EXPECT_GE(model().time, 74) << "a fresh clock";
    EXPECT_EQ(find("LevelCamera")->GetComponent<CameraEmotion>()->roundIdx, 1) << "round 1 again, no walk";
    // Pause and continue: the clock stands, then runs on.
    ASSERT_TRUE(h.tap("Pause")) << h.error();
    ASSERT_TRUE(h.wait(1.5f));
    const int paused = model().time;
    ASSERT_TRUE(h.tap("PausePage/Panel/Group1/btnContinue")) << h.error();
    ASSERT_TRUE(h.wait(2.1f));
    EXPECT_FALSE(model().isPause);
    EXPECT_LE(model().time, paused - 2);
    // Pausing twice does nothing more than pausing once.
    auto* d = driver();
    d->onTouchPause();
    d->onTouchPause();
    EXPECT_TRUE(model().isPause);
    EXPECT_TRUE(UIManager::_Instance().isOpen("PausePage"));
}

}  // namespace
