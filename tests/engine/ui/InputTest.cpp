/*
 * Checks which UI object a screen point hits and what pointer input does to buttons, drag handlers
 * and scroll views. Each test builds a scene of boxes placed around the screen centre, then either
 * asks the raycast directly or feeds downs, moves and ups to the scene's event system. Input calls
 * take effect at once, while button scaling and scroll gliding need engine ticks to advance. The
 * last test records inputs through an observer and plays them back, comparing the clicks.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HollowMask.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TouchRelay.h"

namespace {

using engine::GameObject;
using uitest::UITestScene;

TEST(UIHitTest, TopmostTargetInDrawingOrderWins) {
    UITestScene s;
    auto* back = UITestScene::box("back", s.canvasObject, {0, 0}, {400, 400});
    auto* front = UITestScene::box("front", s.canvasObject, {100, 0}, {200, 200});  // later sibling
    auto* child = UITestScene::box("child", &back->gameObject(), {-150, 0}, {60, 60});
    auto* ghost = UITestScene::box("ghost", s.canvasObject, {-150, 150}, {80, 80});
    // Drawn above the back box but no raycast target, so a point inside it must fall through to
    // what lies beneath.
    ghost->setRaycastTarget(false);
    auto* mirrored = UITestScene::box("mirrored", s.canvasObject, {0, -400}, {200, 100});
    mirrored->transform().setLocalScale({-1, 1, 1});  // mirrored objects are still hit where they show

    // A second canvas drawn later covers the first one where it has targets.
    GameObject* top = engine::GameObject::CreateUI("TopCanvas");
    auto* topCanvas = top->AddComponent<engine::Canvas>();
    topCanvas->setSortOrder(30);
    UITestScene::box("popup", top, {0, 300}, {100, 100});
    engine::UI::layout();

    struct Case {
        glm::vec2 at;  // from the screen centre
        const char* want;
    };
    // The back box spans -200 to 200 both ways and front covers x from 0 to 200, so (150, 0) lies
    // in both and the later sibling wins. (-100, 0) misses front and also the child, which ends at
    // x = -120. (300, 300) is outside everything.
    const Case cases[] = {
        {{150, 0}, "front"},      {{-100, 0}, "back"},  {{-150, 0}, "child"},  {{-150, 150}, "back"} /* ghost passes */,
        {{90, -400}, "mirrored"}, {{0, 300}, "popup"},  {{300, 300}, nullptr},
    };
    glm::vec2 c{360, 640};
    for (const Case& k : cases) {
        GameObject* hit = engine::UI::raycast(c + k.at);
        // A miss is a null pointer, so it is turned into text first; it can then be compared and
        // printed like any name.
        EXPECT_EQ(hit ? hit->name() : "(none)", k.want ? k.want : "(none)") << k.at.x << "," << k.at.y;
    }
    topCanvas->setSortOrder(-1);  // now under the main canvas
    EXPECT_EQ(engine::UI::raycast(c + glm::vec2(0, 300))->name(), "popup") << "nothing of the main canvas there";
    front->gameObject().SetActive(false);
    EXPECT_EQ(engine::UI::raycast(c + glm::vec2(150, 0))->name(), "back") << "inactive objects are not hit";
    (void)child;
}

TEST(UIHitTest, CanvasGroupsMasksAndHitFiltersDecide) {
    UITestScene s;
    auto* under = UITestScene::box("under", s.canvasObject, {0, 0}, {600, 600});
    auto* over = UITestScene::box("over", s.canvasObject, {0, 0}, {300, 300});
    auto* group = over->gameObject().AddComponent<engine::CanvasGroup>();
    glm::vec2 c{360, 640};
    EXPECT_EQ(engine::UI::raycast(c)->name(), "over");
    // The group stops its box from taking touches, so the same point now reaches the earlier
    // sibling.
    group->setBlocksRaycasts(false);
    EXPECT_EQ(engine::UI::raycast(c)->name(), "under");
    group->setBlocksRaycasts(true);
    // Alpha stays 0 from here on, so the hit inside the hole below also lands on an invisible box.
    group->setAlpha(0);
    EXPECT_EQ(engine::UI::raycast(c)->name(), "over") << "an invisible group still blocks";

    // A filter with a hole: the dim mask lets the touch through only there.
    GameObject* maskObj = UITestScene::make("mask", s.canvasObject, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* mask = maskObj->AddComponent<engine::HollowMask>();
    mask->setTarget(over->rectTransform());
    engine::UI::layout();
    EXPECT_EQ(engine::UI::raycast(c)->name(), "over") << "inside the hole";
    // The hole follows the 300 wide box, so it ends 150 from the centre, and 200 is back on the
    // mask.
    EXPECT_EQ(engine::UI::raycast(c + glm::vec2(200, 0))->name(), "mask") << "outside the hole";
    // Without a hole the mask blocks everywhere; it does not turn into one large opening.
    mask->clearHole();
    EXPECT_EQ(engine::UI::raycast(c)->name(), "mask");
    // Switched off because it would otherwise take every touch in the checks below.
    maskObj->SetActive(false);

    // Children of a rect mask are not hit outside it.
    GameObject* clip = UITestScene::make("clip", s.canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -500},
                                         {100, 100});
    clip->AddComponent<engine::RectMask>();
    UITestScene::box("wide", clip, {0, 0}, {400, 50});
    EXPECT_EQ(engine::UI::raycast(c + glm::vec2(0, -500))->name(), "wide");
    // The child reaches 200 to each side but its mask only 50, so 150 is on the child and still
    // clipped away. The large box below ends at y = -300, so nothing else is hit either.
    EXPECT_EQ(engine::UI::raycast(c + glm::vec2(150, -500)), nullptr);

    // Code-driven test against one object's graphics, whatever covers it.
    EXPECT_TRUE(engine::UI::raycastObject(under->gameObject(), c));
    EXPECT_FALSE(engine::UI::raycastObject(over->gameObject(), c + glm::vec2(200, 0)));
    // The same point missed in the raycast above; here the clipping does not count.
    EXPECT_TRUE(engine::UI::raycastObject(*clip, c + glm::vec2(150, -500))) << "its child's graphic counts";
}

TEST(UIEvents, ClickNeedsAPressAndReleaseWithoutADrag) {
    UITestScene s;
    auto* img = UITestScene::box("btn", s.canvasObject, {0, 0}, {200, 100});
    auto* button = img->gameObject().AddComponent<engine::Button>();
    auto* label = UITestScene::box("label", &img->gameObject(), {0, 0}, {100, 40});  // a child takes the touch
    (void)label;
    int clicks = 0;
    button->addListener([&] { ++clicks; });
    glm::vec2 c{360, 640};
    s.tap(c);
    EXPECT_EQ(clicks, 1);

    // Small jitter is still a click.
    s.events.pointerDown(c);
    // A move of length 5, which is below the drag threshold; the 30 used further down is above it.
    s.events.pointerMove(c + glm::vec2(4, -3));
    s.events.pointerUp(c + glm::vec2(4, -3));
    EXPECT_EQ(clicks, 2);

    // Past the threshold it is a drag: no click, even back over the button.
    s.events.pointerDown(c);
    s.events.pointerMove(c + glm::vec2(30, 0));
    // Once a drag has begun, coming back to the press point does not turn the touch into a click
    // again.
    s.events.pointerMove(c);
    s.events.pointerUp(c);
    EXPECT_EQ(clicks, 2);

    // Released elsewhere: no click.
    s.events.pointerDown(c);
    s.events.pointerUp(c + glm::vec2(0, 300));
    EXPECT_EQ(clicks, 2);

    // Not interactable, or under a group that is not.
    button->setInteractable(false);
    s.tap(c);
    // The button is enabled again before its group is disabled, so each tap is blocked by one
    // cause only. Both leave the count at 2.
    button->setInteractable(true);
    auto* group = s.canvasObject->AddComponent<engine::CanvasGroup>();
    group->setInteractable(false);
    s.tap(c);
    EXPECT_EQ(clicks, 2);
    group->setInteractable(true);
    s.tap(c);
    EXPECT_EQ(clicks, 3);
}

TEST(UIEvents, ButtonShrinksWhilePressedAndSpringsBack) {
    UITestScene s;
    auto* img = UITestScene::box("btn", s.canvasObject, {0, 0}, {200, 100});
    img->gameObject().AddComponent<engine::Button>();
    glm::vec2 c{360, 640};
    s.events.pointerDown(c);
    // The scale is animated, so the press shows only after some ticks.
    for (int i = 0; i < 10; ++i) s.engine.tick(uitest::kStep);
    EXPECT_NEAR(img->transform().localScale().x, engine::Button::kPressedScale, 1e-4f);
    s.events.pointerUp(c);
    float peak = 0;
    for (int i = 0; i < 30; ++i) {
        s.engine.tick(uitest::kStep);
        // The overshoot is gone by the last tick, so the largest scale has to be collected along
        // the way.
        peak = std::max(peak, img->transform().localScale().x);
    }
    EXPECT_GT(peak, 1.0f) << "springs past its size (out-back)";
    EXPECT_NEAR(img->transform().localScale().x, 1.0f, 1e-4f);
}

TEST(UIEvents, DragsReachTheirHandlerWithScreenPositions) {
    UITestScene s;
    auto* seat = UITestScene::box("seat", s.canvasObject, {0, 0}, {150, 150});
    auto* relay = seat->gameObject().AddComponent<engine::TouchRelay>();
    std::vector<std::string> log;
    glm::vec2 lastDrag{0, 0};
    relay->onDown = [&](const engine::PointerEventData&) { log.push_back("down"); };
    relay->onUp = [&](const engine::PointerEventData&) { log.push_back("up"); };
    relay->onClick = [&](const engine::PointerEventData&) { log.push_back("click"); };
    relay->onBeginDrag = [&](const engine::PointerEventData&) { log.push_back("begin"); };
    relay->onDrag = [&](const engine::PointerEventData& e) {
        log.push_back("drag");
        lastDrag = e.position;
    };
    relay->onEndDrag = [&](const engine::PointerEventData&) { log.push_back("end"); };
    glm::vec2 c{360, 640};
    s.events.pointerDown(c);
    s.events.pointerMove(c + glm::vec2(5, 0));   // under the threshold
    s.events.pointerMove(c + glm::vec2(0, -40)); // a drag begins: y up, so this is downwards
    s.events.pointerMove(c + glm::vec2(0, -300)); // off the seat: still its drag
    s.events.pointerUp(c + glm::vec2(0, -300));
    // The 5 pixel move logs nothing. The next one both begins the drag and reports it, the third
    // reports again, and the release gives up before end, with no click because it was a drag.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "end"}));
    EXPECT_EQ(lastDrag, c + glm::vec2(0, -300));

    // A handler that destroys its own object mid-touch ends the touch quietly.
    relay->onDown = [&](const engine::PointerEventData&) { GameObject::Destroy(&seat->gameObject()); };
    log.clear();
    s.events.pointerDown(c);
    s.events.pointerMove(c + glm::vec2(0, 50));
    s.events.pointerUp(c + glm::vec2(0, 50));
    EXPECT_TRUE(log.empty());
    s.engine.tick(uitest::kStep);
}

TEST(UIScroll, DragFlickGlidesDeceleratesAndStopsAtTheEnd) {
    UITestScene s;
    GameObject* view = UITestScene::make("view", s.canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                         {400, 600});
    view->AddComponent<engine::Image>()->setColor(engine::Color::rgb8(40, 40, 40));
    view->AddComponent<engine::RectMask>();
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    // Anchored and pivoted at the top edge, so offset 0 shows the top. With 2000 of content in a
    // 600 high view the furthest offset is 1400.
    GameObject* content = UITestScene::make("content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 2000});
    scroll->setContent(content->rectTransform());
    for (int i = 0; i < 20; ++i)
        UITestScene::box("row", content, {0, 0}, {380, 90})
            ->rectTransform()
            ->setAnchors({0.5f, 1}, {0.5f, 1});
    engine::UI::layout();
    EXPECT_NEAR(scroll->scrollOffset(), 0, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 0.001f);

    // Drag the content up by 200 pixels over ten frames.
    glm::vec2 c{360, 640};
    s.events.pointerDown(c);
    for (int i = 1; i <= 10; ++i) {
        s.events.pointerMove(c + glm::vec2(0, 20.0f * i));
        // A tick between moves gives the drag a duration, from which a speed can follow: 20 pixels
        // per tick at sixty ticks a second is 1200.
        s.engine.tick(uitest::kStep);
    }
    // The content has moved by the full 200, so no distance was lost to starting the drag.
    EXPECT_NEAR(scroll->scrollOffset(), 200, 0.01f);
    s.events.pointerUp(c + glm::vec2(0, 200));
    EXPECT_GT(scroll->velocity().y, 500) << "a flick of 1200 px/s";
    float before = scroll->scrollOffset();
    s.engine.tick(uitest::kStep);
    float v1 = scroll->velocity().y;
    for (int i = 0; i < 30; ++i) s.engine.tick(uitest::kStep);
    EXPECT_GT(scroll->scrollOffset(), before + 50) << "glides on after release";
    EXPECT_LT(scroll->velocity().y, v1) << "and slows down";
    for (int i = 0; i < 600; ++i) s.engine.tick(uitest::kStep);
    // Compared exactly: the glide has to reach a true zero and not just fade towards it.
    EXPECT_EQ(scroll->velocity().y, 0);
    float rest = scroll->scrollOffset();
    EXPECT_LE(rest, 1400 + 0.01f);

    // Dragging far past the end stops at the end.
    s.events.pointerDown(c);
    s.events.pointerMove(c + glm::vec2(0, 5000));
    s.events.pointerUp(c + glm::vec2(0, 5000));
    // No tick has run since the release, so the limit applies during the drag itself, with no
    // overshoot to spring back from.
    EXPECT_NEAR(scroll->scrollOffset(), 1400, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 0.001f);
    // Programmatic position.
    scroll->setVerticalNormalizedPosition(0.5f);
    // The normalized position counts from the bottom: 1 is the top and 0 the end, so 0.5 gives (1
    // - 0.5) * 1400 = 700.
    EXPECT_NEAR(scroll->scrollOffset(), 700, 0.01f);
    scroll->setScrollOffset(-100);
    EXPECT_NEAR(scroll->scrollOffset(), 0, 0.01f);
}

}  // namespace

namespace {

// What a recorder hears: each outer call once, nothing while muted, and the same calls
// made again through apply() give the button the same clicks.
TEST(UIEvents, ObserverHearsOuterInputsOnceAndApplyPlaysThemBack) {
    UITestScene s;
    auto* img = UITestScene::box("btn", s.canvasObject, {0, 0}, {200, 100});
    auto* button = img->gameObject().AddComponent<engine::Button>();
    int clicks = 0;
    button->addListener([&] { ++clicks; });
    std::vector<engine::InputEvent> heard;
    s.events.setObserver([&](const engine::InputEvent& e) { heard.push_back(e); });
    using K = engine::InputEvent::Kind;
    const glm::vec2 c{360, 640};

    s.events.pointerDown(c);
    s.events.pointerUp(c + glm::vec2(3, 0));  // the move inside the release is not a second input
    s.events.pointerDown(c);
    // Lifting the first finger is a release over the button and so a click, but it is an inner
    // step and no Up is heard. The new press is then cancelled and clicks nothing.
    s.events.pointerDown(c + glm::vec2(1, 1));  // lifts the first finger itself: one Down is heard
    s.events.cancel();
    {
        // Muting lasts as long as this object, hence the extra braces. The tap inside still clicks
        // the button; only the observer is kept from hearing it.
        engine::EventSystem::Mute mute(s.events);
        s.events.pointerDown(c);
        s.events.pointerUp(c);
    }
    ASSERT_EQ(heard.size(), 5u);
    const K kinds[] = {K::Down, K::Up, K::Down, K::Down, K::Cancel};
    for (size_t i = 0; i < heard.size(); ++i) EXPECT_EQ(heard[i].kind, kinds[i]) << i;
    // The recorded release keeps its own position, not that of the press.
    EXPECT_EQ(heard[1].point, c + glm::vec2(3, 0));
    EXPECT_EQ(clicks, 3) << "the first tap, the finger lifted by the second press, and the muted tap";

    // Cleared before playback because the observer appends to the vector the loop is walking, and
    // growing it there would invalidate the loop's iterators.
    s.events.setObserver(nullptr);
    clicks = 0;
    for (const engine::InputEvent& e : heard) s.events.apply(e);
    // Down and Up give the first click, and the second of the two Downs in a row lifts the earlier
    // finger for the other. The final Cancel leaves no finger down.
    EXPECT_EQ(clicks, 2) << "the heard inputs click as they did, without the muted tap (the cancelled press never clicks)";
    EXPECT_FALSE(s.events.isPointerDown());
}

}  // namespace
