/*
 * Drives the page that announces a new gun through a running scene: a level is unlocked in the
 * player data, the page opens by itself, time is run for the merge and reveal, and buttons are
 * tapped by object path. The checks read the gems, the ads shown, the pending award and two
 * messages. Player data, pages, messages and guide are singletons, so UnlockScene attaches a fresh
 * store on entry and puts shared state back on exit. Results depend on the seconds run since the
 * level was reached.
 */
#include "main/store/UnlockNewGunPage.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/text/GameText.h"
#include "frame/messages/MessageCenter.h"
#include "frame/pages/UIManager.h"
#include "guide/GuideMnger.h"
#include "engine/platform/KeyValueStore.h"
#include "main/store/sub_gunProperty.h"
#include "player/PlayerDataModel.h"
#include "player/PlayerStore.h"
#include "config/WeaponModel.h"
#include "services/AdsTestSupport.h"
#include "support/TempDir.h"

using Answer = engine::TestAdsProvider::Answer;
using engine::AdFormat;
using engine::GameObject;

namespace {

// Counted in seconds after reach(). The close button is still fading 3.95 s after the unlock and
// takes a tap after this wait, so a longer animation needs a larger value here.
constexpr float kRevealed = 4.5f;  // merge, reveal and the close button's fade-in

// The main scene on a scripted ad network; reaching a level opens the page as in play.
class UnlockScene : public AdsScene {
public:
    UnlockScene() {
        // A fresh player for every scene: levels are only ever reached once.
        PlayerStore::attach(&store);
        // Init reads the player again from the store attached just above; in the other order the
        // scene would start with the previous player's levels.
        PlayerDataModel::_Instance().Init();
        engine::Text::setLocaliser([](const std::string& key) { return GameText::getText(key); });
        for (const char* m : {"UI_auto_set_doubleGun", "UI_tutorial_show"})
            MessageCenter::_Instance().AddListener(m, MsgHandler::slot(this, m, [this, m](const KeyAndValue* kv) {
                                                       // One lambda serves both messages and tells them
                                                       // apart by name. A tutorial message without a
                                                       // payload sets the target back to null.
                                                       if (std::string(m) == "UI_auto_set_doubleGun") ++boardGoesOn;
                                                       else shownTarget = kv ? kv->getOr<GameObject*>(nullptr) : nullptr;
                                                   }));
    }
    // The body runs before the members are destroyed, so the singleton lets go of the store while
    // it still exists. The last Init then leaves player data that no longer comes from this
    // scene's store.
    ~UnlockScene() {
        for (const char* m : {"UI_auto_set_doubleGun", "UI_tutorial_show"})
            MessageCenter::_Instance().RemoveListener(m, MsgHandler::slot(this, m, [](const KeyAndValue*) {}));
        // The handlers passed for removal have empty bodies: the owner and the message name
        // identify the slot, not the lambda. Both must match the pair used in the constructor.
        engine::Text::setLocaliser(nullptr);
        GuideMnger::_Instance().setStep(GUIDE_STEP::NEW_DONE);
        PlayerStore::attach(nullptr);
        PlayerDataModel::_Instance().Init();
    }
    // Unlocks the level and runs a few frames so that the page can open. The result is null if no
    // such page was created. The pointer comes from the page cache and stays usable after the page
    // closes, which lets tests read pendingAward() afterwards.
    UnlockNewGunPage* reach(int level) {
        PlayerDataModel::_Instance().UnlockNewFood(level);
        run(0.05f);
        return dynamic_cast<UnlockNewGunPage*>(UIManager::_Instance().cachedPage(UnlockNewGunPage::kPageName));
    }
    bool open() { return UIManager::_Instance().isOpen(UnlockNewGunPage::kPageName); }
    // Gives false both for an object that is not found and for one that is inactive itself or
    // under an inactive parent.
    bool shown(const std::string& path) {
        GameObject* o = GameObject::FindGlobal("UnlockNewGunPage/" + path);
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& path) {
        GameObject* o = GameObject::FindGlobal("UnlockNewGunPage/" + path);
        auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
    int gems() { return PlayerDataModel::_Instance().GetGem(); }

    // Declared before the store, so the folder exists when the store is built on it and is removed
    // after the store is gone.
    testsupport::TempDir dir{"unlock-page"};
    engine::KeyValueStore store{dir.str()};
    // Counts the messages that let the board continue, so a test can tell one message from two.
    int boardGoesOn = 0;
    GameObject* shownTarget = nullptr;
};

}  // namespace

TEST(UnlockNewGunPageTest, AwardVideoAndInterstitialFollowTheLevel) {
    // The new-player flag is passed to needsVideo alone; award and interstitial follow from the
    // level. Level 3 shows the difference: the award is 20 in both rows, but a new player gets it
    // without a video.
    struct Case {
        int level;
        bool newPlayer;
        int award;
        bool video;
        bool interstitial;
    } cases[] = {
        {2, true, 2, false, false},  // below every limit
        {2, false, 2, false, false},
        {3, false, 20, true, true},  // raised to the video minimum
        {3, true, 20, false, true},  // new players are paid without a video
        {4, false, 20, true, true},
        {10, false, 20, true, false},  // no interstitial at gun 10
        {11, false, 20, true, true},
        {14, false, 23, true, true},  // its own reward is above the minimum
        {70, false, 1364, true, true},
    };
    AdsScene s;  // loads the weapon table
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(UnlockNewGunPage::gemAwardFor(c.level), c.award);
        EXPECT_EQ(UnlockNewGunPage::needsVideo(c.level, c.newPlayer), c.video);
        EXPECT_EQ(UnlockNewGunPage::interstitialOnClose(c.level), c.interstitial);
    }
}

// Follows one opening through its phases: at 0.05 s the two old guns move, at 0.65 s the merge
// effect plays, and after 4.5 s more the new gun, its name and the buttons are visible.
TEST(UnlockNewGunPageTest, OpeningShowsTheNewGunAndRevealsItAfterTheMerge) {
    UnlockScene s;
    UnlockNewGunPage* page = s.reach(5);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(s.open());
    const WeaponModel* gun = page->shownWeapon();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->id, 5);
    EXPECT_EQ(page->pendingAward(), 20);
    // Merging: the two guns of level 4 and nothing of the reveal.
    for (const char* p : {"GunStage/LeftGun/gun", "GunStage/RightGun/gun"}) {
        ASSERT_TRUE(s.shown(p)) << p;
        EXPECT_EQ(GameObject::FindGlobal(std::string("UnlockNewGunPage/") + p)->GetComponent<engine::Image>()->sprite(),
                  "Sprites/food_4");
    }
    for (const char* p : {"GunStage/FinalGun", "Name", "btn_get", "Background", "GunStage/BgFrame", "TopBar"})
        EXPECT_FALSE(s.shown(p)) << p;
    EXPECT_FLOAT_EQ(page->mTitle->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f);
    // The bars must start at zero width, since the reveal fills them from there.
    EXPECT_FLOAT_EQ(page->mProperties[1]->mProgressThumb->gameObject().rectTransform()->sizeDelta().x, 0.0f);

    s.run(0.6f);  // the guns have met: the merge effect plays
    EXPECT_FALSE(s.shown("GunStage/LeftGun"));
    EXPECT_TRUE(s.shown("GunStage/Gun_mergeBig"));
    s.run(kRevealed);
    EXPECT_FALSE(s.shown("GunStage/Gun_mergeBig"));
    EXPECT_EQ(GameObject::FindGlobal("UnlockNewGunPage/GunStage/FinalGun/gun")->GetComponent<engine::Image>()->sprite(),
              "Sprites/food_5_big");
    for (const char* p : {"GunStage/FinalGun", "Name", "btn_get", "Background", "Background/RewardPanel", "TopBar/Close"})
        EXPECT_TRUE(s.shown(p)) << p;
    // Gun 5 needs a video for a player who is not new, so the button carries the ad icon.
    EXPECT_TRUE(s.shown("btn_get/AdIcon"));
    EXPECT_FALSE(s.shown("CloseLabel")) << "the close button is in the top bar";
    EXPECT_EQ(s.text("Background/RewardPanel/Award"), "x20");
    EXPECT_EQ(s.text("Name"), gun->weaponName);
    // The bars fill to the gun's share of the largest values.
    const float full = page->mProperties[0]->mProgressMaxWidth;
    // Level out of 70, bullets out of 250 and recoil out of 20. For gun 5 the first bar covers
    // 5/70, about 7 percent of the full width. A share above 1 is cut to the full width below.
    const float want[3] = {5.0f / 70.0f, float(gun->bulletCount) / 250.0f, gun->recoil / 20.0f};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(page->mProperties[size_t(i)]->mProgressThumb->gameObject().rectTransform()->sizeDelta().x,
                    std::min(want[i], 1.0f) * full, 0.5f)
            << i;
    EXPECT_EQ(page->mProperties[1]->mLabelNum->text(), std::to_string(gun->bulletCount));
}

// Gun 2 is below the video limit for either kind of player, so the tap pays within the call; no
// time is run between the tap and the checks.
TEST(UnlockNewGunPageTest, GunTwoIsPaidAtOnceWithoutAVideo) {
    UnlockScene s;
    s.newPlayer = true;
    UnlockNewGunPage* page = s.reach(2);
    ASSERT_NE(page, nullptr);
    s.run(kRevealed);
    EXPECT_FALSE(s.shown("btn_get/AdIcon"));
    EXPECT_FALSE(s.shown("CloseLabel"));
    const int before = s.gems();
    ASSERT_TRUE(s.tap("UnlockNewGunPage/btn_get"));
    EXPECT_EQ(s.network->shows(), 0) << "no video";
    EXPECT_EQ(s.gems(), before + 2);
    EXPECT_FALSE(s.open());
    // The award is cleared on payment here. That is why the pop-up's closing message further down
    // finds nothing to double and does not send the board on a second time.
    EXPECT_EQ(page->pendingAward(), 0);
    EXPECT_EQ(s.boardGoesOn, 1);
    // The reward pop-up closing offers nothing more.
    MessageCenter::_Instance().SendMsg("UI_getItemPageClosed");
    EXPECT_EQ(page->lastAgainReward().first, 0);
    EXPECT_EQ(s.boardGoesOn, 1);
}

// Covers the longer path: tap, video, payment, reward pop-up, again offer, board. The board is
// released at the end of this chain, not at the payment.
TEST(UnlockNewGunPageTest, GunFourPaysTwentyAfterAVideoAndThenOffersTheAgainReward) {
    UnlockScene s;
    UnlockNewGunPage* page = s.reach(4);
    ASSERT_NE(page, nullptr);
    s.run(kRevealed);
    const int before = s.gems();
    ASSERT_TRUE(s.tap("UnlockNewGunPage/btn_get"));
    // Gives the scripted ad time to finish and report its result.
    s.run(0.1f);
    EXPECT_EQ(s.network->shows(), 1);
    EXPECT_EQ(s.gems(), before + 20);
    EXPECT_FALSE(s.open());
    // The award stays pending although it is already paid, because the again offer takes its
    // amount from it when the pop-up closes.
    EXPECT_EQ(page->pendingAward(), 20);
    EXPECT_EQ(s.boardGoesOn, 0) << "the board waits for the reward pop-up";
    // The test sends the pop-up's closing message itself, so the step does not depend on tapping
    // that pop-up.
    MessageCenter::_Instance().SendMsg("UI_getItemPageClosed");
    EXPECT_EQ(page->lastAgainReward(), (std::pair<int, std::string>{20, "newGunAgain"}));
    EXPECT_EQ(page->pendingAward(), 0);
    EXPECT_EQ(s.boardGoesOn, 1);
    EXPECT_EQ(s.gems(), before + 20) << "the again-reward page pays on its own terms";
}

TEST(UnlockNewGunPageTest, AFailedVideoPaysNothingAndLeavesThePageOpen) {
    for (Answer a : {Answer::NoFill, Answer::ClosedEarly}) {
        SCOPED_TRACE(int(a));
        UnlockScene s;
        s.network->answer(AdFormat::Rewarded, a);
        // Requested after the answer is scripted, so this load is made under the new answer.
        s.ads->provider()->load(AdFormat::Rewarded);
        UnlockNewGunPage* page = s.reach(6);
        ASSERT_NE(page, nullptr);
        s.run(kRevealed);
        const int before = s.gems();
        ASSERT_TRUE(s.tap("UnlockNewGunPage/btn_get"));
        s.run(0.2f);
        EXPECT_EQ(s.gems(), before);
        EXPECT_TRUE(s.open());
        // The page keeps the award, so the player can still try again or close. The board must not
        // move on while the page is open.
        EXPECT_EQ(page->pendingAward(), 20);
        // With no ad to show the player is told so by a toast; a video the player closed early
        // gets none.
        EXPECT_EQ(s.toasts(), a == Answer::NoFill ? 1 : 0);
        EXPECT_EQ(s.boardGoesOn, 0);
    }
}

TEST(UnlockNewGunPageTest, CloseIsIgnoredUntilFullyShownAndGunTenShowsNoInterstitial) {
    struct Case {
        int level;
        int interstitials;
    } cases[] = {{4, 1}, {10, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        UnlockScene s;
        UnlockNewGunPage* page = s.reach(c.level);
        ASSERT_NE(page, nullptr);
        // Merge and reveal: the close control is hidden, then fading in.
        for (float t : {0.5f, 3.0f, 0.4f}) {
            s.run(t);
            page->onClickClose();
            EXPECT_TRUE(s.open()) << "after " << t;
        }
        ASSERT_TRUE(s.shown("TopBar/Close"));
        // Visible but not yet opaque: being active is not enough for the close to count.
        EXPECT_LT(page->closeTarget()->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
        s.run(1.0f);
        // Taken just before the close, so the difference counts the ads shown by closing and
        // nothing earlier.
        const int shows = s.network->shows();
        ASSERT_TRUE(s.tap("UnlockNewGunPage/TopBar/Close"));
        s.run(0.1f);
        EXPECT_FALSE(s.open());
        EXPECT_EQ(page->pendingAward(), 0) << "closing gives the reward up";
        EXPECT_EQ(s.boardGoesOn, 1);
        EXPECT_EQ(s.network->shows() - shows, c.interstitials);
    }
}

// The page object is reused, so what the first reveal changed has to be set back on opening:
// visibility, transparency, bar widths and the running pulse. Level 3 comes before 4 because a
// scene can reach a level once.
TEST(UnlockNewGunPageTest, ReopeningForTheNextLevelStartsAgainFromTheMerge) {
    UnlockScene s;
    UnlockNewGunPage* page = s.reach(3);
    ASSERT_NE(page, nullptr);
    s.run(kRevealed);
    ASSERT_TRUE(s.tap("UnlockNewGunPage/TopBar/Close"));
    s.run(0.5f);
    ASSERT_FALSE(s.open());
    ASSERT_EQ(s.reach(4), page) << "the cached page is reused";
    EXPECT_TRUE(s.open());
    EXPECT_EQ(page->shownWeapon()->id, 4);
    EXPECT_TRUE(s.shown("GunStage/LeftGun"));
    EXPECT_FALSE(s.shown("btn_get"));
    EXPECT_FALSE(s.shown("TopBar"));
    // Compared with 0.9 and not 1, as reach() has already run 0.05 s of the merge.
    EXPECT_GT(page->mLeftGun->GetComponent<engine::CanvasGroup>()->alpha(), 0.9f) << "opaque again as the merge starts";
    EXPECT_FLOAT_EQ(page->mProperties[0]->mProgressThumb->gameObject().rectTransform()->sizeDelta().x, 0.0f);
    EXPECT_FLOAT_EQ(page->mRewardPanel->transform().localScale().x, 1.0f) << "the pulse was stopped";
}

TEST(UnlockNewGunPageTest, TheTutorialPointsAtTheCloseButtonAndFinishesItsStepOnClose) {
    UnlockScene s;
    s.newPlayer = true;
    GuideMnger& guide = GuideMnger::_Instance();
    UnlockNewGunPage* page = s.reach(2);
    ASSERT_NE(page, nullptr);
    guide.setStep(GUIDE_STEP::NEW_UNLOCK);
    // Sent while the merge is still playing. The page must name its close button as the target
    // even though the button is not visible yet.
    MessageCenter::_Instance().SendMsg("UI_tutorial_trigger", KeyAndValue(std::string(), GUIDE_STEP::NEW_UNLOCK));
    ASSERT_NE(s.shownTarget, nullptr);
    EXPECT_EQ(s.shownTarget, page->closeTarget()->Find("Close"));
    s.run(kRevealed);
    ASSERT_TRUE(s.tap("UnlockNewGunPage/TopBar/Close"));
    EXPECT_FALSE(s.open());
    // Closing moves the guide from NEW_UNLOCK to NEW_SHOW. A close outside the tutorial sends the
    // board message once instead.
    EXPECT_EQ(guide.Step(), GUIDE_STEP::NEW_SHOW);
    EXPECT_EQ(s.boardGoesOn, 0) << "the tutorial moves the board itself";
}
