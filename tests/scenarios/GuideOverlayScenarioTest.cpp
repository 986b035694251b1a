// The tutorial's overlay on the real main screen: the hole sits exactly over the control
// it points at, only that control can be used, and the pictures are kept to look at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/messages/BoardMessages.h"
#include "frame/messages/TutorialMessages.h"
#include "frame/pages/UIManager.h"
#include "guide/GuideMaskUI.h"
#include "guide/GuideMnger.h"
#include "engine/platform/KeyValueStore.h"
#include "main/board/UICurrencyCollect.h"
#include "range/RangeModel.h"
#include "support/GameHarness.h"
#include "support/ScreenQueries.h"
#include "support/TempDir.h"

namespace {

using engine::GameObject;

template <class T>
void send(const char* m, T value) {
    MessageCenter::_Instance().SendMsg(m, KeyAndValue(std::string(), value));
}
void send(const char* m) { MessageCenter::_Instance().SendMsg(m); }

engine::RectTransform::Rect screenBox(GameObject* o) {
    glm::vec3 w[4];
    o->rectTransform()->GetWorldCorners(w);
    glm::vec2 lo(w[0]), hi(w[0]);
    for (const glm::vec3& c : w) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void expectSameBox(GameObject* hole, GameObject* control) {
    const auto a = screenBox(hole), b = screenBox(control);
    EXPECT_NEAR(a.x, b.x, 0.5f) << control->name();
    EXPECT_NEAR(a.y, b.y, 0.5f) << control->name();
    EXPECT_NEAR(a.width, b.width, 0.5f) << control->name();
    EXPECT_NEAR(a.height, b.height, 0.5f) << control->name();
}

int gunsOnBoard() {
    int n = 0;
    for (int id : screenquery::seats()) n += id > 0;
    return n;
}

// Records what the overlay is asked to point at.
struct PointerRequests {
    PointerRequests() {
        MessageCenter::_Instance().AddListener(msg::UI_tutorial_show, MsgHandler::slot(this, "req", [this](const KeyAndValue* kv) {
            last = kv ? kv->getOr<GameObject*>(nullptr) : nullptr;
        }));
    }
    ~PointerRequests() {
        MessageCenter::_Instance().RemoveListener(msg::UI_tutorial_show, MsgHandler::slot(this, "req", [](const KeyAndValue*) {}));
    }
    GameObject* last = nullptr;
};

TEST(GuideOverlayScenario, TheTutorialsHoleSitsOverRealControlsAndOnlyTheyTakeTaps) {
    PointerRequests asked;
    testsupport::GameHarness::Options opt;
    opt.tutorial = true;
    testsupport::GameHarness h(opt);
    ASSERT_TRUE(h.started()) << h.error();
    GameObject* overlayObj = GameObject::FindGlobal("GuideMaskUI");
    ASSERT_NE(overlayObj, nullptr);
    auto* overlay = overlayObj->GetComponent<GuideMaskUI>();
    ASSERT_NE(overlay, nullptr);
    GameObject* hole = overlayObj->Find("Root/MaskTarget");
    ASSERT_NE(hole, nullptr);
    GuideMnger& guide = GuideMnger::_Instance();

    // A new player: once the overlay is ready the first step points at the challenge button.
    ASSERT_TRUE(h.wait(1.5f));
    ASSERT_EQ(guide.Step(), GUIDE_STEP::NEW_SHOOT);
    GameObject* challenge = GameObject::FindGlobal("BtnShootLevel");
    ASSERT_EQ(asked.last, challenge);
    ASSERT_TRUE(overlay->isShown());
    h.screenshot("guide-overlay-challenge");
    expectSameBox(hole, challenge);
    EXPECT_TRUE(guide.isGuideFingerShow());
    EXPECT_LT(overlay->mFinger->transform().localScale().x, 0) << "mirrored for this step";
    // The buy button lies under the dim: tapping it buys nothing.
    const int before = gunsOnBoard();
    ASSERT_TRUE(h.tap("Buy_Button"));
    ASSERT_TRUE(h.wait(0.5f));
    EXPECT_EQ(gunsOnBoard(), before);

    // The overlay gave the tutorial the pop-up layers: a page pointer lowers the top one under
    // the other, and hiding gives it back its order.
    auto* popTop = GameObject::FindGlobal("PopTopUI")->GetComponent<engine::Canvas>();
    guide.showPageGuide(PAGE_GUIDE::Speedup, GameObject::FindGlobal("Buy_Button"));
    EXPECT_EQ(popTop->sortOrder(), 19);
    guide.hideGuideUI();
    EXPECT_EQ(popTop->sortOrder(), 30);
    EXPECT_FALSE(overlay->isShown());

    // Next, the buy button: only it can be used, and using it moves the tutorial on.
    guide.finishStep(GUIDE_STEP::NEW_SHOOT);
    ASSERT_TRUE(h.wait(1.0f));
    GameObject* buy = GameObject::FindGlobal("Buy_Button");
    ASSERT_EQ(asked.last, buy);
    h.screenshot("guide-overlay-buy");
    expectSameBox(hole, buy);
    ASSERT_TRUE(h.tap("BtnShootRange"));
    ASSERT_TRUE(h.tap("Seat5"));
    ASSERT_TRUE(h.wait(0.3f));
    EXPECT_EQ(guide.Step(), GUIDE_STEP::NEW_BUY1);
    ASSERT_TRUE(h.tap("Buy_Button"));
    ASSERT_TRUE(h.wait(0.3f));
    EXPECT_EQ(gunsOnBoard(), before + 1);
    EXPECT_EQ(guide.Step(), GUIDE_STEP::NEW_MERGE);

    // The board's merge pointer: a dragging finger over two equal guns, with its text.
    ASSERT_TRUE(h.wait(1.2f));
    ASSERT_TRUE(overlay->isShown());
    h.screenshot("guide-overlay-merge");
    EXPECT_TRUE(screenquery::shown("GuideMaskUI/Root/PanelDesc"));
    std::vector<int> seats = screenquery::seats();
    int a = -1, b = -1;
    for (int i = 0; i < 12; ++i)  // the board's seats, not the double seat
        if (seats[std::size_t(i)] == 1 && b < 0) (a < 0 ? a : b) = i;
    ASSERT_GE(b, 0);
    const auto box = screenBox(hole);
    for (int i : {a, b}) {
        const auto seat = screenBox(GameObject::FindGlobal(screenquery::seat(i)));
        EXPECT_TRUE(box.contains(seat.center())) << "seat " << i << " is in the hole";
    }
    ASSERT_TRUE(h.drag(screenquery::seat(a), screenquery::seat(b)));
    ASSERT_TRUE(h.wait(0.5f));
    EXPECT_EQ(screenquery::seats()[std::size_t(b)], 2) << "the merge went through the hole";
    EXPECT_EQ(guide.Step(), GUIDE_STEP::NEW_UNLOCK);

    // The new-gun page points at its own button once its show is over. This pointer hides its
    // text as soon as it has asked for the hole, so no bubble opens.
    asked.last = nullptr;
    for (int i = 0; i < 16 && !asked.last; ++i) ASSERT_TRUE(h.wait(0.5f));
    ASSERT_NE(asked.last, nullptr);
    ASSERT_TRUE(h.wait(1.2f));
    h.screenshot("guide-overlay-unlock");
    expectSameBox(hole, asked.last);
    EXPECT_FALSE(screenquery::shown("GuideMaskUI/Root/Bubble"));
    EXPECT_FALSE(screenquery::shown("GuideMaskUI/Root/PanelDesc"));
    EXPECT_TRUE(guide.isGuideFingerShow());
    // Over a pop-up page the page's own close button is under the dim too.
    ASSERT_TRUE(h.tap("UnlockNewGunPage/TopBar/Close"));
    ASSERT_TRUE(h.wait(0.5f));
    EXPECT_EQ(guide.Step(), GUIDE_STEP::NEW_UNLOCK);
    EXPECT_TRUE(UIManager::_Instance().isOpen("UnlockNewGunPage"));
    ASSERT_TRUE(h.tap("UnlockNewGunPage/" + asked.last->name()));
    ASSERT_TRUE(h.wait(3.0f));
    EXPECT_FALSE(UIManager::_Instance().isOpen("UnlockNewGunPage"));
}

// The main screen's money and gem bursts have one player: the overlay must not add a second.
TEST(GuideOverlayScenario, ABurstPlaysOnceWithTheOverlayUp) {
    testsupport::GameHarness::Options opt;
    opt.tutorial = true;
    testsupport::GameHarness h(opt);
    ASSERT_TRUE(h.started()) << h.error();
    send(msg::UI_tutorial_show, GameObject::FindGlobal("Buy_Button"));
    ASSERT_TRUE(h.wait(0.6f));
    for (const char* m : {msg::UI_show_dollarAction, msg::UI_show_gemAction}) {
        send(m);
        ASSERT_TRUE(h.wait(0.2f));
        std::vector<UICurrencyCollect*> playing;
        for (const auto& root : GameObject::FindGlobal("Main")->children())
            for (UICurrencyCollect* c : root->GetComponentsInChildren<UICurrencyCollect>(true))
                if (c->isPlayingV2) playing.push_back(c);
        EXPECT_EQ(playing.size(), 1u) << m;
        ASSERT_TRUE(h.wait(2.0f));
    }
    send(msg::UI_tutorial_hide);
}

// The range's fire lesson with the overlay up: the finger on the fire button, the text in
// the panel (the game is in English), then the free double on the result page.
TEST(GuideOverlayScenario, TheRangeLessonPointsThroughTheOverlay) {
    testsupport::TempDir dir{"guide-overlay-range"};
    {
        engine::KeyValueStore store(dir.str());
        store.setInt("maxUnlock", 9);
        store.setInt("isNew", 0);
        store.setInt("doubleSeat", 9);
        store.setString("gunList", "[0,0,0,0,0,0,0,0,0,0,0,0]");
    }
    PointerRequests asked;
    testsupport::GameHarness::Options opt;
    opt.tutorial = true;
    opt.dataDir = dir.str();
    testsupport::GameHarness h(opt);
    ASSERT_TRUE(h.started()) << h.error();
    GuideMnger& guide = GuideMnger::_Instance();
    GameObject* overlayObj = GameObject::FindGlobal("GuideMaskUI");
    ASSERT_NE(overlayObj, nullptr);
    GameObject* hole = overlayObj->Find("Root/MaskTarget");

    ASSERT_TRUE(h.wait(0.6f));
    ASSERT_TRUE(h.tap("BtnShootRange")) << h.error();
    ASSERT_TRUE(h.wait(2.6f));
    ASSERT_EQ(guide.Step(), GUIDE_STEP::NEW_SHOOT_FIRE);
    ASSERT_NE(asked.last, nullptr);
    GameObject* fire = asked.last;
    h.screenshot("guide-overlay-range-fire");
    expectSameBox(hole, fire);
    EXPECT_TRUE(screenquery::shown("GuideMaskUI/Root/PanelDesc")) << "the lesson's text";
    EXPECT_TRUE(guide.isGuideFingerShow());
    ASSERT_TRUE(h.run("tap " + fire->name() + "\nwait 0.3")) << h.error();
    RangeModel::_Instance().setTime(0);
    ASSERT_TRUE(h.wait(2.5f));
    ASSERT_EQ(guide.Step(), GUIDE_STEP::NEW_SHOOT_REWARD);
    ASSERT_NE(asked.last, fire);
    h.screenshot("guide-overlay-range-double");
    expectSameBox(hole, asked.last);
    ASSERT_TRUE(h.run("tap " + asked.last->name() + "\nwait 1\ntap GetItemPage/Panel/btnOk\nwait 1")) << h.error();
    EXPECT_EQ(guide.Step(), GUIDE_STEP::NEW_DONE2);
    EXPECT_FALSE(screenquery::shown("GuideMaskUI/Root"));
}

}  // namespace
