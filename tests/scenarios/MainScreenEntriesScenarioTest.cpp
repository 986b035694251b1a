// The main screen's doors to other places, played headless: a store gun taken for a
// video, the shooting-level entry without a level, the rating request, the start log.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/ZorvGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Clock.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Text.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/LogCapture.h"
#include "frame/text/GameText.h"
#include "frame/messages/MessageCenter.h"
#include "frame/pages/ToastMessage.h"
#include "frame/pages/UIBase.h"
#include "frame/pages/UIManager.h"
#include "main/board/BagUI.h"
#include "main/board/GridUI.h"
#include "main/board/MainUI.h"
#include "main/rewards/OfflineRewardPage.h"
#include "main/store/WeaponStoreUI.h"
#include "player/PlayerDataModel.h"
#include "services/DesktopAdsProvider.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"
#include "support/ScreenQueries.h"

namespace {

using namespace screenquery;

using engine::BigInteger;
using engine::GameObject;

// Looks at the first 12 entries, the board seats, and leaves out index 12, the double seat. The
// list must hold at least 12 entries, or the end iterator would lie past it.
int count(const std::vector<int>& ids, int id) { return int(std::count(ids.begin(), ids.begin() + 12, id)); }

// A player who has come back: guns up to `maxUnlock` unlocked, past the new-player stage.
struct ReturningPlayer {
    // The values must be on disk before a harness starts, because the game reads them as it loads.
    // The store is local, so it is gone before the game opens the same folder. A doubleSeat of 0
    // means that the seat is empty.
    explicit ReturningPlayer(int maxUnlock, int doubleSeat = 1) {
        engine::KeyValueStore store(dir.str());
        store.setInt("maxUnlock", maxUnlock);
        store.setInt("isNew", 0);
        store.setInt("doubleSeat", doubleSeat);
    }
    // The options point into this object's folder, so declare the player before the harness; it is
    // then destroyed after the game that uses it.
    testsupport::GameHarness::Options options() const {
        testsupport::GameHarness::Options o;
        o.dataDir = dir.str();
        o.drawInterval = 120;  // these tests look at state, and at one picture
        return o;
    }
    testsupport::TempDir dir{"returning"};
};

// Null when the tap or the wait fails, or when the cached page is missing or of another type.
// Callers print the harness error beside the null check.
WeaponStoreUI* openStore(testsupport::GameHarness& h) {
    if (!h.tap("WeaponStore") || !h.wait(1.0f)) return nullptr;
    return dynamic_cast<WeaponStoreUI*>(UIManager::_Instance().cachedPage("WeaponStore"));
}

// The store row's visible free-gun button, as a tap target; empty when no row offers one.
std::string freeGunButton() {
    UIBase* page = UIManager::_Instance().cachedPage("WeaponStore");
    GameObject* content = page ? page->gameObject().Find("Panel/List/Content") : nullptr;
    if (!content) return "";
    for (int i = 0; i < content->childCount(); ++i) {
        GameObject* row = content->GetChild(i);
        // A row can carry the button under either name. Rows are searched in child order, and the
        // first button active in the hierarchy decides the path returned.
        for (const char* name : {"FreeGunEn", "FreeGun"})
            if (GameObject* b = row->Find(name); b && b->activeInHierarchy())
                return "WeaponStore/Panel/List/Content/" + row->name() + "/" + name;
    }
    return "";
}

// Whether a toast with this text is on screen.
bool toastShowing(testsupport::GameHarness& h, const std::string& text) {
    bool found = false;
    // A std::function, because the lambda has to call itself. It goes through the whole tree under
    // the main root and compares the full text, so part of a message does not match.
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (auto* t = o.GetComponent<ToastMessage>(); t && t->txtChat && t->txtChat->text() == text) found = true;
        for (int i = 0; i < o.childCount(); ++i) walk(*o.GetChild(i));
    };
    if (GameObject* root = h.gameAs<ZorvGame>()->mainRoot()) walk(*root);
    return found;
}

bool videoShowing() {
    GameObject* o = GameObject::FindGlobal("AdPlaceholderVideo");
    return o && o->activeInHierarchy();
}

TEST(MainScreenEntriesScenario, AStoreGunWatchedForLandsFreeAndAClosedVideoGivesNothing) {
    ReturningPlayer player(3);
    testsupport::GameHarness h(player.options());
    ASSERT_TRUE(h.started()) << h.error();
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    ASSERT_FALSE(pd.IsNew());
    WeaponStoreUI* store = openStore(h);
    ASSERT_NE(store, nullptr) << h.error();
    // Puts the offer on gun 2 by hand, so the later checks know which gun to expect. In the
    // store's list that gun has index 1, since the list counts from 0.
    store->setFreeAdSet(2);
    ASSERT_TRUE(h.wait(0.3f));
    const std::string free = freeGunButton();
    ASSERT_FALSE(free.empty()) << "the row of gun 2 offers it for a video";

    const BigInteger money = pd.GetMoney();
    const int gems = pd.GetGem();
    const int freeTimes = pd.getFreeGunTimes();
    // Gun 2 must not be on the board yet; otherwise the count of 1 after the video would prove
    // nothing.
    ASSERT_EQ(count(seats(), 2), 0);
    ASSERT_TRUE(h.tap(free)) << h.error();
    ASSERT_TRUE(h.wait(1.0f));
    ASSERT_TRUE(videoShowing()) << "the placeholder video plays first";
    EXPECT_EQ(count(seats(), 2), 0) << "nothing before the video ends";
    h.screenshot("free_gun_video");
    // With the second waited above this makes 5.5 s since the tap, half a second beyond the
    // video's length.
    ASSERT_TRUE(h.wait(4.5f));  // the placeholder's five seconds are over
    EXPECT_FALSE(videoShowing());
    EXPECT_EQ(count(seats(), 2), 1) << "the gun is on the board";
    // Index 1, because the first seat is already taken when the game starts. The stored list is
    // checked apart from the seats shown on the board.
    EXPECT_EQ(pd.getGunList()[1], 2) << "and stored, on the first free seat";
    // Earnings may raise the balance while the video plays, so only a drop would show a charge.
    EXPECT_GE(pd.GetMoney(), money) << "not charged";
    EXPECT_EQ(pd.GetGem(), gems);
    EXPECT_EQ(pd.getFreeGunTimes(), freeTimes + 1);
    EXPECT_FALSE(store->list()[1].hasFreeAd) << "the store took the offer down";
    EXPECT_TRUE(freeGunButton().empty());

    // Closed before the reward: no gun, the offer stays.
    store->setFreeAdSet(2);
    ASSERT_TRUE(h.wait(0.3f));
    ASSERT_FALSE(freeGunButton().empty());
    ASSERT_TRUE(h.tap(freeGunButton())) << h.error();
    // Two of the video's five seconds have passed, so the close button is tapped well before the
    // reward is due.
    ASSERT_TRUE(h.wait(2.0f));
    ASSERT_TRUE(videoShowing());
    ASSERT_TRUE(h.tap("AdPlaceholderVideo/Close")) << h.error();
    // Waits beyond the point where the full video would have ended, so a reward that was only
    // delayed would still be caught.
    ASSERT_TRUE(h.wait(5.0f));
    EXPECT_FALSE(videoShowing());
    EXPECT_EQ(count(seats(), 2), 1) << "no second gun";
    EXPECT_EQ(pd.getFreeGunTimes(), freeTimes + 1);
    EXPECT_TRUE(store->list()[1].hasFreeAd);
}

TEST(MainScreenEntriesScenario, NoVideoToShowMeansAToastAndNoGun) {
    // Set before the harness exists, so the game starts with no video to offer. The inner block
    // destroys the harness before the setting is put back.
    engine::Settings::global().set(DesktopAdsProvider::kNoFillSetting, "1");
    {
        ReturningPlayer player(3);
        testsupport::GameHarness h(player.options());
        ASSERT_TRUE(h.started()) << h.error();
        WeaponStoreUI* store = openStore(h);
        ASSERT_NE(store, nullptr) << h.error();
        store->setFreeAdSet(1);
        ASSERT_TRUE(h.wait(0.3f));
        const std::vector<int> before = seats();
        // Started after the store has opened, so it records just what the tap and the waits after
        // it log.
        LogCapture log;
        ASSERT_TRUE(h.tap(freeGunButton())) << h.error();
        ASSERT_TRUE(h.wait(0.3f));
        EXPECT_TRUE(toastShowing(h, GameText::getText("txt_today_no_ad")));
        // Longer than the five seconds of a video, so one that started late or paid without being
        // seen would change the seats compared below.
        ASSERT_TRUE(h.wait(6.0f));
        EXPECT_FALSE(videoShowing());
        EXPECT_EQ(seats(), before);
        EXPECT_TRUE(log.contains("[PlatformAd] getRewardVideo"));
        EXPECT_TRUE(store->list()[0].hasFreeAd) << "the offer stays";
    }
    // The settings are global and outlive the harness, so the change is undone for the tests that
    // follow.
    engine::Settings::global().set(DesktopAdsProvider::kNoFillSetting, "");
}

TEST(MainScreenEntriesScenario, FillingTheDoubleSeatAtTheRatingLevelAsksForARating) {
    // Gun 9 is the counter-example: the same tap must log no rating request there, but must log
    // one at gun 10. Each pass has its own folder and its own game.
    for (int maxUnlock : {9, 10}) {
        ReturningPlayer player(maxUnlock, 0);
        testsupport::GameHarness h(player.options());
        ASSERT_TRUE(h.started()) << h.error();
        ASSERT_EQ(PlayerDataModel::_Instance().DoubleSeat(), 0);
        LogCapture log;
        ASSERT_TRUE(h.tap("BtnShootRange")) << h.error();
        ASSERT_TRUE(h.wait(0.5f));
        // Index 12 is the double seat, after the 12 board seats with indices 0 to 11.
        EXPECT_EQ(seats()[12], 1) << "the best gun moved to the double seat";
        EXPECT_FALSE(UIManager::_Instance().isOpen("ShootRangePage")) << "an empty double seat only fills it";
        // Comparing the two bools checks both directions: a request at 9 fails just as a missing
        // request at 10 does.
        EXPECT_EQ(log.contains("store rating requested"), maxUnlock == 10) << maxUnlock;
    }
}

TEST(MainScreenEntriesScenario, TheRangeEntryDropsItsLockAndUnlockTextAtGunNine) {
    ReturningPlayer player(8, 1);
    testsupport::GameHarness h(player.options());
    ASSERT_TRUE(h.started()) << h.error();
    auto shown = [](const char* path) {
        GameObject* o = GameObject::FindGlobal(path);
        return o && o->activeInHierarchy();
    };
    ASSERT_TRUE(h.wait(0.2f));
    EXPECT_TRUE(shown("BtnShootRange/unlockText"));
    EXPECT_TRUE(shown("BtnShootRange/panellockTip"));
    // Unlocked while the game runs, so the entry has to refresh itself; a look that was set only
    // at start-up would fail here.
    PlayerDataModel::_Instance().UnlockNewFood(9);
    ASSERT_TRUE(h.wait(0.2f));
    EXPECT_FALSE(shown("BtnShootRange/unlockText"));
    EXPECT_FALSE(shown("BtnShootRange/panellockTip"));
    EXPECT_TRUE(shown("Range_TextEn"));
}

TEST(MainScreenEntriesScenario, TheLevelEntryFillsTheDoubleSeatFirstAndTheLevelCoversTheBoard) {
    ReturningPlayer player(1, 0);
    testsupport::GameHarness h(player.options());
    ASSERT_TRUE(h.started()) << h.error();
    LogCapture log;
    // An empty double seat: the entry fills it and goes no further.
    ASSERT_TRUE(h.tap("BtnShootLevel")) << h.error();
    ASSERT_TRUE(h.wait(0.5f));
    EXPECT_EQ(seats()[12], 1);
    EXPECT_FALSE(engine::SceneManager::get().IsSceneLoaded(MainUI::kLevelScene));
    // Filled: the level comes up; taps where the entry was land on the level, not under it.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(h.tap("BtnShootLevel")) << h.error();
        ASSERT_TRUE(h.wait(0.3f));
    }
    EXPECT_TRUE(engine::SceneManager::get().IsSceneLoaded(MainUI::kLevelScene));
    // Three taps may not make the scene manager log anything, and the text of an offending line is
    // printed with the failure.
    for (const std::string& l : log.lines) EXPECT_EQ(l.find("SceneManager"), std::string::npos) << l;
    // The board under the level takes no touch: nothing is bought.
    ASSERT_TRUE(h.tap("Buy_Button")) << h.error();
    ASSERT_TRUE(h.wait(0.3f));
    // The only gun has moved to the double seat, which leaves seat 0 empty. A purchase would put a
    // gun there, as the same tap does at the end, once the level is gone.
    EXPECT_EQ(seats()[0], 0);
    // Leaving gives the board back.
    MessageCenter::_Instance().SendMsg("nl_game_level_entry", KeyAndValue(std::string(), true));
    ASSERT_TRUE(h.wait(0.3f));
    EXPECT_FALSE(engine::SceneManager::get().IsSceneLoaded(MainUI::kLevelScene));
    ASSERT_TRUE(h.tap("Buy_Button")) << h.error();
    EXPECT_EQ(seats()[0], 1);
}

TEST(MainScreenEntriesScenario, StartingTheGameLogsNoUnknownTextKey) {
    // Captured before the harness is built, so that text looked up during start-up is covered too.
    LogCapture log;
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    ASSERT_TRUE(h.wait(1.0f));
    for (const std::string& l : log.lines) EXPECT_EQ(l.find("Invalid string index"), std::string::npos) << l;
    ASSERT_NE(MainUI::instance(), nullptr);
    ASSERT_NE(MainUI::instance()->mLabelSupplyBoxText, nullptr);
    EXPECT_EQ(MainUI::instance()->mLabelSupplyBoxText->text(), "TAP!");
}

}  // namespace

namespace {

TEST(MainScreenEntriesScenario, TheOfflinePageWaitsForAVideoAtMostTwoSeconds) {
    struct Case {
        bool videoReady;
        bool shownAtOnce;
    };
    // With a video ready the page comes at once, so both flags must already be false. Without one
    // both stay true at first and turn false when the wait is over.
    for (Case c : {Case{true, true}, Case{false, false}}) {
        engine::Settings::global().set(DesktopAdsProvider::kNoFillSetting, c.videoReady ? "" : "1");
        {
            ReturningPlayer player(3);
            testsupport::GameHarness h(player.options());
            ASSERT_TRUE(h.started()) << h.error();
            ASSERT_TRUE(h.wait(1.0f));
            PlayerDataModel& pd = PlayerDataModel::_Instance();
            MainUI* page = MainUI::instance();
            ASSERT_NE(page, nullptr);
            // Goes to the background, moves the clock on and comes back, which gives the player
            // time away to be paid for.
            ASSERT_TRUE(h.run("background\nclock +1000\nforeground")) << h.error();
            // An income is waiting, or the offline page has already taken it over.
            auto* offline = dynamic_cast<OfflineRewardPage*>(UIManager::_Instance().cachedPage("OfflineRewardPage"));
            // The income may be in either place, depending on whether the page has already opened,
            // so finding it in one of them is enough.
            ASSERT_TRUE(pd.LastOfflineReward() > BigInteger(0) || (offline && offline->amount() > BigInteger(0)));
            EXPECT_EQ(page->m_canPopOffline, !c.shownAtOnce) << c.videoReady;
            EXPECT_EQ(pd.OfflineNeedPop(), !c.shownAtOnce) << c.videoReady;
            // Just past the two-second limit, after which the page must have been shown even
            // without a video.
            ASSERT_TRUE(h.wait(2.1f));
            EXPECT_FALSE(page->m_canPopOffline);
            EXPECT_FALSE(pd.OfflineNeedPop()) << "shown by now";
        }
        // Done outside the inner block, after the harness has been destroyed and before the next
        // pass starts its own game.
        engine::Clock::setCurrent(nullptr);
    }
    engine::Settings::global().set(DesktopAdsProvider::kNoFillSetting, "");
}

TEST(MainScreenEntriesScenario, ANewGunDuringThePlaneWarningCallsThePlaneOffWithItsBanner) {
    testsupport::GameHarness::Options o;
    o.drawInterval = 600;  // half a minute of game time, no picture needed
    testsupport::GameHarness h(o);
    ASSERT_TRUE(h.started()) << h.error();
    PlayerDataModel::_Instance().UnlockNewFood(7);
    MainUI* page = MainUI::instance();
    ASSERT_NE(page, nullptr);
    page->startAskSupplyBox(true);
    // The quick wait is 10 s, so this stops about one second into the warning, before the box
    // would drop.
    ASSERT_TRUE(h.wait(11.0f));
    ASSERT_TRUE(page->mSupplyWarn->activeSelf()) << "the plane is announced";
    PlayerDataModel::_Instance().UnlockNewFood(8);
    MessageCenter::_Instance().SendMsg("UI_checkSupplyBoxOpen");
    ASSERT_TRUE(h.wait(0.1f));
    EXPECT_FALSE(page->mSupplyWarn->activeSelf());
    // Long enough for the first plane to have dropped its box, had it not been called off.
    ASSERT_TRUE(h.wait(3.0f));
    EXPECT_FALSE(page->mSupplyBoxBtn->activeSelf()) << "no box from the called-off plane";
    // About 10.6 s after the message (0.1 + 3 + 7.5), a new quick wait is over and the next
    // warning is up. The 2.5 s below then bring its box.
    ASSERT_TRUE(h.wait(7.5f));
    EXPECT_TRUE(page->mSupplyWarn->activeSelf()) << "the quick wait brings the next plane";
    ASSERT_TRUE(h.wait(2.5f));
    EXPECT_TRUE(page->mSupplyBoxBtn->activeSelf());
}

}  // namespace
