// The tutorial's steps as the running game hands them to its overlay: the first step
// on a fresh save, the supply box's first cue and the speed-up pointer after the first
// "not enough money".
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/messages/MsgHandler.h"
#include "frame/messages/TutorialMessages.h"
#include "frame/pages/UIManager.h"
#include "guide/GuideMnger.h"
#include "main/board/BagUI.h"
#include "main/board/MainUI.h"
#include "player/PlayerDataModel.h"
#include "engine/platform/KeyValueStore.h"
#include "range/RangeModel.h"
#include "support/GameHarness.h"
#include "support/ScreenQueries.h"
#include "support/SaveOnDisk.h"
#include "support/TempDir.h"

namespace {

using engine::BigInteger;
using engine::GameObject;

// The tutorial as a launch starts it. A new process starts with no step and the overlay,
// once up, starts the tutorial; the boots of a test share one process, so the step is
// cleared first and the overlay's word said again.
void launchTutorial() {
    GuideMnger::_Instance().forceFinishAllGuide();
    MessageCenter::_Instance().SendMsg(msg::GUIDE_UI_Ready);
}

std::string pathOf(GameObject* o) { return o ? o->path() : "null"; }

// The controls the overlay is asked to show itself over, in order.
class ShowLog {
public:
    ShowLog() {
        MessageCenter::_Instance().AddListener(
            msg::UI_tutorial_show, MsgHandler::slot(this, msg::UI_tutorial_show, [this](const KeyAndValue* kv) {
                                       targets.push_back(kv ? kv->getOr<GameObject*>(nullptr) : nullptr);
                                   }).tiedTo(life_));
    }
    std::vector<GameObject*> targets;

private:
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

TEST(TutorialSteps, AFreshPlayerIsPointedAtTheShootingLevelOnceTheOverlayIsReady) {
    testsupport::GameHarness::Options o;
    o.tutorial = true;
    testsupport::GameHarness h(o);
    ASSERT_TRUE(h.started()) << h.error();
    MainUI* main = MainUI::instance();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(PlayerDataModel::_Instance().IsNew());
    GuideMnger& guide = GuideMnger::_Instance();
    ShowLog shows;

    MessageCenter::_Instance().SendMsg(msg::GUIDE_UI_Ready);
    EXPECT_EQ(guide.Step(), GUIDE_STEP::NEW_SHOOT);
    shows.targets.clear();
    EXPECT_TRUE(guide.isInGuide());
    // The main screen waits 0.2 s before it names the control.
    ASSERT_TRUE(h.wait(0.1f));
    EXPECT_TRUE(shows.targets.empty());
    ASSERT_TRUE(h.wait(0.2f));
    ASSERT_EQ(shows.targets.size(), 1u);
    EXPECT_EQ(shows.targets[0], main->mBtnShootLevel);

    // Outside a track a step change triggers no pointer, nor does a trigger on its way
    // when the track ends before it arrives.
    guide.setStep(GUIDE_STEP::NEW_DONE);
    ASSERT_TRUE(h.wait(0.4f));
    EXPECT_EQ(shows.targets.size(), 1u);
    guide.setStep(GUIDE_STEP::NEW_BUY1);
    ASSERT_TRUE(h.wait(0.1f));
    guide.forceFinishAllGuide();
    ASSERT_TRUE(h.wait(0.3f));
    EXPECT_EQ(shows.targets.size(), 1u);
}

TEST(TutorialSteps, TheFirstSupplyBoxIsPointedAtAndOpensAtOnce) {
    testsupport::GameHarness::Options o;
    o.tutorial = true;
    testsupport::GameHarness h(o);
    ASSERT_TRUE(h.started()) << h.error();
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    pd.setIsNew(0);
    pd.UnlockNewFood(7);
    if (UIManager::_Instance().isOpen("UnlockNewGunPage")) UIManager::_Instance().CloseUI("UnlockNewGunPage");
    ASSERT_FALSE(pd.IsGuideSupplybox());
    MainUI* main = MainUI::instance();
    ASSERT_NE(main, nullptr);
    ShowLog shows;

    main->startAskSupplyBox(true);
    ASSERT_TRUE(h.wait(30.0f));
    ASSERT_TRUE(main->mSupplyBoxBtn && main->mSupplyBoxBtn->activeInHierarchy());
    ASSERT_FALSE(shows.targets.empty()) << "the box landed without its cue";
    EXPECT_EQ(shows.targets.back(), main->mSupplyBoxBtn);
    EXPECT_TRUE(main->m_supplyboxData.isOpen);
    ASSERT_TRUE(h.wait(0.6f));
    h.screenshot("tutorial-supply-box");

    // The tap opens the box on the board, not on its video page, and the cue is spent.
    const int inBox = main->m_supplyboxData.num();
    ASSERT_GT(inBox, 0);
    ASSERT_TRUE(h.tap("SupplyImage")) << h.error();
    ASSERT_TRUE(h.wait(0.5f));
    EXPECT_FALSE(UIManager::_Instance().isOpen("SupplyBoxOpenPage"));
    EXPECT_EQ(main->m_supplyboxData.num(), inBox - 1);
    EXPECT_TRUE(pd.IsGuideSupplybox());
}

TEST(TutorialSteps, TheFirstShortageOfMoneyPointsAtTheSpeedUp) {
    testsupport::GameHarness::Options o;
    o.tutorial = true;
    testsupport::GameHarness h(o);
    ASSERT_TRUE(h.started()) << h.error();
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    pd.setIsNew(0);
    ASSERT_FALSE(pd.IsGuideSpeedUp());
    pd.UpdateMoney(BigInteger(0) - pd.GetMoney());
    BagUI* board = MainUI::instance() ? MainUI::instance()->mBagUI : nullptr;
    ASSERT_NE(board, nullptr);
    ShowLog shows;

    ASSERT_TRUE(h.tap("Buy_Button")) << h.error();
    ASSERT_TRUE(h.wait(0.3f));
    ASSERT_EQ(shows.targets.size(), 1u);
    EXPECT_EQ(shows.targets[0], board->mBtnSpeedUp);
    ASSERT_TRUE(h.wait(0.5f));
    h.screenshot("tutorial-speed-up");

    // While the pointer shows, only the speed-up takes taps: the buy button does nothing.
    ASSERT_TRUE(h.tap("Buy_Button")) << h.error();
    ASSERT_TRUE(h.wait(0.5f));
    EXPECT_FALSE(UIManager::_Instance().isOpen("GoldGetPage"));
    EXPECT_EQ(shows.targets.size(), 1u);
    // The speed-up opens its page and the overlay goes.
    ASSERT_TRUE(h.tap("Accelerate")) << h.error();
    ASSERT_TRUE(h.wait(0.5f));
    EXPECT_TRUE(UIManager::_Instance().isOpen("SpeedUpPage"));
    h.screenshot("tutorial-speed-up-page");
    UIManager::_Instance().CloseUI("SpeedUpPage");
    ASSERT_TRUE(h.wait(0.5f));

    // After the free speed-up has been used, the gold supply page answers instead.
    pd.setGuideSpeedUp();
    ASSERT_TRUE(h.tap("Buy_Button")) << h.error();
    ASSERT_TRUE(h.wait(0.5f));
    EXPECT_EQ(shows.targets.size(), 1u);
    EXPECT_TRUE(UIManager::_Instance().isOpen("GoldGetPage"));
}

// A player who gets past the beginner's reach ends the track at once, pointer and all.
TEST(TutorialSteps, TheTrackEndsAtOnceWhenThePlayerOutgrowsIt) {
    struct Case {
        const char* what;
        std::function<void()> grow;
    };
    const std::vector<Case> cases = {
        {"challenge level 4", [] { PlayerDataModel::_Instance().setChallengeLevel(4); }},
        {"gun 3 unlocked", [] { PlayerDataModel::_Instance().UnlockNewFood(3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir{"tutorial-outgrown"};
        {
            engine::KeyValueStore store(dir.str());
            store.setString("gunList", "[0,1,0,0,0,0,0,0,0,0,0,0]");
            store.setInt("maxUnlock", 2);
            store.setInt("doubleSeat", 2);
            store.setInt("challengeLevel1", 3);
        }
        testsupport::GameHarness::Options o;
        o.dataDir = dir.str();
        o.tutorial = true;
        testsupport::GameHarness h(o);
        ASSERT_TRUE(h.started()) << h.error();
        launchTutorial();
        ASSERT_TRUE(h.wait(1.0f));
        GuideMnger& guide = GuideMnger::_Instance();
        ASSERT_EQ(guide.Step(), GUIDE_STEP::NEW_SHOOT2);
        ASSERT_TRUE(guide.isGuideFingerShow());
        c.grow();
        EXPECT_EQ(guide.Step(), GUIDE_STEP::NEW_DONE);
        EXPECT_FALSE(guide.isGuideFingerShow());
        EXPECT_FALSE(PlayerDataModel::_Instance().IsNew());
        ASSERT_TRUE(h.wait(1.0f));
        EXPECT_FALSE(guide.isGuideFingerShow()) << "no pointer comes back";
    }
}

// After a new gun the finger invites the player back to the shooting level, but not
// through the unlock page: it waits until the page has gone.
TEST(TutorialSteps, ThePointerBackToTheLevelWaitsForTheUnlockPage) {
    testsupport::TempDir dir{"tutorial-shoot-again"};
    {
        engine::KeyValueStore store(dir.str());
        store.setString("gunList", "[2,2,0,0,0,0,0,0,0,0,0,0]");
        store.setInt("maxUnlock", 2);
        store.setInt("doubleSeat", 1);
        store.setInt("isNew", 0);
    }
    testsupport::GameHarness::Options o;
    o.dataDir = dir.str();
    o.tutorial = true;
    testsupport::GameHarness h(o);
    ASSERT_TRUE(h.started()) << h.error();
    ShowLog shows;
    GuideMnger& guide = GuideMnger::_Instance();
    ASSERT_TRUE(h.run("wait 0.5\ndrag Seat0 Seat1 0.4")) << h.error();
    ASSERT_EQ(PlayerDataModel::_Instance().getMaxUnlock(), 3);
    ASSERT_TRUE(h.wait(6.0f));
    ASSERT_TRUE(UIManager::_Instance().isOpen("UnlockNewGunPage"));
    EXPECT_TRUE(shows.targets.empty());
    EXPECT_FALSE(guide.isGuideFingerShow());

    ASSERT_TRUE(h.run("tap UnlockNewGunPage/TopBar/Close\nwait 1")) << h.error();
    ASSERT_FALSE(UIManager::_Instance().isOpen("UnlockNewGunPage"));
    ASSERT_EQ(shows.targets.size(), 1u);
    EXPECT_EQ(shows.targets[0], MainUI::instance()->mBtnShootLevel);
    EXPECT_TRUE(guide.isGuideFingerShow());
    // Gun 3's page closes onto an interstitial; once that is closed too, the pointer
    // blocks nothing: the board still takes a drag.
    if (GameObject::FindGlobal("AdPlaceholderInterstitial")) {
        ASSERT_TRUE(h.run("tap AdPlaceholderInterstitial/Close\nwait 0.5")) << h.error();
    }
    h.screenshot("tutorial-shoot-again");
    EXPECT_TRUE(guide.isGuideFingerShow());
    const int moved = screenquery::seats()[1];
    ASSERT_GT(moved, 0);
    ASSERT_TRUE(h.run("drag Seat1 Seat4 0.4\nwait 0.5")) << h.error();
    EXPECT_EQ(screenquery::seats()[4], moved);
}

// A saved player in the middle of the beginner track, started again.
TEST(TutorialSteps, ARestartResumesTheTrackFromWhatTheSaveHolds) {
    struct Case {
        const char* gunList;
        int maxUnlock, doubleSeat, challengeLevel;
        GUIDE_STEP step;
        const char* pointedAt;
    };
    const std::vector<Case> cases = {
        // Left after the first level, before buying: the first level again.
        {"[1,0,0,0,0,0,0,0,0,0,0,0]", 1, 1, 2, GUIDE_STEP::NEW_SHOOT, "BtnShootLevel"},
        // Left with gun 2 on the board: seat it.
        {"[0,2,0,0,0,0,0,0,0,0,0,0]", 2, 1, 2, GUIDE_STEP::NEW_SHOW, "MakHelper"},
        // Left with gun 2 seated: the second level.
        {"[0,1,0,0,0,0,0,0,0,0,0,0]", 2, 2, 2, GUIDE_STEP::NEW_SHOOT2, "BtnShootLevel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gunList + std::string(" double ") + std::to_string(c.doubleSeat));
        testsupport::TempDir dir{"tutorial-resume"};
        {
            engine::KeyValueStore store(dir.str());
            store.setString("gunList", c.gunList);
            store.setInt("maxUnlock", c.maxUnlock);
            store.setInt("doubleSeat", c.doubleSeat);
            store.setInt("challengeLevel1", c.challengeLevel);
        }
        testsupport::GameHarness::Options o;
        o.dataDir = dir.str();
        o.tutorial = true;
        testsupport::GameHarness h(o);
        ASSERT_TRUE(h.started()) << h.error();
        ShowLog shows;
        launchTutorial();
        EXPECT_EQ(GuideMnger::_Instance().Step(), c.step);
        ASSERT_TRUE(h.wait(0.3f));
        ASSERT_FALSE(shows.targets.empty());
        EXPECT_EQ(shows.targets.back() ? shows.targets.back()->name() : "null", c.pointedAt);
    }
}

// Seating gun 2, then quitting: the next start goes on from the second level.
TEST(TutorialSteps, QuittingAfterAStepKeepsItDone) {
    testsupport::TempDir dir{"tutorial-quit"};
    {
        engine::KeyValueStore store(dir.str());
        store.setString("gunList", "[0,2,0,0,0,0,0,0,0,0,0,0]");
        store.setInt("maxUnlock", 2);
        store.setInt("challengeLevel1", 2);
    }
    testsupport::GameHarness::Options o;
    o.dataDir = dir.str();
    o.tutorial = true;
    {
        testsupport::GameHarness h(o);
        ASSERT_TRUE(h.started()) << h.error();
        launchTutorial();
        ASSERT_EQ(GuideMnger::_Instance().Step(), GUIDE_STEP::NEW_SHOW);
        ASSERT_TRUE(h.run("wait 0.3\ndrag Seat1 DoubleSeat 0.4\nwait 1")) << h.error();
        ASSERT_EQ(GuideMnger::_Instance().Step(), GUIDE_STEP::NEW_SHOOT2);
        ASSERT_TRUE(h.run("quit")) << h.error();
    }
    EXPECT_EQ(testsupport::storedOnDisk(dir.str(), "doubleSeat"), "2");
    EXPECT_NE(testsupport::storedOnDisk(dir.str(), "isNew"), "0");
    testsupport::GameHarness h(o);
    ASSERT_TRUE(h.started()) << h.error();
    ShowLog shows;
    launchTutorial();
    EXPECT_EQ(GuideMnger::_Instance().Step(), GUIDE_STEP::NEW_SHOOT2);
    ASSERT_TRUE(h.wait(0.3f));
    ASSERT_EQ(shows.targets.size(), 1u);
    EXPECT_EQ(pathOf(shows.targets[0]), pathOf(MainUI::instance()->mBtnShootLevel));
}

// The first range visit with a single-shot gun: the fire button, then the free double.
TEST(TutorialSteps, TheFirstRangeVisitWithASingleShotGunTeachesTheFireButton) {
    testsupport::TempDir dir{"tutorial-range"};
    {
        engine::KeyValueStore store(dir.str());
        store.setInt("maxUnlock", 9);
        store.setInt("isNew", 0);
        store.setInt("doubleSeat", 9);
        store.setString("gunList", "[0,0,0,0,0,0,0,0,0,0,0,0]");
    }
    testsupport::GameHarness::Options o;
    o.dataDir = dir.str();
    o.tutorial = true;
    testsupport::GameHarness h(o);
    ASSERT_TRUE(h.started()) << h.error();
    GuideMnger& guide = GuideMnger::_Instance();
    ShowLog shows;

    ASSERT_TRUE(h.tap("BtnShootRange")) << h.error();
    ASSERT_TRUE(h.wait(2.6f));
    ASSERT_EQ(guide.Step(), GUIDE_STEP::NEW_SHOOT_FIRE);
    ASSERT_FALSE(shows.targets.empty());
    EXPECT_EQ(shows.targets.back() ? shows.targets.back()->name() : "null", "Shoot1");
    h.screenshot("tutorial-range-fire");
    ASSERT_TRUE(h.run("tap Shoot1\nwait 0.3")) << h.error();
    RangeModel::_Instance().setTime(0);
    ASSERT_TRUE(h.wait(1.5f));
    ASSERT_TRUE(UIManager::_Instance().isOpen("RangeResultPage"));
    EXPECT_EQ(guide.Step(), GUIDE_STEP::NEW_SHOOT_REWARD);
    // The result page names its double button half a second after the trigger.
    ASSERT_TRUE(h.wait(1.0f));
    EXPECT_EQ(shows.targets.back() ? shows.targets.back()->name() : "null", "btn_double");
    h.screenshot("tutorial-range-double");
    ASSERT_TRUE(h.run("tap btn_double\nwait 1\ntap GetItemPage/Panel/btnOk\nwait 1")) << h.error();
    EXPECT_EQ(guide.Step(), GUIDE_STEP::NEW_DONE2);
    EXPECT_TRUE(PlayerDataModel::_Instance().isGuidePointGun());
    EXPECT_EQ(testsupport::storedOnDisk(h.dataDir(), "guidePointGun"), "1");
}

}  // namespace
