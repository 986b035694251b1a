/*
 * Records what a GuideMnger sends out and compares it with the exact lines expected for each step,
 * page pointer and change of track. The fixture puts the player record on a temporary store, turns
 * overlay messages into text in sent, and collects analytics in two more lists. A test sets or
 * finishes a step on its own guide, then calls take() to read the messages and empty the list for
 * the next check. Player data, messages and statistics are reached through shared objects, so
 * SetUp connects them and TearDown has to disconnect them again.
 */
#include "guide/GuideMnger.h"

#include <gtest/gtest.h>

#include <any>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AnalyticsProvider.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/messages/MsgHandler.h"
#include "frame/text/GameText.h"
#include "player/PlayerDataModel.h"
#include "player/PlayerStore.h"
#include "player/StoreKeys.h"
#include "services/AdStatistics.h"
#include "services/ZorvStatistics.h"
#include "support/TempDir.h"

namespace {

// Every message the tutorial sends, written as "name value" in the order sent.
const std::vector<std::string> kTutorialMessages = {
    "UI_tutorial_hide",          "UI_tutorial_finger_emotion", "UI_bubble_visible",
    "UI_bubble_direction",       "UI_tutorial_finger_angle",   "UI_tutorial_desc_direction",
    "UI_tutorial_finger_direction", "UI_tutorial_text_visible", "UI_tutorial_text",
    "UI_tutorial_show",          "UI_hide_guide_buy_finger",   "GUIDE_UI_helpTriggerNext",
};

// Tries the possible value types in turn; get gives null for a type the value does not have, so
// the first match decides. A message without a value gives an empty text, and a type not handled
// here gives "?", which shows up in the comparison instead of being lost.
std::string describe(const KeyAndValue* kv) {
    if (!kv || !kv->hasValue()) return "";
    if (auto* b = kv->get<bool>()) return *b ? "true" : "false";
    if (auto* i = kv->get<int>()) return std::to_string(*i);
    if (auto* s = kv->get<std::string>()) return "'" + *s + "'";
    if (auto* e = kv->get<FINGER_EMOTION>()) return *e == FINGER_EMOTION::TOUCH ? "TOUCH" : "MOVE";
    if (auto* d = kv->get<ZORV_DIRECTION>()) {
        // Indexed by the enum's number, so the names must stay in the order of ZORV_DIRECTION's
        // values.
        const char* names[] = {"LEFT", "DOWN", "UP", "RIGHT"};
        return names[int(*d)];
    }
    // The parts are cut to whole numbers, enough for the mirror scales: (-1, 1) reads "(-1,1)". A
    // scale of 0.5 would read as 0.
    if (auto* v = kv->get<glm::vec2>()) return "(" + std::to_string(int(v->x)) + "," + std::to_string(int(v->y)) + ")";
    if (auto* s = kv->get<GUIDE_STEP>()) return GuideMnger::stepName(*s);
    if (auto* o = kv->get<engine::GameObject*>()) return *o ? (*o)->name() : "null";
    return "?";
}

// Keeps events and properties in one list, so their order relative to each other can be checked:
// an event reads "guide {...}" and a property "set guide=3". The once-only and adding calls are
// dropped and leave no line.
struct Analytics : engine::AnalyticsProvider {
    std::vector<std::string> lines;
    void logEvent(const std::string& name, const Properties& p) override { lines.push_back(name + " " + p.dump()); }
    void setUserProperty(const std::string& name, const Properties& v) override { lines.push_back("set " + name + "=" + v.dump()); }
    void setUserPropertyOnce(const std::string&, const Properties&) override {}
    void addUserProperty(const std::string&, double) override {}
};

// A fresh player record on a temporary store, the tutorial's messages and its analytics
// written down. Each test drives its own GuideMnger, so nothing is left behind.
class GuideMngerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store must be attached before Init, which loads the player record from it.
        PlayerStore::attach(&store);
        PlayerDataModel::_Instance().Init();
        // The listeners below are tied to this token instead of being removed one by one, so it
        // has to exist before they are added.
        life = std::make_shared<int>(0);
        for (const auto& name : kTutorialMessages)
            MessageCenter::_Instance().AddListener(
                name, MsgHandler::slot(this, name, [this, name](const KeyAndValue* kv) {
                          const std::string v = describe(kv);
                          // A message without a value is written as its bare name, with no space
                          // after it, which is how the expected lists spell UI_tutorial_hide.
                          sent.push_back(v.empty() ? name : name + " " + v);
                      }).tiedTo(life));
        ZorvStatistics::setProvider(analytics);
        AdStatistics::setCustomEventSink([this](const std::string& name, const std::map<std::string, std::string>*) {
            custom.push_back(name);
        });
    }
    void TearDown() override {
        // Dropping the token ends the message listeners, and the next two calls let go of the sink
        // and the provider. The listeners and the sink hold this fixture's address, so they must
        // be gone before it is.
        life.reset();
        AdStatistics::setCustomEventSink(nullptr);
        ZorvStatistics::setProvider(nullptr);
        // The player model is shared between tests. Loading it again with no store attached clears
        // this test's values and keeps it from using a store that is about to be destroyed.
        PlayerStore::attach(nullptr);
        PlayerDataModel::_Instance().Init();
    }
    std::vector<std::string> take() {
        std::vector<std::string> out;
        // The swap leaves sent empty, so the next call returns just what was sent after this one.
        out.swap(sent);
        return out;
    }
    // The record read back from the store, as at the next start.
    void reload() {
        PlayerStore::attach(&store);
        PlayerDataModel::_Instance().Init();
    }
    // -1 marks a key that was never written, so a stored 0 can be told from no value.
    int storedInt(const char* key) { return store.getInt(key, -1); }

    // Member order matters: the directory must exist before the store opens in it, and since
    // members are destroyed in reverse, the store is gone before its directory and the guide
    // before the engine.
    engine::Engine engine;
    testsupport::TempDir dir{"guide-steps"};
    engine::KeyValueStore store{dir.str()};
    std::shared_ptr<int> life;
    std::vector<std::string> sent;
    std::vector<std::string> custom;
    std::shared_ptr<Analytics> analytics = std::make_shared<Analytics>();
    GuideMnger guide;
};

using Lines = std::vector<std::string>;

// The set-up that follows each step, as the overlay hears it.
TEST_F(GuideMngerTest, EachStepSetsTheOverlayUpInOrder) {
    // The shooting range steps show the bubble in languages other than English, so this holds
    // "true" when the text is not English.
    const std::string en = GameText::_Instance().isEn() ? "false" : "true";
    struct Case {
        GUIDE_STEP step;
        Lines messages;
    };
    // The part most steps share: five overlay settings and then the trigger, which comes last
    // because it tells listeners that the overlay is ready for the step. For NEW_BUY1 it gives
    // angle 0, UP, (1,1), false, the text and "GUIDE_UI_helpTriggerNext NEW_BUY1".
    auto tail = [](const std::string& desc, const std::string& scale, const std::string& visible, const std::string& key,
                   const std::string& step) {
        return Lines{"UI_tutorial_finger_angle 0", "UI_tutorial_desc_direction " + desc,
                     "UI_tutorial_finger_direction " + scale, "UI_tutorial_text_visible " + visible,
                     "UI_tutorial_text '" + GameText::getText(key) + "'", "GUIDE_UI_helpTriggerNext " + step};
    };
    auto join = [](Lines a, const Lines& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Lines touchNoBubble = {"UI_tutorial_hide", "UI_tutorial_finger_emotion TOUCH", "UI_bubble_visible false"};
    const Lines moveNoBubble = {"UI_tutorial_hide", "UI_tutorial_finger_emotion MOVE", "UI_bubble_visible false"};
    const Lines range = {"UI_tutorial_hide", "UI_tutorial_finger_emotion TOUCH", "UI_bubble_visible " + en};
    const std::vector<Case> cases = {
        {GUIDE_STEP::NEW_SHOOT, join(touchNoBubble, tail("UP", "(-1,1)", "false", "txt_tutorialPage_new_shoot", "NEW_SHOOT"))},
        {GUIDE_STEP::NEW_BUY1, join(touchNoBubble, tail("UP", "(1,1)", "false", "txt_tutorialPage_new_buy1", "NEW_BUY1"))},
        {GUIDE_STEP::NEW_MERGE, join(moveNoBubble, tail("UP", "(1,1)", "true", "txt_tutorialPage_new_merge", "NEW_MERGE"))},
        // Delayed: the unlock page asks for its own pointer, so no trigger.
        {GUIDE_STEP::NEW_UNLOCK,
         {"UI_tutorial_hide", "UI_tutorial_finger_emotion TOUCH", "UI_bubble_visible true", "UI_bubble_direction LEFT",
          "UI_tutorial_finger_angle 0", "UI_tutorial_desc_direction UP", "UI_tutorial_finger_direction (1,1)",
          "UI_tutorial_text_visible true", "UI_tutorial_text '" + GameText::getText("guide_tap_to_close") + "'"}},
        {GUIDE_STEP::NEW_SHOW, join(moveNoBubble, tail("UP", "(1,1)", "true", "txt_tutorialPage_new_show", "NEW_SHOW"))},
        {GUIDE_STEP::NEW_SHOOT2, join(touchNoBubble, tail("UP", "(-1,1)", "false", "txt_tutorialPage_new_shoot2", "NEW_SHOOT2"))},
        {GUIDE_STEP::NEW_BUY2, join(touchNoBubble, tail("UP", "(1,1)", "false", "txt_tutorialPage_new_buy2", "NEW_BUY2"))},
        {GUIDE_STEP::NEW_DONE, {"UI_tutorial_hide", "UI_tutorial_hide", "GUIDE_UI_helpTriggerNext NEW_DONE"}},
        {GUIDE_STEP::NEW_SHOOT_FIRE,
         join(range, tail("UP", "(1,1)", "true", "ShootingRangePage_guide_fire", "NEW_SHOOT_FIRE"))},
        {GUIDE_STEP::NEW_SHOOT_REWARD,
         join(range, tail("UP", "(1,1)", "false", "ShootingResultPage_guide", "NEW_SHOOT_REWARD"))},
        {GUIDE_STEP::NEW_DONE2, join(touchNoBubble, {"GUIDE_UI_helpTriggerNext NEW_DONE2"})},
        // Defined but never reached: set up as the range steps, without the texts.
        {GUIDE_STEP::NEW_SHOOT2_FIRE, join(range, {"GUIDE_UI_helpTriggerNext NEW_SHOOT2_FIRE"})},
        {GUIDE_STEP::NEW_INIT, join(touchNoBubble, {"GUIDE_UI_helpTriggerNext NEW_INIT"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(GuideMnger::stepName(c.step));
        guide.setStep(GUIDE_STEP::NEW_DONE2);  // a step every case differs from
        // Throws away what the move to NEW_DONE2 sent, leaving the case's own messages. In the
        // NEW_DONE2 case the same step is set twice, and the second call must still send its whole
        // set.
        take();
        guide.setStep(c.step);
        EXPECT_EQ(guide.Step(), c.step);
        EXPECT_EQ(take(), c.messages);
        // Only the last line is compared, since the list keeps growing across the cases.
        EXPECT_EQ(analytics->lines.back(), "set guide=" + std::to_string(int(c.step)));
    }
}

TEST_F(GuideMngerTest, FinishingMovesOnOnlyFromTheCurrentStepAndReportsIt) {
    guide.setStep(GUIDE_STEP::NEW_BUY1);
    analytics->lines.clear();
    take();

    // Steps before and after the current one are both tried. A finish that arrives early or late
    // must leave no trace: no move, no message and no statistics.
    for (GUIDE_STEP other : {GUIDE_STEP::NEW_SHOOT, GUIDE_STEP::NEW_MERGE, GUIDE_STEP::NEW_DONE}) guide.finishStep(other);
    EXPECT_EQ(guide.Step(), GUIDE_STEP::NEW_BUY1);
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(analytics->lines.empty());
    EXPECT_TRUE(custom.empty());

    guide.finishStep(GUIDE_STEP::NEW_BUY1);
    EXPECT_EQ(guide.Step(), GUIDE_STEP::NEW_MERGE);
    EXPECT_EQ(take().back(), "GUIDE_UI_helpTriggerNext NEW_MERGE");
    // The new step is set first and the finished one reported after it, so the property already
    // holds 3, NEW_MERGE, while the event carries 2, NEW_BUY1.
    EXPECT_EQ(analytics->lines, (Lines{"set guide=3", "guide {\"guidest\":2}"}));
    EXPECT_EQ(custom, (Lines{"完成引导-NEW_BUY1"}));

    // Finishing the same step twice counts once.
    guide.finishStep(GUIDE_STEP::NEW_BUY1);
    EXPECT_EQ(guide.Step(), GUIDE_STEP::NEW_MERGE);
    EXPECT_EQ(custom.size(), 1u);
}

TEST_F(GuideMngerTest, RefreshingABeginnerStepSetsItUpAgainWithoutATrigger) {
    guide.setStep(GUIDE_STEP::NEW_MERGE);
    EXPECT_FALSE(guide.isDelayShow());
    take();
    // The refresh sends the step's settings again but holds back the trigger, so the last message
    // is the text. It also raises the delay flag, which is what suppresses the trigger when the
    // step is set again below.
    guide.refreshGuideParam();
    const Lines again = take();
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.front(), "UI_tutorial_hide");
    EXPECT_EQ(again.back(), "UI_tutorial_text '" + GameText::getText("txt_tutorialPage_new_merge") + "'");
    EXPECT_TRUE(guide.isDelayShow());
    // Setting the same step keeps the delay; moving on clears it.
    guide.setStep(GUIDE_STEP::NEW_MERGE);
    // rfind with position 0 can match only at the start, so a result of 0 means the message begins
    // with this name.
    EXPECT_EQ(take().back().rfind("UI_tutorial_text ", 0), 0u);
    guide.finishStep(GUIDE_STEP::NEW_MERGE);
    EXPECT_TRUE(guide.isDelayShow());  // the unlock step is delayed by itself
    // NEW_SHOW is not delayed by itself, so leaving the unlock step clears the flag and the
    // trigger comes back.
    guide.finishStep(GUIDE_STEP::NEW_UNLOCK);
    EXPECT_FALSE(guide.isDelayShow());
    EXPECT_EQ(take().back(), "GUIDE_UI_helpTriggerNext NEW_SHOW");

    // Outside the beginner track nothing is refreshed.
    for (GUIDE_STEP s : {GUIDE_STEP::NEW_DONE, GUIDE_STEP::NEW_SHOOT_FIRE}) {
        guide.setStep(s);
        take();
        guide.refreshGuideParam();
        EXPECT_TRUE(take().empty());
        EXPECT_FALSE(guide.isDelayShow());
    }
}

TEST_F(GuideMngerTest, TheLastBeginnerStepClearsNewButForcingTheEndDoesNot) {
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    ASSERT_TRUE(pd.IsNew());
    guide.setStep(GUIDE_STEP::NEW_BUY2);
    guide.finishStep(GUIDE_STEP::NEW_BUY2);
    EXPECT_EQ(guide.Step(), GUIDE_STEP::NEW_DONE);
    EXPECT_FALSE(guide.isInGuide());
    EXPECT_FALSE(pd.IsNew());
    EXPECT_EQ(storedInt(storekey::isNew), 0);
    // The event for the whole track is sent before the one for its last step, because moving to
    // NEW_DONE happens inside finishStep, ahead of its own report.
    EXPECT_EQ(custom, (Lines{"完成全部引导", "完成引导-NEW_BUY2"}));

    // Makes the player new again, so that a forced end that cleared the flag would be noticed,
    // both in the model and in the store.
    pd.setIsNew(1);
    custom.clear();
    analytics->lines.clear();
    guide.setStep(GUIDE_STEP::NEW_MERGE);
    analytics->lines.clear();
    take();
    guide.forceFinishAllGuide();
    EXPECT_EQ(guide.Step(), GUIDE_STEP::NEW_DONE);
    EXPECT_TRUE(pd.IsNew());
    EXPECT_EQ(storedInt(storekey::isNew), 1);
    // Forcing the end changes the step without the usual set-up: the overlay gets no message, not
    // even a hide, and the guide property is not set. The one event carries 8, NEW_DONE, and names
    // the step that was cut short.
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(analytics->lines, (Lines{"guide {\"guidest\":8,\"force\":\"NEW_MERGE\"}"}));
    EXPECT_EQ(custom, (Lines{"完成引导-NEW_DONE"}));
}

TEST_F(GuideMngerTest, FinishingThePointGunTrackStoresIt) {
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    guide.setStep(GUIDE_STEP::NEW_SHOOT_FIRE);
    EXPECT_TRUE(guide.isInPointGunGuide());
    guide.finishStep(GUIDE_STEP::NEW_SHOOT_FIRE);
    EXPECT_TRUE(guide.isInPointGunGuide());
    // The flag waits for the reward step; having fired is not enough to count the track as done.
    EXPECT_FALSE(pd.isGuidePointGun());
    guide.finishStep(GUIDE_STEP::NEW_SHOOT_REWARD);
    EXPECT_EQ(guide.Step(), GUIDE_STEP::NEW_DONE2);
    EXPECT_FALSE(guide.isInPointGunGuide());
    EXPECT_TRUE(pd.isGuidePointGun());
    // Reading the record back from the store proves the flag was saved and not just changed in
    // memory.
    reload();
    EXPECT_TRUE(PlayerDataModel::_Instance().isGuidePointGun());
    EXPECT_TRUE(PlayerDataModel::_Instance().IsNew());  // the range's track leaves the beginner flag alone
}

TEST_F(GuideMngerTest, StartingRebuildsTheStepFromThePlayerRecord) {
    struct Case {
        bool isNew;
        int maxUnlock, doubleSeat;
        GUIDE_STEP expected;
    };
    // For a new player maxUnlock decides first: 1 starts at the beginning whatever doubleSeat is,
    // and 3 means the track is over. At 2 the seat decides, so {2, 2} goes on to NEW_SHOOT2 while
    // {2, 1} and {2, 0} go back to NEW_SHOW. A player who is no longer new gets NEW_DONE whatever
    // the other values are.
    const std::vector<Case> cases = {
        {true, 1, 1, GUIDE_STEP::NEW_SHOOT},  {true, 1, 0, GUIDE_STEP::NEW_SHOOT},
        {true, 2, 2, GUIDE_STEP::NEW_SHOOT2}, {true, 2, 1, GUIDE_STEP::NEW_SHOW},
        {true, 2, 0, GUIDE_STEP::NEW_SHOW},   {true, 3, 3, GUIDE_STEP::NEW_DONE},
        {false, 1, 1, GUIDE_STEP::NEW_DONE},  {false, 2, 2, GUIDE_STEP::NEW_DONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.isNew) + " " + std::to_string(c.maxUnlock) + " " + std::to_string(c.doubleSeat));
        store.setInt(storekey::isNew, c.isNew ? 1 : 0);
        store.setInt(storekey::maxUnlock, c.maxUnlock);
        store.setInt(storekey::doubleSeat, c.doubleSeat);
        // startGuide works from the loaded player model, so values written straight to the store
        // have no effect until this reload. The new GuideMnger then starts without a step from the
        // previous case.
        reload();
        GuideMnger fresh;
        fresh.startGuide();
        EXPECT_EQ(fresh.Step(), c.expected);
    }
}

TEST_F(GuideMngerTest, PagePointersSetTheOverlayUpAndLowerTheTopLayer) {
    engine::GameObject* target = engine::GameObject::Create("Target");
    auto* pop = engine::GameObject::Create("PopUI")->AddComponent<engine::Canvas>();
    auto* top = engine::GameObject::Create("PopTopUI")->AddComponent<engine::Canvas>();
    pop->setSortOrder(20);
    top->setSortOrder(30);
    // Hands over both canvases after their orders are set to 20 and 30. The pointers that lower
    // the top layer put it at 19, one below the other canvas, and hiding has to return it to 30.
    guide.setCanvasInit(pop, top);

    const std::string speedup = GameText::getText("txt_tutorialPage_speedup");
    const std::string supply = GameText::getText("txt_tutorialPage_supplybox");
    const std::string close = GameText::getText("guide_tap_to_close");
    struct Case {
        PAGE_GUIDE kind;
        Lines messages;
        int topOrder;
    };
    const std::vector<Case> cases = {
        {PAGE_GUIDE::Close,
         {"UI_tutorial_finger_angle 0", "UI_tutorial_finger_direction (1,1)", "UI_tutorial_finger_emotion TOUCH",
          "UI_bubble_direction LEFT", "UI_bubble_visible true", "UI_tutorial_text '" + close + "'",
          "UI_tutorial_show Target", "UI_tutorial_text_visible false"},
         30},
        {PAGE_GUIDE::Speedup,
         {"UI_hide_guide_buy_finger", "UI_tutorial_desc_direction UP", "UI_tutorial_finger_angle 35",
          "UI_tutorial_finger_direction (1,1)", "UI_tutorial_finger_emotion TOUCH", "UI_bubble_visible false",
          "UI_tutorial_text '" + speedup + "'", "UI_tutorial_text_visible true", "UI_tutorial_show Target"},
         19},
        {PAGE_GUIDE::SupplyBox,
         {"UI_hide_guide_buy_finger", "UI_tutorial_desc_direction UP", "UI_tutorial_finger_angle 0",
          "UI_tutorial_finger_direction (1,1)", "UI_tutorial_finger_emotion TOUCH", "UI_bubble_visible false",
          "UI_tutorial_text '" + supply + "'", "UI_tutorial_text_visible true", "UI_tutorial_show Target"},
         19},
        {PAGE_GUIDE::ShootAgain,
         {"UI_hide_guide_buy_finger", "UI_tutorial_finger_angle 0", "UI_tutorial_finger_direction (-1,1)",
          "UI_tutorial_finger_emotion TOUCH", "UI_bubble_direction LEFT", "UI_bubble_visible false",
          "UI_tutorial_text ''", "UI_tutorial_show Target", "UI_tutorial_text_visible false"},
         19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        take();
        guide.showPageGuide(c.kind, target);
        EXPECT_EQ(take(), c.messages);
        EXPECT_EQ(top->sortOrder(), c.topOrder);
        // A guide that was never started stands at NEW_DONE, so this value shows that the pointer
        // left the step alone.
        EXPECT_EQ(guide.Step(), GUIDE_STEP::NEW_DONE);  // no track is touched
        guide.hideGuideUI();
        EXPECT_EQ(take(), (Lines{"UI_tutorial_hide"}));
        // Also checked for Close, which never lowered the layer: hiding must leave 30 as it is.
        EXPECT_EQ(top->sortOrder(), 30);
    }
}

TEST_F(GuideMngerTest, TheFingerCountsAsShownOnlyWhileItIsActiveAndAlive) {
    EXPECT_FALSE(guide.isGuideFingerShow());
    engine::GameObject* root = engine::GameObject::Create("Overlay");
    engine::GameObject* finger = engine::GameObject::Create("Finger", root);
    guide.setGuideFinger(finger);
    EXPECT_TRUE(guide.isGuideFingerShow());
    finger->SetActive(false);
    EXPECT_FALSE(guide.isGuideFingerShow());
    finger->SetActive(true);
    // The finger itself stays active here; switching off its parent must be enough to make it
    // count as hidden.
    root->SetActive(false);
    EXPECT_FALSE(guide.isGuideFingerShow());
    root->SetActive(true);
    EXPECT_TRUE(guide.isGuideFingerShow());
    engine::GameObject::Destroy(root);
    // The tick lets the engine carry out the Destroy. The guide still has the finger it was given,
    // so its check must cope with an object that no longer exists.
    engine.tick(1.0f / 60);
    EXPECT_FALSE(guide.isGuideFingerShow());  // the overlay is gone
}

}  // namespace
