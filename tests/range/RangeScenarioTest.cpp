// The shooting range played headless as a player: open it from the main screen, fire
// over the moving target, wait out the clock and collect; the combo-gun lesson; the
// bonus gem; and the shooting level's pause answers leaving the hidden range alone.
#include <gtest/gtest.h>

#include <string>

#include "app/ZorvGameHost.h"
#include "engine/core/GameObject.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/time/Scheduler.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/EventSystem.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/pages/UIHelper.h"
#include "frame/pages/UIManager.h"
#include "guide/ComboGunGuidePage.h"
#include "guide/GuideMnger.h"
#include "player/PlayerDataModel.h"
#include "player/PlayerStore.h"
#include "config/WeaponModel.h"
#include "range/RangeAimUI.h"
#include "range/RangeHeader.h"
#include "range/RangeModel.h"
#include "range/RangeResultPage.h"
#include "range/RangeTargetUI.h"
#include "range/ShootRangePage.h"
#include "services/DesktopAdsProvider.h"
#include "support/GameHarness.h"
#include "support/PageTap.h"
#include "support/TempDir.h"

namespace {

using engine::BigInteger;
using engine::GameObject;

// Prepares a saved game on disk before the harness starts. The store is local to the constructor,
// so it is gone by the time the harness opens the same directory through options(). The tests
// declare the player before the harness, so the directory is destroyed after it.
struct RangePlayer {
    // The two lesson flags are written only when true. Passing false leaves the key out of the
    // save, so the game meets a player who has not had that lesson. The defaults give a player
    // with the single-shot lesson behind them and the combo lesson still to come.
    explicit RangePlayer(int gun, int maxUnlock = 12, bool comboGuideDone = false, bool pointGuideDone = true) {
        engine::KeyValueStore store(dir.str());
        store.setInt("maxUnlock", maxUnlock);
        store.setInt("isNew", 0);
        store.setInt("doubleSeat", gun);
        store.setString("moneyStr", "1000");
        // An empty board, so that the only money coming in is the range's.
        store.setString("gunList", "[0,0,0,0,0,0,0,0,0,0,0,0]");
        if (comboGuideDone) store.setInt("guideComboGun", 1);
        if (pointGuideDone) store.setInt("guidePointGun", 1);
    }
    testsupport::GameHarness::Options options() const {
        testsupport::GameHarness::Options o;
        o.dataDir = dir.str();
        o.drawInterval = 30;
        return o;
    }
    testsupport::TempDir dir{"range"};
};

// A message handler of the test, removed when the test ends (the message center outlives it).
class Listen {
public:
    // The handler is registered under this object's address and the name "test". Callers capture
    // their locals by reference, so those locals must be declared before the Listen and outlive
    // it. The type pointer is stored without copying the text, which suits the string literals
    // passed here.
    template <class F>
    Listen(const char* type, F&& f) : type_(type) {
        MessageCenter::_Instance().AddListener(type_, MsgHandler::slot(this, "test", std::forward<F>(f)));
    }
    // The slot built here has an empty body, so the address and the name are what tie it to the
    // handler added in the constructor. Changing the name in one place means changing it in the
    // other.
    ~Listen() { MessageCenter::_Instance().RemoveListener(type_, MsgHandler::slot(this, "test", [](const KeyAndValue*) {})); }
    // A copy would have a different address from the one registered, so its destructor would ask
    // to remove a handler that was never added under it.
    Listen(const Listen&) = delete;
    Listen& operator=(const Listen&) = delete;

private:
    const char* type_;
};

RangeModel& model() { return RangeModel::_Instance(); }
// Null until the range has been opened once, or if the cached page has another type. The page
// stays cached after it is closed, which lets tests inspect the hidden range.
ShootRangePage* rangePage() { return dynamic_cast<ShootRangePage*>(UIManager::_Instance().cachedPage("ShootRangePage")); }
GameObject* pageChild(const char* name) { return rangePage() ? rangePage()->findChild(name) : nullptr; }

// Holds the sight still over a point of the target face, rings out from the bullseye.
void aimAt(float ringsOut) {
    // This needs the range page to exist, as rangePage() is used here without a null check. The
    // assertion below returns from this helper only; the calling test carries on after it.
    RangeAimUI* aim = rangePage()->mAimPanel;
    GameObject* center = pageChild("Center");
    ASSERT_TRUE(aim && center);
    // A tween still running on the sight would move it again on the next frame and undo the
    // position set below.
    engine::DOKill(&aim->gameObject().transform());
    // The offset is added in the space of Center's parent, then carried through world space into
    // that of the sight's parent. One interval is one ring: 0.2 stays inside the ten, while 2.5
    // lands in the eight. The point is worked out once, so with a moving target the shot has to
    // follow at once.
    const glm::vec2 world = UIHelper::LocalToWorld(center->parent(), glm::vec2(center->transform().localPosition()) +
                                                                          glm::vec2(0, ringsOut * rangePage()->mTargetPanel->interval));
    const glm::vec2 local = UIHelper::WorldToLocal(aim->gameObject().parent(), world);
    aim->gameObject().transform().setLocalPosition(local.x, local.y, 0);
}

// Taps the middle of an object (names like "Pause" exist on several pages).
bool tapObject(testsupport::GameHarness& h, GameObject* o) {
    if (!o || !o->activeInHierarchy() || !o->rectTransform()) return false;
    // Brings the layout up to date first, so that the corners read below are not those of an
    // earlier arrangement.
    engine::UI::layout();
    glm::vec3 c[4];
    o->rectTransform()->GetWorldCorners(c);
    const glm::vec2 m = (glm::vec2(c[0]) + glm::vec2(c[2])) * 0.5f;
    // Corners 0 and 2 are opposite, so their mean is the middle. World corners measure y from the
    // bottom while the tap command measures it from the top, hence the flip: on a screen 1280
    // high, a middle at y 200 is tapped at y 1080.
    return h.tap(std::to_string(m.x) + "," + std::to_string(engine::UI::screenSize().y - m.y));
}

int holes() {
    GameObject* h = pageChild("BulletHoles");
    // A missing holder gives -1, so a check for zero holes cannot pass just because the page or
    // the object is absent.
    return h ? h->childCount() : -1;
}

TEST(RangeScenario, ARoundWithGunNineScoresRingsTensAndACombo_TheResultPaysAndDoublesAfterAVideo) {
    RangePlayer p(9);
    testsupport::GameHarness h(p.options());
    ASSERT_TRUE(h.started()) << h.error();
    WeaponModel* gun = RangeModel::UseWeapon();
    ASSERT_TRUE(gun && !gun->isComboGun);
    // Money is measured around the result page's opening, in the same frame (the double
    // seat keeps earning meanwhile); the first listener runs before the range's own.
    BigInteger atOver, afterOpen, atDouble, afterDouble;
    Listen l_over("range_over", [&](const KeyAndValue*) {
        // Zero stands for "not recorded yet", which works because the save starts with 1000. Only
        // the first message is kept.
        if (atOver == BigInteger(0)) atOver = PlayerDataModel::_Instance().GetMoney();
    });
    Listen l_addMask("UI_range_addMask", [&](const KeyAndValue*) {
        // Takes the first mask request after the round is over; requests from before that are
        // ignored because atOver is still zero.
        if (atOver != BigInteger(0) && afterOpen == BigInteger(0)) afterOpen = PlayerDataModel::_Instance().GetMoney();
    });
    ASSERT_TRUE(h.tap("BtnShootRange")) << h.error();
    ASSERT_TRUE(h.wait(2.3f));  // the target has rolled in and holds in the middle
    ASSERT_EQ(model().gameState, SHOOT_STATE::SHOOTING);
    EXPECT_FALSE(pageChild("Shoot2")->activeInHierarchy()) << "a single-shot gun never shows the combo pad";
    h.screenshot("range_01_start");

    // Three tens in a row, then an eight: real taps on the fire button.
    for (int i = 0; i < 3; ++i) {
        aimAt(0.2f);
        ASSERT_TRUE(h.run("tap Shoot1\nwait 0.05"));
    }
    EXPECT_EQ(model().tenHit, 3);
    // The count rests at -1 and the first ten brings it to 0, so three tens in a row give 0, 1, 2
    // and a maximum of 2. The eight fired further down drops the count to -1 again.
    EXPECT_EQ(model().comboMax, 2);
    EXPECT_EQ(model().score, gun->getGunComboScore(2, 3));
    EXPECT_TRUE(pageChild("Combo")->activeSelf()) << "the combo counter shows from the second ten";
    aimAt(2.5f);
    ASSERT_TRUE(h.run("tap Shoot1\nwait 0.15"));
    EXPECT_EQ(model().ring, 8);
    EXPECT_EQ(model().comboCount, -1);
    EXPECT_EQ(holes(), 4);
    // Four shots have been fired, and the exact difference also shows that no reload has topped
    // the clip up in between.
    EXPECT_EQ(model().bulletClip, gun->bulletCount - 4);
    h.screenshot("range_02_hits_and_combo");
    const BigInteger earned = model().dollar;
    EXPECT_GT(earned, BigInteger(0));

    // The waits so far come to about 2.6 seconds, so this one brings the round to about 57.8 with
    // 2 left on the clock. The 2.8 seconds waited afterwards carry it past zero and leave time for
    // the result page to open.
    ASSERT_TRUE(h.wait(55.2f));
    EXPECT_EQ(model().time, 2);
    EXPECT_TRUE(pageChild("TimingUI")->activeSelf()) << "the last seconds count down over the range";
    h.screenshot("range_03_last_seconds");
    ASSERT_TRUE(h.wait(2.8f));
    ASSERT_TRUE(UIManager::_Instance().isOpen("RangeResultPage"));
    EXPECT_EQ(model().gameState, SHOOT_STATE::OVER);
    EXPECT_EQ(model().dollar, earned) << "waiting earns nothing";
    EXPECT_EQ(afterOpen - atOver, earned);
    // The saved balance is compared with the one in memory, so a payment that was never written to
    // the store would fail here.
    EXPECT_EQ(BigInteger(PlayerStore::get().getString("moneyStr", "")), PlayerDataModel::_Instance().GetMoney());
    ASSERT_TRUE(h.wait(0.8f));
    h.screenshot("range_04_result");

    // Only a message carrying true is recorded; one without a payload or with false is passed
    // over. Measuring from this message to the dollar burst keeps the double seat's income during
    // the video out of the difference.
    Listen l_removeResult("UI_range_removeResult", [&](const KeyAndValue* kv) {
        if (kv && kv->getOr<bool>(false)) atDouble = PlayerDataModel::_Instance().GetMoney();
    });
    Listen l_show_dollarAction("UI_show_dollarAction", [&](const KeyAndValue*) {
        afterDouble = PlayerDataModel::_Instance().GetMoney();
    });
    ASSERT_TRUE(h.tap("btn_double")) << h.error();
    ASSERT_TRUE(h.wait(DesktopAdsProvider::kVideoSeconds + 0.6f));
    EXPECT_EQ(afterDouble - atDouble, earned) << "the doubled collect adds the same again";
    EXPECT_EQ(BigInteger(PlayerStore::get().getString("moneyStr", "")), PlayerDataModel::_Instance().GetMoney());
    EXPECT_FALSE(UIManager::_Instance().isOpen("ShootRangePage"));
    EXPECT_EQ(model().gameState, SHOOT_STATE::INIT);
    ASSERT_TRUE(h.wait(1.0f));
    h.screenshot("range_04b_doubled");
}

TEST(RangeScenario, AComboGunsFirstVisitTeachesThePullThenStartsTheRound) {
    RangePlayer p(3);
    testsupport::GameHarness h(p.options());
    ASSERT_TRUE(h.started()) << h.error();
    ASSERT_TRUE(RangeModel::UseWeapon()->isComboGun);
    ASSERT_TRUE(h.tap("BtnShootRange")) << h.error();
    ASSERT_TRUE(h.wait(1.0f));
    auto* guide = dynamic_cast<ComboGunGuidePage*>(UIManager::_Instance().cachedPage("ComboGunGuidePage"));
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(UIManager::_Instance().isOpen("ComboGunGuidePage"));
    EXPECT_EQ(model().gameState, SHOOT_STATE::INIT) << "no round while the lesson runs";
    EXPECT_FALSE(guide->mBtnStart->activeSelf());
    ASSERT_TRUE(h.wait(3.0f));
    h.screenshot("range_05_combo_guide");

    // Hold the practice grip and pull it well past half its travel for two seconds.
    GameObject* slider = guide->findChild("ShootSlider");
    ASSERT_NE(slider, nullptr);
    engine::EventSystem* events = engine::EventSystem::current();
    ASSERT_NE(events, nullptr);
    glm::vec3 c[4];
    engine::UI::layout();
    slider->rectTransform()->GetWorldCorners(c);
    const glm::vec2 at = (glm::vec2(c[0]) + glm::vec2(c[2])) * 0.5f;
    events->pointerDown(at);
    h.frames(2);
    // The grip is dragged down 6 units a frame over ten frames, 60 in all, since y grows upwards
    // here. Spreading the drag over frames lets the page see a moving finger, and the pointer
    // stays down afterwards to keep the pull held.
    for (int i = 1; i <= 10; ++i) {
        events->pointerMove(at - glm::vec2(0, 6.0f * float(i)));
        h.frames(1);
    }
    h.frames(30);
    h.screenshot("range_06_combo_guide_pull");
    // With the 30 frames before the screenshot this makes 140 at full pull, about 2.3 seconds at
    // 60 frames a second, just beyond the two seconds the practice asks for.
    h.frames(110);
    EXPECT_TRUE(guide->mBtnStart->activeSelf()) << "a strong two-second pull ends the practice";
    events->pointerUp(at - glm::vec2(0, 60));
    ASSERT_TRUE(h.wait(1.2f));
    h.screenshot("range_07_combo_guide_done");
    ASSERT_TRUE(testsupport::tapOn(h, guide, "btnStart"));
    ASSERT_TRUE(h.wait(0.6f));
    EXPECT_TRUE(PlayerDataModel::_Instance().IsGuideComboGun());
    // Checks the stored flag as well as the one in memory, because the stored one is what keeps
    // the lesson from returning in a later session.
    EXPECT_EQ(PlayerStore::get().getInt("guideComboGun", 0), 1);
    EXPECT_EQ(model().gameState, SHOOT_STATE::SHOOTING);
    EXPECT_TRUE(pageChild("Shoot2")->activeInHierarchy());
    EXPECT_FALSE(pageChild("Shoot1")->activeInHierarchy()) << "a combo gun never shows the fire button";
}

TEST(RangeScenario, WithoutInputTheLessonsStartButtonComesAfterThirtySeconds) {
    RangePlayer p(3);
    testsupport::GameHarness h(p.options());
    ASSERT_TRUE(h.started()) << h.error();
    ASSERT_TRUE(h.tap("BtnShootRange")) << h.error();
    auto* guide = dynamic_cast<ComboGunGuidePage*>(UIManager::_Instance().cachedPage("ComboGunGuidePage"));
    ASSERT_NE(guide, nullptr);
    // The two waits bracket the limit: the button must still be hidden after 29 seconds and be
    // there after 30.5.
    ASSERT_TRUE(h.wait(29.0f));
    EXPECT_FALSE(guide->mBtnStart->activeSelf());
    ASSERT_TRUE(h.wait(1.5f));
    EXPECT_TRUE(guide->mBtnStart->activeSelf());
}

TEST(RangeScenario, ComboFireWithThePullHeldRunsTheClipDownAndReloads) {
    // The third argument marks the combo lesson as done, so the round starts without the guide
    // page and the slider found below is the range's own.
    RangePlayer p(3, 12, true);
    testsupport::GameHarness h(p.options());
    ASSERT_TRUE(h.started()) << h.error();
    ASSERT_TRUE(h.tap("BtnShootRange")) << h.error();
    ASSERT_TRUE(h.wait(2.2f));
    EXPECT_FALSE(UIManager::_Instance().isOpen("ComboGunGuidePage")) << "the lesson was learnt before";
    WeaponModel* gun = RangeModel::UseWeapon();
    GameObject* slider = pageChild("ShootSlider");
    ASSERT_NE(slider, nullptr);
    engine::EventSystem* events = engine::EventSystem::current();
    glm::vec3 c[4];
    engine::UI::layout();
    slider->rectTransform()->GetWorldCorners(c);
    const glm::vec2 at = (glm::vec2(c[0]) + glm::vec2(c[2])) * 0.5f;
    events->pointerDown(at);
    h.frames(1);
    for (int i = 1; i <= 8; ++i) {
        events->pointerMove(at - glm::vec2(0, 5.0f * float(i)));
        h.frames(1);
    }
    h.frames(20);
    h.screenshot("range_08_combo_fire");
    EXPECT_LT(model().bulletClip, gun->bulletCount);
    h.frames(600);
    events->pointerUp(at);
    h.frames(2);
    // The sight is not steered in this test, so a single hit or ten from the whole burst is
    // enough.
    EXPECT_GE(model().hitCount + model().tenHit, 1);
}

TEST(RangeScenario, ReachingTheGemTargetOpensTheBonusAndBreakingTheGemPaysItsGems) {
    RangePlayer p(9);
    testsupport::GameHarness h(p.options());
    ASSERT_TRUE(h.started()) << h.error();
    PlayerDataModel& player = PlayerDataModel::_Instance();
    const int gemsBefore = player.GetGem();
    // Read before the round, because the gem level rises when the gem is paid and the next row
    // would then be another one. Column 1 is the score to reach, column 2 the gem's strength and
    // column 3 the gems it pays.
    const auto row = player.GetNextGemLevelData();
    ASSERT_TRUE(row.has_value());
    ASSERT_TRUE(h.tap("BtnShootRange")) << h.error();
    ASSERT_TRUE(h.wait(2.3f));
    ASSERT_EQ(model().targetScore, (*row)[1]);
    // A long run of tens, each a real shot through the sight.
    for (int i = 0; i < 60 && !model().mIsReachTarget; ++i) {
        aimAt(0);
        // Keeps at least two bullets before the shot, so one is left after it and the run is not
        // held up by a reload.
        model().bulletClip = std::max(model().bulletClip, 2);
        ASSERT_TRUE(h.run("tap Shoot1\nwait 0.02"));
    }
    ASSERT_TRUE(model().mIsReachTarget);
    EXPECT_TRUE(pageChild("ReachEn")->activeSelf());
    ASSERT_TRUE(h.wait(0.7f));
    h.screenshot("range_09_target_reached");
    // Ends the round at once instead of waiting out the clock; the wait that follows lets the game
    // notice and open the bonus page.
    model().setTime(0);
    ASSERT_TRUE(h.wait(1.5f));
    ASSERT_TRUE(UIManager::_Instance().isOpen("RangeShowBonusPage"));
    h.screenshot("range_10_bonus_page");
    ASSERT_TRUE(h.tap("btn_start")) << h.error();
    ASSERT_TRUE(h.wait(0.6f));
    ASSERT_EQ(model().gameState, SHOOT_STATE::GEM_BONUS);
    EXPECT_EQ(model().bloodUp, (*row)[2]);
    EXPECT_TRUE(pageChild("Diamond")->activeSelf());
    GameObject* gem = pageChild("img_bigGem");
    ASSERT_NE(gem, nullptr);
    // A tougher gem than the first row's, so that a few hits show it cracking; the gems it
    // holds stay the row's.
    model().setBloodUp(model().bloodUp * 8);
    RangeAimUI* aim = rangePage()->mAimPanel;
    for (int i = 0; i < 400 && model().gameState == SHOOT_STATE::GEM_BONUS; ++i) {
        engine::DOKill(&aim->gameObject().transform());
        // The gem's local height is copied straight across without the conversion aimAt does, so
        // this relies on both parents sharing the same origin and scale vertically. It is repeated
        // before the shot because the gem's position may have changed.
        aim->gameObject().transform().setLocalPosition(0, gem->transform().localPosition().y, 0);
        model().bulletClip = std::max(model().bulletClip, 2);
        ASSERT_TRUE(h.run("tap Shoot1\nwait 0.02"));
        if (i == 2) {
            ASSERT_TRUE(h.wait(0.1f));
            h.screenshot("range_11_bonus_gem");
        }
    }
    ASSERT_EQ(model().earnGem, (*row)[3]);
    ASSERT_TRUE(h.wait(1.0f));
    ASSERT_TRUE(UIManager::_Instance().isOpen("RangeResultPage"));
    EXPECT_EQ(player.GetGem(), gemsBefore + (*row)[3]);
    EXPECT_EQ(PlayerStore::get().getInt("gemLevel", 0), 2) << "the gem level is raised once";
    h.screenshot("range_12_result_with_gems");
    ASSERT_TRUE(h.tap("btn_get")) << h.error();
    ASSERT_TRUE(h.wait(0.6f));
    EXPECT_EQ(player.GetGem(), gemsBefore + (*row)[3]) << "collecting pays nothing more";
    EXPECT_FALSE(UIManager::_Instance().isOpen("ShootRangePage"));
}

TEST(RangeScenario, TheShootingLevelsPauseAnswersLeaveTheHiddenRangeAlone) {
    RangePlayer p(9);
    testsupport::GameHarness h(p.options());
    ASSERT_TRUE(h.started()) << h.error();
    // Money around the exit, in the same delivery: the first listener runs before the
    // range's own, the second after it.
    BigInteger atExit, afterExit;
    Listen l_before("UI_pause_exit", [&](const KeyAndValue*) {
        if (atExit == BigInteger(0)) atExit = PlayerDataModel::_Instance().GetMoney();
    });
    // A round played and left, so the page stays cached behind the main screen.
    ASSERT_TRUE(h.tap("BtnShootRange")) << h.error();
    ASSERT_TRUE(h.wait(2.3f));
    aimAt(0);
    ASSERT_TRUE(h.run("tap Shoot1\nwait 0.1"));
    ASSERT_TRUE(h.tap("Pause")) << h.error();
    ASSERT_TRUE(h.wait(0.6f));
    h.screenshot("range_13_pause");
    Listen l_after("UI_pause_exit", [&](const KeyAndValue*) {
        // The exit message is sent again further down, by hand and from the real level. Keeping
        // the first value ties both readings to the exit from the range.
        if (afterExit == BigInteger(0)) afterExit = PlayerDataModel::_Instance().GetMoney();
    });
    ASSERT_TRUE(h.tap("btnExit")) << h.error();
    ASSERT_TRUE(h.wait(1.0f));
    // The model keeps the round's dollars after the exit although they were not paid out. Being
    // above zero, they make the later comparison able to catch a reset.
    EXPECT_GT(model().dollar, BigInteger(0));
    EXPECT_EQ(afterExit, atExit) << "leaving from the pause page grants nothing";
    ASSERT_FALSE(UIManager::_Instance().isOpen("ShootRangePage"));
    ASSERT_EQ(model().gameState, SHOOT_STATE::INIT);
    ASSERT_NE(GameObject::FindGlobal("AdPlaceholderInterstitial"), nullptr) << "a strong player leaving sees an interstitial";
    ASSERT_TRUE(h.tap("AdPlaceholderInterstitial/Close")) << h.error();
    ASSERT_TRUE(h.wait(0.5f));
    const BigInteger dollar = model().dollar;
    const int score = model().score;
    const int clip = model().bulletClip;
    RangeHeader* header = rangePage()->mHeader;
    const int masks = header->maskRequests();

    // What the level's pause page sends when its player pauses, resumes and restarts.
    auto& mc = MessageCenter::_Instance();
    // The range and the level answer to the same message names, and the hidden page is still
    // cached. The pause after a message gives a delayed reaction time to show before the state is
    // compared.
    for (const char* m : {"UI_pause_start", "UI_removeMask", "UI_pause_continue", "UI_pause_restart", "UI_pause_exit"}) {
        mc.SendMsg(m);
        ASSERT_TRUE(h.wait(0.2f));
    }
    EXPECT_EQ(model().gameState, SHOOT_STATE::INIT);
    EXPECT_EQ(model().dollar, dollar);
    EXPECT_EQ(model().score, score);
    EXPECT_EQ(model().bulletClip, clip);
    EXPECT_FALSE(header->timerRunning());
    EXPECT_FALSE(rangePage()->mTargetPanel->moving());
    EXPECT_EQ(header->maskRequests(), masks);

    // The same inside the real shooting level: pause, restart, pause, exit.
    PlayerDataModel::_Instance().setChallengeLevel(5);  // past the first lessons, which cannot pause
    ASSERT_TRUE(h.tap("BtnShootLevel")) << h.error();
    ASSERT_TRUE(h.wait(4.0f));
    GameObject* levelUi = GameObject::FindGlobal("NewShootLevelUI");
    ASSERT_NE(levelUi, nullptr);
    GameObject* levelPause = levelUi->Find("TopBar/Pause");
    ASSERT_TRUE(tapObject(h, levelPause)) << h.error();
    ASSERT_TRUE(h.wait(0.6f));
    h.screenshot("range_14_level_pause");
    ASSERT_TRUE(h.tap("btnRestart")) << h.error();
    ASSERT_TRUE(h.wait(3.0f));
    // The pointer found before the restart is used again, so the level's interface object has to
    // survive a restart.
    ASSERT_TRUE(tapObject(h, levelPause)) << h.error();
    ASSERT_TRUE(h.wait(0.6f));
    ASSERT_TRUE(h.tap("btnExit")) << h.error();
    ASSERT_TRUE(h.wait(1.5f));
    EXPECT_EQ(model().gameState, SHOOT_STATE::INIT);
    EXPECT_EQ(model().dollar, dollar);
    EXPECT_EQ(model().score, score);
    EXPECT_EQ(model().bulletClip, clip);
    EXPECT_FALSE(header->timerRunning());
    EXPECT_FALSE(rangePage()->mTargetPanel->moving());
    EXPECT_EQ(header->maskRequests(), masks);
    EXPECT_EQ(holes(), 1) << "the range's hole stays as the round was left";
}

TEST(RangeScenario, RestartFromThePauseBeginsAFreshRoundWithOneClock) {
    RangePlayer p(9);
    testsupport::GameHarness h(p.options());
    ASSERT_TRUE(h.started()) << h.error();
    ASSERT_TRUE(h.tap("BtnShootRange")) << h.error();
    ASSERT_TRUE(h.wait(2.3f));
    aimAt(0);
    ASSERT_TRUE(h.run("tap Shoot1\nwait 0.1"));
    ASSERT_GT(model().score, 0);
    // A second start while the clock runs must not make it run twice as fast.
    rangePage()->mHeader->startTimer();
    const int t0 = model().time;
    ASSERT_TRUE(h.wait(3.0f));
    // At normal speed three seconds take 3 off the clock; two timers running together would take
    // off about 6, well outside the tolerance of 1.
    EXPECT_NEAR(model().time, t0 - 3, 1);
    ASSERT_TRUE(h.tap("Pause")) << h.error();
    ASSERT_TRUE(h.wait(0.6f));
    const int paused = model().time;
    ASSERT_TRUE(h.wait(2.0f));
    EXPECT_EQ(model().time, paused) << "the clock stops while paused";
    ASSERT_TRUE(h.tap("btnRestart")) << h.error();
    ASSERT_TRUE(h.wait(0.5f));
    EXPECT_EQ(model().gameState, SHOOT_STATE::SHOOTING);
    EXPECT_EQ(model().score, 0);
    EXPECT_EQ(model().tenHit, 0);
    EXPECT_EQ(holes(), 0);
    EXPECT_EQ(rangePage()->mHeader->maskRequests(), 0) << "the pause page's mask is gone";
    ASSERT_TRUE(h.wait(4.0f));
    // About 4.5 seconds have passed since the restart, so 4 to 6 gone is accepted. An old timer
    // still running beside the new one would have taken about 9.
    EXPECT_NEAR(model().time, RangeModel::roundLength() - 5, 1);
}

TEST(RangeScenario, TheFirstRoundWithASingleShotGunTeachesTheShotAndDoublesForFree) {
    RangePlayer p(9, 12, false, false);
    testsupport::GameHarness h(p.options());
    ASSERT_TRUE(h.started()) << h.error();
    ASSERT_TRUE(h.tap("BtnShootRange")) << h.error();
    ASSERT_TRUE(h.wait(2.6f));
    EXPECT_EQ(GuideMnger::_Instance().Step(), GUIDE_STEP::NEW_SHOOT_FIRE);
    EXPECT_FALSE(rangePage()->mTargetPanel->moving()) << "the target waits in the middle for the first shot";
    aimAt(0);
    ASSERT_TRUE(h.run("tap Shoot1\nwait 0.3"));
    EXPECT_TRUE(rangePage()->mTargetPanel->moving());
    model().setTime(0);
    ASSERT_TRUE(h.wait(1.5f));
    ASSERT_TRUE(UIManager::_Instance().isOpen("RangeResultPage"));
    EXPECT_EQ(GuideMnger::_Instance().Step(), GUIDE_STEP::NEW_SHOOT_REWARD);
    auto* result = dynamic_cast<RangeResultPage*>(UIManager::_Instance().cachedPage("RangeResultPage"));
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->mPanelFree->activeSelf());
    EXPECT_FALSE(result->mPanelAd->activeSelf());
    const BigInteger earned = model().dollar;
    // Without this, a round that earned nothing would let the doubling check below pass as zero
    // equal to zero.
    ASSERT_GT(earned, BigInteger(0));
    BigInteger atDouble, afterDouble;
    Listen leave("UI_range_removeResult", [&](const KeyAndValue*) { atDouble = PlayerDataModel::_Instance().GetMoney(); });
    Listen burst("UI_show_dollarAction", [&](const KeyAndValue*) { afterDouble = PlayerDataModel::_Instance().GetMoney(); });
    ASSERT_TRUE(h.tap("btn_double")) << h.error();
    ASSERT_TRUE(h.wait(0.3f));
    EXPECT_EQ(GameObject::FindGlobal("AdPlaceholderVideo"), nullptr) << "the lesson's double needs no video";
    EXPECT_EQ(afterDouble - atDouble, earned);
    // Moves the guide on from the reward step, as the manager is a shared instance and not owned
    // by this test.
    GuideMnger::_Instance().setStep(GUIDE_STEP::NEW_DONE);
}

TEST(RangeScenario, WithoutAGemRowTheReachedTargetGoesStraightToTheResult) {
    RangePlayer p(9);
    testsupport::GameHarness h(p.options());
    ASSERT_TRUE(h.started()) << h.error();
    ASSERT_TRUE(h.tap("BtnShootRange")) << h.error();
    ASSERT_TRUE(h.wait(2.3f));
    ASSERT_GT(model().targetScore, 0);
    // Sets the score directly instead of shooting for it. The assertion after it confirms that the
    // bonus condition holds, so the bonus page staying shut can only come from the missing row.
    model().setScore(model().targetScore);
    ASSERT_TRUE(model().isReachGemTargetScore());
    // A tutorial step that hides the gem rows: the bonus gem could never break.
    struct TutorialHost : ZorvGameHost {
        bool guideRunning() const override { return true; }
    } tutorial;
    GameHost* game = &GameHost::get();
    GameHost::install(&tutorial);
    model().setTime(0);
    ASSERT_TRUE(h.wait(1.5f));
    // The game's own host goes back in before the local one leaves scope, since install was given
    // that local's address.
    GameHost::install(game);
    EXPECT_FALSE(UIManager::_Instance().isOpen("RangeShowBonusPage"));
    EXPECT_TRUE(UIManager::_Instance().isOpen("RangeResultPage"));
    EXPECT_EQ(model().gameState, SHOOT_STATE::OVER);
}

}  // namespace
