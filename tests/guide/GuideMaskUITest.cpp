/*
 * Drives the tutorial overlay through the shared MessageCenter and checks what a player would see
 * and be able to tap. An Overlay builds a test screen with two buttons and the overlay prefab. A
 * test then sends settings such as the text or the finger mode, sends a show with a target
 * control, and runs frames until the hole has closed in on it. Messages act at once, but the
 * animations they start move on only as frames are run. The tests after the first begin with 0.4 s
 * of frames, to be past the panel's 0.3 s pop before they send anything.
 */
#include "guide/GuideMaskUI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestScene.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/messages/TutorialMessages.h"
#include "guide/GuideMnger.h"
#include "guide/HollowOutMask.h"

namespace {

using engine::GameObject;
using uitest::UITestScene;

// The overlay's prefab over a screen with two buttons, driven by messages as the tutorial drives it.
class Overlay {
public:
    // The listener is added before the prefab is instantiated, so a ready message is counted
    // however early the overlay sends it. The layout comes last, when buttons and overlay both
    // exist, so their rects are up to date before a test reads them.
    Overlay() {
        MessageCenter::_Instance().AddListener(msg::GUIDE_UI_Ready, MsgHandler::slot(this, "ready", [this](const KeyAndValue*) { ++ready; }));
        // Pivots away from the centre, as the main screen's buttons have.
        challenge = button("challenge", {0, 1}, {-336, 520}, {318, 112});
        // Positions count from the screen centre with y up. This button covers x -165..165 and y
        // -560..-440. The challenge button hangs from its top-left pivot, covers x -336..-18 and y
        // 408..520, and so has its middle at (-177, 464), not at its position.
        buy = button("buy", {0.5f, 0.5f}, {0, -500}, {330, 120});
        root = engine::Prefab::Instantiate("UI/GuideMaskUI");
        ui = root ? root->GetComponent<GuideMaskUI>() : nullptr;
        engine::UI::layout();
    }
    ~Overlay() {
        // The same owner and name stand for the listener added in the constructor; the empty
        // lambda just completes the slot. The MessageCenter outlives this object, so a listener
        // left in it would count into a dead field.
        MessageCenter::_Instance().RemoveListener(msg::GUIDE_UI_Ready, MsgHandler::slot(this, "ready", [](const KeyAndValue*) {}));
        if (root) GameObject::Destroy(root);
        // One more frame runs while the scene still exists, so that removal left to the next tick
        // happens before s is destroyed.
        s.engine.tick(uitest::kStep);
    }
    GameObject* button(const char* name, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size) {
        GameObject* o = UITestScene::make(name, s.canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, pivot, pos, size);
        o->AddComponent<engine::Image>();
        // The lambda keeps the bare pointer, so name must outlive the button, as a string literal
        // does. The space after each name keeps the order of clicks readable, as in "challenge buy
        // ".
        o->AddComponent<engine::Button>()->addListener([this, name] { clicked += std::string(name) + " "; });
        return o;
    }
    void run(float seconds) {
        // Adding a half rounds to the nearest whole frame at 60 a second: 0.1 s gives 6 frames,
        // and 0 s gives none.
        for (int i = 0, n = int(seconds * 60.0f + 0.5f); i < n; ++i) s.engine.tick(uitest::kStep);
    }
    template <class T>
    void send(const char* m, T value) {
        // The value travels under the type it is passed with, so callers spell out std::string,
        // glm::vec2 or glm::vec3 rather than hand over a literal or a braced list.
        MessageCenter::_Instance().SendMsg(m, KeyAndValue(std::string(), value));
    }
    void send(const char* m) { MessageCenter::_Instance().SendMsg(m); }
    void show(GameObject* control) { send(msg::UI_tutorial_show, control); }

    GameObject* part(const std::string& path) const { return root->Find(path); }
    // A part counts as up when it and its parents are active. A path that finds nothing also gives
    // false, so a check that something is not up says nothing about whether the path exists.
    bool up(const std::string& path) const {
        GameObject* o = part(path);
        return o && o->activeInHierarchy();
    }
    static glm::vec2 centre(GameObject* o) {
        const auto r = UITestScene::screenRect(o);
        return r.center();
    }
    glm::vec2 fingerAt() const { return glm::vec2(ui->mFinger->transform().position()); }
    float fingerScaleX() const { return ui->mFinger->transform().localScale().x; }
    float fingerAlpha() const { return ui->mFinger->GetComponent<engine::CanvasGroup>()->alpha(); }

    UITestScene s;
    GameObject* challenge = nullptr;
    GameObject* buy = nullptr;
    GameObject* root = nullptr;
    GuideMaskUI* ui = nullptr;
    int ready = 0;
    std::string clicked;
};

void expectNear(glm::vec2 a, glm::vec2 b, const char* what, float tol = 0.01f) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
}

TEST(GuideMaskUI, StartsHiddenAndSaysReadyOnceItsPanelHasPopped) {
    Overlay o;
    ASSERT_NE(o.ui, nullptr);
    EXPECT_FALSE(o.ui->isShown());
    EXPECT_FALSE(o.up("Root"));
    EXPECT_EQ(o.ready, 0);
    // 15 frames, still short of the pop's end; the 6 frames of the next run bring the total to
    // 0.35 s, just past it.
    o.run(0.25f);
    EXPECT_EQ(o.ready, 0) << "the panel's pop takes 0.3 s";
    o.run(0.1f);
    EXPECT_EQ(o.ready, 1);
    o.run(1.0f);
    EXPECT_EQ(o.ready, 1) << "only once";
    // The tutorial knows the finger, which is not showing.
    EXPECT_FALSE(GuideMnger::_Instance().isGuideFingerShow());
    // A tap anywhere still reaches the screen.
    o.s.tap(Overlay::centre(o.buy));
    EXPECT_EQ(o.clicked, "buy ");
}

TEST(GuideMaskUI, TheHoleClosesInOnTheControlAndOnlyItTakesTaps) {
    Overlay o;
    o.run(0.4f);
    o.show(o.challenge);
    EXPECT_TRUE(o.ui->isShown());
    EXPECT_TRUE(o.ui->isOpening());
    o.run(0.1f);
    // The hole starts much larger than the control and shrinks onto it. After 6 frames it must
    // still be over 636 wide for a control of 318.
    EXPECT_GT(UITestScene::screenRect(o.part("Root/MaskTarget")).width, 318 * 2) << "still wide open";
    EXPECT_FALSE(o.up("Root/HoleFrame")) << "the frame waits for the hole";
    EXPECT_LT(o.ui->mAlpha->alpha(), 1.0f) << "still fading in";
    o.run(0.45f);
    EXPECT_FALSE(o.ui->isOpening());
    EXPECT_FLOAT_EQ(o.ui->mAlpha->alpha(), 1.0f);
    EXPECT_TRUE(GuideMnger::_Instance().isGuideFingerShow());

    // Exactly over the control, whatever its pivot.
    const auto hole = UITestScene::screenRect(o.part("Root/MaskTarget"));
    const auto ctl = UITestScene::screenRect(o.challenge);
    expectNear(hole.min(), ctl.min(), "hole's lower-left corner");
    expectNear(hole.max(), ctl.max(), "hole's upper-right corner");
    expectNear(o.fingerAt(), ctl.center(), "the finger taps the control's middle");
    // A bright frame just outside the hole.
    ASSERT_TRUE(o.up("Root/HoleFrame"));
    // The frame gets 0.3 s to settle before it is measured. Its width must then lie between 318
    // and 338, so it surrounds the hole without hiding the control's edge.
    o.run(0.3f);
    const auto frame = UITestScene::screenRect(o.part("Root/HoleFrame"));
    expectNear(frame.center(), ctl.center(), "the frame is round the hole");
    EXPECT_GT(frame.width, ctl.width);
    EXPECT_LT(frame.width, ctl.width + 20);
    EXPECT_GT(frame.height, ctl.height);
    EXPECT_LT(frame.height, ctl.height + 20);

    // Taps: outside the hole nothing happens, inside it the control is pressed.
    o.s.tap(Overlay::centre(o.buy));
    o.s.tap({20, 20});
    EXPECT_EQ(o.clicked, "");
    o.s.tap(Overlay::centre(o.challenge));
    EXPECT_EQ(o.clicked, "challenge ");

    // Without blocking, everything can be touched; hiding turns blocking back on.
    o.send(msg::UI_tutorial_BlockTouch, false);
    o.s.tap(Overlay::centre(o.buy));
    EXPECT_EQ(o.clicked, "challenge buy ");
    o.send(msg::UI_tutorial_hide);
    EXPECT_FALSE(o.ui->isShown());
    EXPECT_TRUE(o.ui->mMask->raycastTarget());
    EXPECT_FALSE(GuideMnger::_Instance().isGuideFingerShow());
}

TEST(GuideMaskUI, TappingFingerPulsesInSizeAndOpacityAndMirrorsOnRequest) {
    Overlay o;
    o.run(0.4f);
    o.send(msg::UI_tutorial_finger_emotion, FINGER_EMOTION::TOUCH);
    o.show(o.buy);
    o.run(0.5f);  // the hole has closed in: the loops start now
    ASSERT_FALSE(o.ui->isOpening());
    EXPECT_FLOAT_EQ(o.fingerScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(o.fingerAlpha(), 1.0f);
    // Counted from the loop's start, the samples fall at 0.6 s, 1.1 s and 1.7 s: largest and
    // faintest, back to normal, then largest again. Size and opacity move together, 1.2 going with
    // 0.7.
    o.run(0.6f);  // wait 0.3, grow 0.3
    EXPECT_NEAR(o.fingerScaleX(), 1.2f, 0.02f);
    EXPECT_NEAR(o.fingerAlpha(), 0.7f, 0.02f);
    o.run(0.5f);  // back
    EXPECT_NEAR(o.fingerScaleX(), 1.0f, 0.02f);
    EXPECT_NEAR(o.fingerAlpha(), 1.0f, 0.02f);
    o.run(0.6f);  // and again
    EXPECT_NEAR(o.fingerScaleX(), 1.2f, 0.02f);
    expectNear(o.fingerAt(), Overlay::centre(o.buy), "it taps in place", 0.5f);

    // Mirrored while shown: the loop starts again, mirrored.
    o.send(msg::UI_tutorial_finger_direction, glm::vec2(-1, 1));
    // Mirroring lives in the sign of the x scale, so the pulse has to multiply it: the finger now
    // swings between -1 and -1.2. The finger was at its peak when the message came, so exactly -1
    // and full opacity prove the restart.
    EXPECT_FLOAT_EQ(o.fingerScaleX(), -1.0f);
    EXPECT_FLOAT_EQ(o.fingerAlpha(), 1.0f);
    o.run(0.6f);
    EXPECT_NEAR(o.fingerScaleX(), -1.2f, 0.02f);
    o.send(msg::UI_tutorial_finger_angle, 35);
    EXPECT_NEAR(o.ui->mFinger->transform().localEulerAngles().z, 35.0f, 0.01f);

    // Hidden: the loops stop at full opacity.
    o.send(msg::UI_tutorial_hide);
    EXPECT_FLOAT_EQ(o.fingerAlpha(), 1.0f);
    // Only the opacity is put back by a hide. The scale may stay wherever the pulse left it, as
    // long as it no longer changes.
    const float sx = o.fingerScaleX();
    o.run(0.5f);
    EXPECT_FLOAT_EQ(o.fingerScaleX(), sx);
}

TEST(GuideMaskUI, DraggingFingerRunsFromTheFirstPointToTheSecondAgainAndAgain) {
    Overlay o;
    o.run(0.4f);
    const glm::vec2 from = Overlay::centre(o.buy), to = Overlay::centre(o.challenge);
    o.send(msg::UI_tutorial_finger_emotion, FINGER_EMOTION::MOVE);
    o.send(msg::UI_tutorial_finger_touchPos1, glm::vec3(from, 0));
    o.send(msg::UI_tutorial_finger_touchPos2, glm::vec3(to, 0));
    o.show(o.buy);
    o.run(0.5f);
    expectNear(o.fingerAt(), from, "starts at the first point", 0.5f);
    o.run(0.4f);
    // Half of the 0.8 s run has passed, yet less than half of the way may be covered. The points
    // are about 980 apart, so the finger must be between 1 and 490 from the start.
    const glm::vec2 mid = o.fingerAt();
    EXPECT_GT(glm::length(mid - from), 1.0f) << "on its way";
    EXPECT_LT(glm::length(mid - from), glm::length(to - from) * 0.5f) << "easing in: slow at first";
    o.run(0.4f);
    expectNear(o.fingerAt(), to, "reaches the second after 0.8 s", 0.5f);
    o.run(0.9f);
    expectNear(o.fingerAt(), to, "waits there", 0.5f);
    // The total is now 1.85 s. The finger was still at the second point at 1.7 s, so it must have
    // jumped back since then and be within a quarter of the way, about 245, of the first.
    o.run(0.15f);
    EXPECT_LT(glm::length(o.fingerAt() - from), 0.25f * glm::length(to - from)) << "and starts again from the first";
    EXPECT_FLOAT_EQ(o.fingerScaleX(), 1.0f) << "a dragging finger does not pulse";
}

// A hide ends an opening still under way, and a newer request replaces an older one:
// a quick step change must still end with the new pointer showing.
TEST(GuideMaskUI, AQuickNewRequestReplacesTheOneStillOpening) {
    // gap is the time between the two requests. 0.2 s lands in the middle of the first opening,
    // and 0 runs no frame at all, so the hide and both shows arrive within one frame.
    struct Case {
        const char* what;
        bool hideBetween;
        float gap;
    };
    for (const Case& c : {Case{"hide then show", true, 0.2f}, Case{"show over show", false, 0.2f},
                          Case{"in the same frame", true, 0.0f}}) {
        SCOPED_TRACE(c.what);
        Overlay o;
        o.run(0.4f);
        o.send(msg::UI_tutorial_text, std::string("Merge the two guns"));
        o.show(o.challenge);
        o.run(c.gap);
        if (c.hideBetween) o.send(msg::UI_tutorial_hide);
        o.show(o.buy);
        EXPECT_TRUE(o.ui->isShown());
        // Long enough for the second opening to finish and also for the first one's end to have
        // come due. A leftover from the first would by now have moved the hole or hidden the
        // finger.
        o.run(0.6f);
        EXPECT_FALSE(o.ui->isOpening());
        const auto hole = UITestScene::screenRect(o.part("Root/MaskTarget"));
        const auto ctl = UITestScene::screenRect(o.buy);
        expectNear(hole.min(), ctl.min(), "the hole is over the newer control");
        expectNear(hole.max(), ctl.max(), "the hole is over the newer control");
        EXPECT_FLOAT_EQ(o.ui->mAlpha->alpha(), 1.0f);
        EXPECT_TRUE(o.up("Root/Finger"));
        expectNear(o.fingerAt(), ctl.center(), "the finger points at it", 0.5f);
        EXPECT_TRUE(o.up("Root/PanelDesc")) << "its text shows";
        o.s.tap(Overlay::centre(o.buy));
        o.s.tap(Overlay::centre(o.challenge));
        EXPECT_EQ(o.clicked, "buy ");
    }
}

TEST(GuideMaskUI, TextGoesInTheBubbleOrThePanelOrNowhere) {
    Overlay o;
    o.run(0.4f);
    o.send(msg::UI_tutorial_text, std::string("Tap to close"));

    // The bubble, pointing left: it turns, its text turns back and reads.
    o.send(msg::UI_bubble_visible, true);
    o.send(msg::UI_bubble_direction, ZORV_DIRECTION::LEFT);
    o.show(o.buy);
    o.run(0.3f);
    EXPECT_FALSE(o.up("Root/Bubble")) << "not before the hole has closed in";
    o.run(0.3f);
    EXPECT_TRUE(o.up("Root/Bubble"));
    EXPECT_FALSE(o.up("Root/PanelDesc"));
    o.run(0.5f);
    EXPECT_NEAR(o.ui->mBubble->localScale().x, -1.0f, 0.01f);
    EXPECT_NEAR(o.ui->mBubble->localScale().y, 1.0f, 0.01f);
    EXPECT_EQ(o.ui->mBubbleText->text(), "Tap to close");
    // The bubble is mirrored with an x scale of -1, so the text inside needs a second flip. The
    // lossy scale multiplies both, and a positive result means readable letters.
    EXPECT_GT(o.ui->mBubbleText->gameObject().transform().lossyScale().x, 0) << "the text reads left to right";
    const auto bubble = UITestScene::screenRect(&o.ui->mBubble->gameObject());
    const auto ctl = UITestScene::screenRect(o.buy);
    EXPECT_GT(bubble.y, ctl.y + ctl.height) << "above the control";
    EXPECT_NEAR(bubble.center().x, ctl.center().x, 1.0f);
    // The mirrored bubble can give a rect of negative width, hence the absolute value.
    EXPECT_GE(std::abs(bubble.width), o.ui->mBubbleText->preferredWidth()) << "fits its text";

    // A hide resets the bubble's turn; the panel, above the hole, on the screen.
    o.send(msg::UI_tutorial_hide);
    EXPECT_FLOAT_EQ(o.ui->mBubble->localScale().x, 1.0f);
    o.send(msg::UI_bubble_visible, false);
    o.send(msg::UI_tutorial_desc_direction, ZORV_DIRECTION::UP);
    o.send(msg::UI_tutorial_text, std::string("Drag the new gun onto the big seat"));
    o.show(o.buy);
    o.run(0.8f);
    EXPECT_FALSE(o.up("Root/Bubble"));
    ASSERT_TRUE(o.up("Root/PanelDesc"));
    EXPECT_EQ(o.ui->mLableDesc->text(), "Drag the new gun onto the big seat");
    EXPECT_NEAR(o.ui->mPanelDesc->transform().localEulerAngles().z, 0.0f, 0.01f) << "swung in";
    const auto panel = UITestScene::screenRect(o.ui->mPanelDesc);
    EXPECT_GT(panel.y, ctl.y + ctl.height) << "above the hole";
    EXPECT_GE(panel.height, o.ui->mLableDesc->preferredHeight()) << "fits its text";
    // Near the top edge it stays on the screen.
    o.send(msg::UI_tutorial_hide);
    // The challenge button's top edge is at 640 + 520 = 1160 on a screen 1280 high. That leaves
    // 120 above it, so the panel's place has to be limited by the screen edge.
    o.show(o.challenge);
    o.run(0.8f);
    const auto high = UITestScene::screenRect(o.ui->mPanelDesc);
    EXPECT_LE(high.y + high.height, 1280.0f);

    // Text hidden: neither shows, the finger still does.
    o.send(msg::UI_tutorial_hide);
    o.send(msg::UI_tutorial_text_visible, false);
    // Both modes are tried because the bubble and the panel are separate parts, and the hidden
    // text has to hold back whichever one the mode would pick.
    for (bool bubbleMode : {true, false}) {
        o.send(msg::UI_bubble_visible, bubbleMode);
        o.show(o.buy);
        o.run(0.8f);
        EXPECT_FALSE(o.up("Root/Bubble"));
        EXPECT_FALSE(o.up("Root/PanelDesc"));
        EXPECT_TRUE(o.up("Root/Finger"));
        o.send(msg::UI_tutorial_hide);
    }
}

TEST(GuideMaskUI, TheMaskFadesHidesAndGoesAtOnceOnRequest) {
    Overlay o;
    o.run(0.4f);
    o.send(msg::UI_tutorial_text, std::string("Fire!"));
    o.show(o.buy);
    o.run(0.8f);
    EXPECT_NEAR(o.ui->mMask->alpha(), 0.5f, 0.001f);
    o.send(msg::UI_tutorial_fade_maskOnly);
    // About halfway through the fade from 0.5 to 0; the wide bounds accept different easing curves
    // but not a jump to the end.
    o.run(0.25f);
    EXPECT_GT(o.ui->mMask->alpha(), 0.05f);
    EXPECT_LT(o.ui->mMask->alpha(), 0.45f);
    o.run(0.3f);
    EXPECT_NEAR(o.ui->mMask->alpha(), 0.0f, 0.001f);
    EXPECT_TRUE(o.up("Root/Mask")) << "faded, still there";

    o.send(msg::UI_tutorial_hide);
    o.show(o.buy);
    o.run(0.8f);
    // Unlike the mask-only fade, this one ends by switching off the mask object and the text
    // panel, while the finger stays. The hide and show before it bring back a full mask to fade.
    o.send(msg::UI_tutorial_fade_mask);
    o.run(0.55f);
    EXPECT_FALSE(o.up("Root/Mask"));
    EXPECT_FALSE(o.up("Root/PanelDesc"));
    EXPECT_TRUE(o.up("Root/Finger"));
    o.send(msg::UI_tutorial_showOnly, true);
    EXPECT_TRUE(o.up("Root/Mask"));

    o.send(msg::UI_tutorial_hide);
    o.show(o.buy);
    o.run(0.8f);
    o.send(msg::UI_tutorial_mask_remove);
    // Checked with no frame in between, so the removal cannot be a fade.
    EXPECT_FLOAT_EQ(o.ui->mMask->alpha(), 0.0f);
    o.send(msg::UI_tutorial_finger_visible, false);
    EXPECT_FALSE(o.up("Root/Finger"));
}

}  // namespace
