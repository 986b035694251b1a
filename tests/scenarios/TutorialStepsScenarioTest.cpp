// The tutorial's steps as the running game hands them to its overlay: the first step
// on a fresh save, the supply box's first cue and the speed-up pointer after the first
// "not enough money".
#include <gtest/gtest.h>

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
#include "support/GameHarness.h"

namespace {

using engine::BigInteger;
using engine::GameObject;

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
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    MainUI* main = MainUI::instance();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(PlayerDataModel::_Instance().IsNew());
    GuideMnger& guide = GuideMnger::_Instance();
    ShowLog shows;

    MessageCenter::_Instance().SendMsg(msg::GUIDE_UI_Ready);
    EXPECT_EQ(guide.Step(), GUIDE_STEP::NEW_SHOOT);
    EXPECT_TRUE(guide.isInGuide());
    // The main screen waits 0.2 s before it names the control.
    ASSERT_TRUE(h.wait(0.1f));
    EXPECT_TRUE(shows.targets.empty());
    ASSERT_TRUE(h.wait(0.2f));
    ASSERT_EQ(shows.targets.size(), 1u);
    EXPECT_EQ(shows.targets[0], main->mBtnShootLevel);

    // Outside a track a step change triggers no pointer.
    guide.setStep(GUIDE_STEP::NEW_DONE);
    ASSERT_TRUE(h.wait(0.4f));
    EXPECT_EQ(shows.targets.size(), 1u);
}

TEST(TutorialSteps, TheFirstSupplyBoxIsPointedAtAndOpensAtOnce) {
    testsupport::GameHarness h;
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
    testsupport::GameHarness h;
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
    EXPECT_FALSE(UIManager::_Instance().isOpen("GoldGetPage"));

    // After the free speed-up has been used, the gold supply page answers instead.
    pd.setGuideSpeedUp();
    ASSERT_TRUE(h.tap("Buy_Button")) << h.error();
    ASSERT_TRUE(h.wait(0.5f));
    EXPECT_EQ(shows.targets.size(), 1u);
    EXPECT_TRUE(UIManager::_Instance().isOpen("GoldGetPage"));
}

}  // namespace
