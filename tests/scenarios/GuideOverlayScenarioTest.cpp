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
#include "guide/GuideMaskUI.h"
#include "guide/GuideMnger.h"
#include "main/board/UICurrencyCollect.h"
#include "support/GameHarness.h"
#include "support/ScreenQueries.h"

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

// What the tutorial sends for a tapping step before it asks for the pointer.
void setUpTap(glm::vec2 fingerScale, bool textVisible, const std::string& text, bool bubble = false) {
    send(msg::UI_tutorial_hide);
    send(msg::UI_tutorial_finger_emotion, FINGER_EMOTION::TOUCH);
    send(msg::UI_bubble_visible, bubble);
    if (bubble) send(msg::UI_bubble_direction, ZORV_DIRECTION::LEFT);
    send(msg::UI_tutorial_finger_angle, 0);
    send(msg::UI_tutorial_desc_direction, ZORV_DIRECTION::UP);
    send(msg::UI_tutorial_finger_direction, fingerScale);
    send(msg::UI_tutorial_text_visible, textVisible);
    send(msg::UI_tutorial_text, text);
}

TEST(GuideOverlayScenario, TheHoleSitsOverRealControlsAndOnlyTheyTakeTaps) {
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    GameObject* overlayObj = GameObject::FindGlobal("GuideMaskUI");
    ASSERT_NE(overlayObj, nullptr);
    auto* overlay = overlayObj->GetComponent<GuideMaskUI>();
    ASSERT_NE(overlay, nullptr);
    GuideMnger& guide = GuideMnger::_Instance();
    // The overlay handed the tutorial both pop-up layers and its finger.
    EXPECT_EQ(guide.mPopCanvas.get(), GameObject::FindGlobal("PopUI")->GetComponent<engine::Canvas>());
    EXPECT_EQ(guide.mPopTopCanvas.get(), GameObject::FindGlobal("PopTopUI")->GetComponent<engine::Canvas>());
    EXPECT_EQ(guide.mGuideFinger.get(), overlay->mFinger);
    GameObject* hole = overlayObj->Find("Root/MaskTarget");
    ASSERT_NE(hole, nullptr);

    // The challenge button, with the mirrored finger and no text, as the first step shows it.
    GameObject* challenge = GameObject::FindGlobal("BtnShootLevel");
    ASSERT_NE(challenge, nullptr);
    setUpTap({-1, 1}, false, "");
    send(msg::UI_tutorial_show, challenge);
    ASSERT_TRUE(h.wait(1.0f));
    h.screenshot("guide-overlay-challenge");
    expectSameBox(hole, challenge);
    EXPECT_TRUE(guide.isGuideFingerShow());
    // The buy button lies under the dim: tapping it buys nothing.
    const int before = gunsOnBoard();
    ASSERT_TRUE(h.tap("Buy_Button"));
    ASSERT_TRUE(h.wait(0.5f));
    EXPECT_EQ(gunsOnBoard(), before);

    // The buy button, with its text in the panel above it; now a tap there buys.
    setUpTap({1, 1}, true, "Tap to buy a new gun");
    GameObject* buy = GameObject::FindGlobal("Buy_Button");
    send(msg::UI_tutorial_show, buy);
    ASSERT_TRUE(h.wait(1.0f));
    h.screenshot("guide-overlay-buy");
    expectSameBox(hole, buy);
    ASSERT_TRUE(h.tap("Buy_Button"));
    ASSERT_TRUE(h.wait(0.5f));
    EXPECT_EQ(gunsOnBoard(), before + 1);
    ASSERT_TRUE(h.tap("Buy_Button"));
    ASSERT_TRUE(h.wait(0.5f));
    ASSERT_GE(gunsOnBoard(), 2);

    // The board's merge pointer: a dragging finger over two equal guns.
    send(msg::UI_tutorial_hide);
    guide.setStep(GUIDE_STEP::NEW_MERGE);
    send(msg::UI_tutorial_finger_emotion, FINGER_EMOTION::MOVE);
    send(msg::UI_bubble_visible, false);
    send(msg::UI_tutorial_finger_direction, glm::vec2(1, 1));
    send(msg::UI_tutorial_text_visible, true);
    send(msg::UI_tutorial_text, std::string("Drag a gun onto an equal gun to merge them"));
    send(msg::UI_tutorial_trigger, GUIDE_STEP::NEW_MERGE);
    EXPECT_TRUE(overlay->isShown());
    ASSERT_TRUE(h.wait(1.5f));
    h.screenshot("guide-overlay-merge");
    guide.setStep(GUIDE_STEP::NEW_DONE);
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

    // The bubble variant, pointing left over the range button.
    setUpTap({1, 1}, true, "Tap to close", true);
    send(msg::UI_tutorial_show, GameObject::FindGlobal("BtnShootRange"));
    ASSERT_TRUE(h.wait(1.2f));
    h.screenshot("guide-overlay-bubble");
    EXPECT_TRUE(screenquery::shown("GuideMaskUI/Root/Bubble"));
    send(msg::UI_tutorial_hide);
    ASSERT_TRUE(h.wait(0.1f));
    EXPECT_FALSE(screenquery::shown("GuideMaskUI/Root"));
}

// The main screen's money and gem bursts have one player: the overlay must not add a second.
TEST(GuideOverlayScenario, ABurstPlaysOnceWithTheOverlayUp) {
    testsupport::GameHarness h;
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

}  // namespace
